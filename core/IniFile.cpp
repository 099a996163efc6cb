/*
 * Keeps an INI file as ordered sections of key and value pairs, parsed from the whole file text
 * and turned back into text whole. Lookups walk the sections and their pairs in order, compare
 * names ignoring case and take the first match. Writes change the first matching key of the first
 * matching section, or append one. Text written in goes through OneLine, so a value never spans
 * lines; numbers are read through ParseIniInteger and written in decimal.
 */
#include "IniFile.h"

#include "AnsiText.h"
#include "Errors.h"
#include "FileStream.h"
#include "SafeSave.h"

namespace tarvolin {
namespace {

std::string OneLine(std::string_view text) {
  std::string line(text);
  for (char& c : line)
    if (c == '\r' || c == '\n') c = ' ';
  return line;
}

std::string ReadWhole(const std::string& fileName) {
  TFileStream file(fileName, TFileMode::OpenShared);
  // The size is taken once and the file read in one call, so a file that shrinks in between reads
  // short and raises.
  std::string text(static_cast<size_t>(file.Size()), '\0');
  if (file.Read(text.data(), static_cast<int64_t>(text.size())) != static_cast<int64_t>(text.size()))
    throw EStreamError("Cannot read file \"" + fileName + "\".");
  return text;
}

}  // namespace

const std::string* TIniSection::Find(std::string_view key) const {
  for (const auto& [name, value] : Values)
    if (SameText(name, key)) return &value;
  return nullptr;
}

void TIniSection::Append(std::string_view key, std::string_view value) {
  Values.emplace_back(OneLine(key), OneLine(value));
}

TIniFile TIniFile::Parse(std::string_view text) {
  TIniFile ini;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  TIniSection* current = nullptr;
  while (!text.empty()) {
    // CR and LF each end a line, so CR LF leaves an empty line between them, which is skipped:
    // "a=1\r\nb=2" gives "a=1", "" and "b=2".
    size_t end = text.find_first_of("\r\n");
    std::string_view line = TrimBlanks(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == ';') continue;
    // A bracketed line, even "[]", starts a section, and a repeated name appends a new section
    // rather than reusing the first.
    if (line.front() == '[' && line.back() == ']') {
      current = &ini.AppendSection(TrimBlanks(line.substr(1, line.size() - 2)));
    } else if (size_t equals = line.find('='); current && equals != std::string_view::npos) {
      // The line holds no line breaks, so OneLine is not needed here.
      current->Values.emplace_back(TrimBlanks(line.substr(0, equals)), TrimBlanks(line.substr(equals + 1)));
    }
  }
  return ini;
}

TIniFile TIniFile::Load(const std::string& fileName) {
  try {
    return Parse(ReadWhole(fileName));
  } catch (const std::exception&) {
    return TIniFile();
  }
}

TIniFile TIniFile::LoadForUpdate(const std::string& fileName) {
  // Only a missing file gives an empty result; a failure to read passes on to the caller.
  if (!FileExists(fileName)) return TIniFile();
  return Parse(ReadWhole(fileName));
}

std::string TIniFile::Text() const {
  std::string text;
  for (const TIniSection& section : sections_) {
    text += '[' + section.Name + "]\r\n";
    for (const auto& [key, value] : section.Values) text += key + '=' + value + "\r\n";
    text += "\r\n";
  }
  return text;
}

void TIniFile::Save(const std::string& fileName) const {
  SaveFileReplacing(fileName, Text());
}

const TIniSection* TIniFile::FindSection(std::string_view name) const {
  for (const TIniSection& section : sections_)
    if (SameText(section.Name, name)) return &section;
  return nullptr;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
  const TIniSection* found = FindSection(section);
  const std::string* value = found ? found->Find(key) : nullptr;
  return value ? *value : std::string(def);
}

int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key, int32_t def) const {
  int64_t value = 0;
  // An absent key reads as an empty string, which fails to parse, so def is returned; "$1F" reads
  // as 31.
  return ParseIniInteger(ReadString(section, key, ""), INT32_MIN, INT32_MAX, value)
             ? static_cast<int32_t>(value)
             : def;
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
  // Any nonzero number is true, and a value that is no number gives def.
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  TIniSection& target = SectionForWriting(section);
  // Only the first pair with that key is changed; later duplicates keep their old values.
  for (auto& [name, old] : target.Values)
    if (SameText(name, key)) {
      old = OneLine(value);
      return;
    }
  target.Append(key, value);
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int64_t value) {
  WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void TIniFile::EraseSection(std::string_view section) {
  std::erase_if(sections_, [&](const TIniSection& s) { return SameText(s.Name, section); });
}

TIniSection& TIniFile::AppendSection(std::string_view name) {
  sections_.push_back(TIniSection{OneLine(name), {}});
  return sections_.back();
}

TIniSection& TIniFile::SectionForWriting(std::string_view name) {
  for (TIniSection& section : sections_)
    if (SameText(section.Name, name)) return section;
  return AppendSection(name);
}

bool ParseIniInteger(std::string_view text, int64_t min, int64_t max, int64_t& value) {
  text = TrimBlanks(text);
  bool negative = false;
  // The sign comes before the prefix, so "-$10" gives -16.
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (text.substr(0, 1) == "$") {
    base = 16;
    text.remove_prefix(1);
  } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  // A sign or prefix with nothing after it is not a number.
  if (text.empty()) return false;
  // Past this every value is out of any 32-bit range; stopping early keeps
  // the sum from overflowing.
  constexpr int64_t limit = int64_t(1) << 40;
  int64_t magnitude = 0;
  for (char c : text) {
    int digit = c >= '0' && c <= '9'                 ? c - '0'
                : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
    if (digit < 0) return false;
    magnitude = magnitude * base + digit;
    // Once the magnitude passes 2^40, one more step reaches at most 2^44 + 15, far below the int64
    // limit.
    if (magnitude > limit) return false;
  }
  const int64_t result = negative ? -magnitude : magnitude;
  // value is left untouched on every failure.
  if (result < min || result > max) return false;
  value = result;
  return true;
}

}  // namespace tarvolin
