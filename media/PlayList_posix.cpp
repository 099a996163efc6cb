#include <sys/stat.h>

#include "media/PlayList.h"

namespace tarvolin::media {
namespace {

// Names here are UTF-8 already, so values pass unchanged.
class TSystemFiles final : public TPlayListFiles {
 public:
  // Files of the POSIX system, with names and values already UTF-8.
  bool FileExists(const std::string& fileName) const override {
    struct stat status {};
    // S_ISREG turns away folders and devices.
    return stat(fileName.c_str(), &status) == 0 && S_ISREG(status.st_mode);
  }
  bool ReadFile(const std::string& fileName, size_t maxBytes, std::string& text) const override {
    return playlist::ReadTextFile(fileName, maxBytes, text);
  }
  // Values pass through unchanged, since the names are UTF-8 too.
  std::string FromUtf8(std::string_view text) const override { return std::string(text); }
};

}  // namespace

const TPlayListFiles& SystemFiles() {
  static const TSystemFiles files;
  return files;
}

}  // namespace tarvolin::media
