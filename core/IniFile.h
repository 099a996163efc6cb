// An INI file held whole in memory: read once, changed in memory and written
// back whole. Sections keep their file order; section names and keys are
// compared ignoring case. Texts are 8-bit, in the system's ANSI code page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvolin {

struct TIniSection {
  std::string Name;
  std::vector<std::pair<std::string, std::string>> Values;  // key, value; in file order

  // The first value of the key, or null.
  const std::string* Find(std::string_view key) const;
  // Adds the key even when it is there; line breaks become blanks, since
  // they would end the value and start a line of its own.
  void Append(std::string_view key, std::string_view value);
};

class TIniFile {
 public:
  TIniFile() = default;

  // Lines are "[section]" or "key=value"; blanks around names and values, a
  // UTF-8 byte order mark, lines outside a section, lines without an equals
  // sign and comment lines are dropped. A section name that comes again
  // keeps its own place, so no section of a file is lost on the way back.
  static TIniFile Parse(std::string_view text);
  // A missing or unreadable file gives an empty one. The file is read even
  // while another program holds it open for writing (an editor).
  static TIniFile Load(const std::string& fileName);
  // For a file about to be changed and written back whole: a missing file
  // gives an empty one, but one that is there and cannot be read raises
  // EStreamError, since writing back an empty stand-in would lose every
  // section the caller does not rewrite.
  static TIniFile LoadForUpdate(const std::string& fileName);

  // Each section, its values, then an empty line; lines end in CR LF.
  std::string Text() const;
  // Written whole to a temporary file that then replaces fileName in one step.
  // Raises EStreamError.
  void Save(const std::string& fileName) const;

  const std::vector<TIniSection>& Sections() const noexcept { return sections_; }
  const TIniSection* FindSection(std::string_view name) const;

  std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
  // A missing key or a value that is no 32-bit number gives def.
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t def) const;
  bool ReadBool(std::string_view section, std::string_view key, bool def) const;

  // Line breaks in a value become blanks, as in Append.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int64_t value);
  void WriteBool(std::string_view section, std::string_view key, bool value);
  // Removes every section of that name.
  void EraseSection(std::string_view section);
  // Appends a section of that name even when one exists.
  TIniSection& AppendSection(std::string_view name);

 private:
  TIniSection& SectionForWriting(std::string_view name);

  std::vector<TIniSection> sections_;
};

// Decimal, or hexadecimal after "$" or "0x", with an optional sign; false for
// anything else and for values outside [min, max].
bool ParseIniInteger(std::string_view text, int64_t min, int64_t max, int64_t& value);

}  // namespace tarvolin
