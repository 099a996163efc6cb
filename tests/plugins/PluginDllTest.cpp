// The built plug-in DLLs, loaded the way the indexer loads them: by file
// from the folder "dll" beside the program, exports looked up by name.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>

#include "SampleFiles.h"
#include "TempFolder.h"
#include "core/FileStream.h"

namespace tarvolin {
namespace {

using TGetFileTypes = void(WINAPI*)(int32_t* size, char* buffer);
using TGetFileDescription = int32_t(WINAPI*)(const char* path, int32_t* size, char* buffer);

// The program is built in <build>\shell, this test in <build>\tests\plugins.
std::string PluginFolder() {
  // The running program's path, cut after its last backslash, gives the folder it sits in.
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string path(self);
  path.erase(path.find_last_of('\\') + 1);
  return path + "..\\..\\shell\\dll\\";
}

// A null HMODULE stands for no module, and FreeLibrary releases a loaded one.
struct TModuleTraits {
  using Type = HMODULE;
  static Type Invalid() noexcept { return nullptr; }
  static void Close(Type h) noexcept { FreeLibrary(h); }
};

class TPluginDll {
 public:
  // The exports are looked up only when the DLL loaded; otherwise both pointers stay null and
  // Loaded reports false.
  explicit TPluginDll(const std::string& name) : module_(LoadLibraryA((PluginFolder() + name).c_str())) {
    if (!module_) return;
    getFileTypes_ = Export<TGetFileTypes>("GetFileTypes");
    getFileDescription_ = Export<TGetFileDescription>("GetFileDescription");
  }

  // The callers must check this first, because FileTypes and Describe call the pointers without
  // checking them.
  bool Loaded() const { return module_ && getFileTypes_ && getFileDescription_; }

  // The 300 'X' bytes outnumber any size passed here; size is read after the call, so the check
  // looks just past whatever size the export leaves there.
  std::string FileTypes(int32_t size = 256) const {
    std::string buffer(300, 'X');
    getFileTypes_(&size, buffer.data());
    EXPECT_EQ(buffer[size], 'X') << "written past the buffer";
    // c_str stops at the zero the export wrote.
    return buffer.c_str();
  }

  // The description, or "(failed)" when the plug-in reports failure.
  std::string Describe(const std::string& path, int32_t size = 261) const {
    std::string buffer(300, 'X');
    int32_t result = getFileDescription_(path.c_str(), &size, buffer.data());
    EXPECT_EQ(buffer[size], 'X') << "written past the buffer";
    // A zero result means failure, whatever the buffer holds.
    return result ? std::string(buffer.c_str()) : "(failed)";
  }

 private:
  // Through a plain function pointer: FARPROC's own type does not match.
  template <typename Function>
  Function Export(const char* name) const {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module_.Get(), name)));
  }

  TUniqueHandle<TModuleTraits> module_;
  TGetFileTypes getFileTypes_ = nullptr;
  TGetFileDescription getFileDescription_ = nullptr;
};

class PluginDll : public ::testing::Test {
 protected:
  // The file goes into the test's temporary folder, and the full path is what the DLL is given to
  // open.
  std::string Write(const std::string& name, const test::TBytes& bytes) {
    std::string path = folder_.Path(name);
    test::WriteFileBytes(path, bytes);
    return path;
  }

  test::TTempFolder folder_;
};

// Size 5 leaves room for four characters and the zero, and size 1 for the zero alone, so each list
// must be cut to fit.
TEST_F(PluginDll, EachDllClaimsItsTypes) {
  struct TCase {
    const char* dll;
    const char* types;
  } cases[] = {{"tvjpeg.dll", ".jpg,.jpeg,.jpe,.jfif"},
               {"tvmp3.dll", ".mp3"},
               {"tvdoc.dll", ".doc,.dot"},
               {"tvbmp.dll", ".bmp,.dib"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.dll);
    TPluginDll dll(c.dll);
    // The message shows the folder that was searched, so a missing build shows where it was looked
    // for.
    ASSERT_TRUE(dll.Loaded()) << PluginFolder();
    EXPECT_EQ(dll.FileTypes(), c.types);
    EXPECT_EQ(dll.FileTypes(5), std::string(c.types).substr(0, 4));
    EXPECT_EQ(dll.FileTypes(1), "");
  }
}

TEST_F(PluginDll, DescriptionsOfRealFiles) {
  test::TJpegSample jpeg;
  jpeg.xpTitle = u"Old building";
  jpeg.xpAuthor = u"Vorn";
  test::TBytes mp3 = test::MakeMp3(
      test::MakeId3v2(3, {{"TPE1", test::Utf16BomFrame(u"Quillet")}, {"TIT2", test::Latin1Frame("Rain")}}),
      test::MakeId3v1("Rain", "Quillet", "Maps"));
  struct TCase {
    const char* dll;
    const char* file;
    test::TBytes bytes;
    std::string expected;
  } cases[] = {
      {"tvjpeg.dll", "harbour.jpg", test::MakeJpeg(jpeg), "Old building Vorn"},
      {"tvmp3.dll", "rain.mp3", mp3, "Quillet Rain Maps"},
      {"tvmp3.dll", "unsynchronised.mp3",
       test::MakeMp3(
           test::MakeId3v2(
               3, {{"TPE1", test::Utf16BomFrame(u"Quillet")}, {"TIT2", test::Utf16BomFrame(u"Rain")}}, 64,
               true),
           {}),
       "Quillet Rain"},
      {"tvdoc.dll", "plans.doc", test::MakeDoc({"Harbour plans", "Vorn", true}), "Harbour plans Vorn"},
      {"tvbmp.dll", "icon.bmp", test::MakeBmp(false, 32, 32), "32x32"},
      {"tvbmp.dll", "old.bmp", test::MakeBmp(true, 16, 48), "16x48"},
      // A file of another kind, or without tags, gives no description.
      {"tvjpeg.dll", "plain.jpg", test::MakeJpeg({}), "(failed)"},
      {"tvmp3.dll", "fake.mp3", test::MakeBmp(false, 2, 2), "(failed)"},
      {"tvdoc.dll", "empty.doc", {}, "(failed)"},
  };
  // Each case loads its DLL afresh, and the DLL is released at the end of the iteration.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.file);
    TPluginDll dll(c.dll);
    ASSERT_TRUE(dll.Loaded());
    EXPECT_EQ(dll.Describe(Write(c.file, c.bytes)), c.expected);
  }
}

TEST_F(PluginDll, SmallBuffersMissingFilesAndFilesInUse) {
  TPluginDll dll("tvjpeg.dll");
  ASSERT_TRUE(dll.Loaded());
  test::TJpegSample jpeg;
  jpeg.xpTitle = u"Old building";
  std::string path = Write("harbour.jpg", test::MakeJpeg(jpeg));
  // With 4 bytes, "Old" and its zero fit, and the description is cut to that.
  EXPECT_EQ(dll.Describe(path, 4), "Old");
  EXPECT_EQ(dll.Describe(path, 1), "(failed)");  // no room for any of it
  EXPECT_EQ(dll.Describe(path, 0), "(failed)");
  // A missing file and a folder must both make the export report failure.
  EXPECT_EQ(dll.Describe(folder_.Path("missing.jpg")), "(failed)");
  EXPECT_EQ(dll.Describe(folder_.Path()), "(failed)");  // a folder
  // Another program writing the file does not keep the indexer out.
  TUniqueHandle<TFileTraits> writer(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                                FILE_ATTRIBUTE_NORMAL, nullptr));
  // The writer stays open through the next call, which must still give the full description.
  ASSERT_TRUE(writer);
  EXPECT_EQ(dll.Describe(path), "Old building");
}

TEST_F(PluginDll, WideTextInTheAnsiCodePage) {
  // The expected bytes are Windows-1252, so any other system code page skips the test.
  if (GetACP() != 1252) GTEST_SKIP() << "code page " << GetACP();
  TPluginDll dll("tvjpeg.dll");
  ASSERT_TRUE(dll.Loaded());
  test::TJpegSample jpeg;
  jpeg.xpAuthor = u"Vorn \u00c5sa \u6771";
  // Å has a byte in 1252 and is kept, while the CJK character has none and becomes "?".
  EXPECT_EQ(dll.Describe(Write("a.jpg", test::MakeJpeg(jpeg))), "Vorn \xc5sa ?");
}

TEST_F(PluginDll, SummaryStringsFromTheirDeclaredCodePage) {
  if (GetACP() != 1252) GTEST_SKIP() << "code page " << GetACP();
  TPluginDll dll("tvdoc.dll");
  ASSERT_TRUE(dll.Loaded());
  struct TCase {
    const char* name;
    uint16_t codePage;
    std::string title, expected;
  } cases[] = {
      {"Mac Roman", 10000, "Caf\x8e \x8f", "Caf\xe9 \xe8"},
      {"the system's own", 1252, "Caf\xe9", "Caf\xe9"},
      {"Cyrillic", 1251, "\xcc\xe8\xf0", "???"},
      {"unknown to the system", 4711, "Caf\x8e", "Caf\x8e"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The title alone is set, with narrow strings and the case's code page.
    test::TDocSample sample{c.title, "", false, c.codePage};
    EXPECT_EQ(dll.Describe(Write("old.doc", test::MakeDoc(sample))), c.expected);
  }
}

}  // namespace
}  // namespace tarvolin
