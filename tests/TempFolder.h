// A fresh folder for one test's files, removed with everything in it when the
// test ends.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tarvolin::test {

class TTempFolder {
 public:
  TTempFolder();
  ~TTempFolder();
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  // The folder, with a trailing separator.
  std::string Path() const;
  std::string Path(const std::string& name) const { return Path() + name; }

 private:
  std::filesystem::path folder_;
};

void WriteFileBytes(const std::string& fileName, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadFileBytes(const std::string& fileName);

}  // namespace tarvolin::test
