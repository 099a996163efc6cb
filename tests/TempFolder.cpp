/*
 * TTempFolder makes a uniquely named folder under the system temp directory when constructed and
 * removes it with its contents when destroyed. The byte helpers read or write a whole file and
 * throw std::runtime_error when the stream fails.
 */
#include "TempFolder.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tarvolin::test {

TTempFolder::TTempFolder() {
  static std::atomic<int> serial{0};
  // The clock reading separates runs of the program; the atomic serial separates folders made
  // within the same tick, even from several threads.
  auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  folder_ = std::filesystem::temp_directory_path() /
            ("tarvolin-test-" + std::to_string(stamp) + "-" + std::to_string(serial++));
  std::filesystem::create_directories(folder_);
}

TTempFolder::~TTempFolder() {
  std::error_code ignored;
  // Errors are swallowed so the destructor never throws, for example when a file in the folder is
  // still open.
  std::filesystem::remove_all(folder_, ignored);
}

std::string TTempFolder::Path() const {
  return folder_.string() + static_cast<char>(std::filesystem::path::preferred_separator);
}

void WriteFileBytes(const std::string& fileName, const std::vector<uint8_t>& bytes) {
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + fileName);
}

std::vector<uint8_t> ReadFileBytes(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + fileName);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace tarvolin::test
