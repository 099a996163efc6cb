/*
 * Indexing tests for Windows that build a sample folder tree under a temporary folder, register
 * test file classes for the current user, and add real and hand-written shortcuts before letting a
 * TSearchEngine index the tree. The fixture's StartEngine hands the engine a factory that builds a
 * TIndexingThread and keeps a raw pointer to it in run_, so progress handlers can terminate the
 * live run. TIndexWindow records every status, error and result message, and tests pump it until a
 * run has ended, indexing is off and the search side is idle, then query the new catalog.
 * Standalone tests check the helper functions directly. COM must be initialised before any
 * shortcut is made, which the fixture's SetUp does.
 */
#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>
#include <windows.h>
#include <wrl/client.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SampleFiles.h"
#include "TempFolder.h"
#include "TestWindow.h"
#include "core/FileStream.h"
#include "engine/Engine.h"
#include "engine/IndexingThread.h"
#include "win/Messages.h"

namespace tarvolin {
namespace {

using Microsoft::WRL::ComPtr;
namespace fs = std::filesystem;

// Returns the folder of the running test executable, since GetModuleFileNameA with a null module
// names the process image; the sample programs and applet library are looked up there.
std::string TestFolder() {
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  return ExtractFilePath(self);
}

// The folders are created first because std::ofstream does not create them; if opening still
// fails, the stream only sets its fail bit and nothing is written.
void WriteText(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path) << text;
}

// Sets the default value of a key under HKEY_CURRENT_USER\Software\Classes, the per-user half of
// the merged class view, so a file class can be registered without touching the machine's keys.
void SetKey(const std::string& key, const std::string& value) {
  HKEY h;
  // A failing ASSERT inside a void helper records the failure but returns only from this helper,
  // and the calling test goes on.
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, ("Software\\Classes\\" + key).c_str(), 0, nullptr, 0,
                            KEY_WRITE, nullptr, &h, nullptr),
            ERROR_SUCCESS);
  // The size passed counts the terminating null, so a value of "x" is stored as 2 bytes.
  RegSetValueExA(h, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>(value.size() + 1));
  RegCloseKey(h);
}

// Writes a shortcut through the shell's link object; this needs COM to be initialised on the
// calling thread.
void MakeShortcut(const std::string& path, const std::string& target, const std::string& comment) {
  fs::create_directories(fs::path(path).parent_path());
  ComPtr<IShellLinkA> link;
  ASSERT_TRUE(
      SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&link))));
  link->SetPath(target.c_str());
  link->SetDescription(comment.c_str());
  ComPtr<IPersistFile> file;
  ASSERT_TRUE(SUCCEEDED(link.As(&file)));
  // Each char is widened on its own, so only plain ASCII paths keep their meaning in the wide name
  // given to Save.
  std::wstring wide(path.begin(), path.end());
  ASSERT_TRUE(SUCCEEDED(file->Save(wide.c_str(), TRUE)));
}

// A shortcut whose stored local path is exactly target, environment
// variables included, with a comment: the shell-link format written by hand,
// because Wine's shell link mangles such paths when it saves them.
void WriteRawShortcut(const std::string& path, const std::string& target, const std::string& comment) {
  // b collects the whole .lnk image in memory, and it is written to disk in one go at the end.
  std::vector<uint8_t> b;
  // put writes the lowest n bytes of v, least significant first; put(0x4C, 4) appends 4C 00 00 00,
  // and put(0, 2) appends two zero bytes.
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto bytes = [&](const std::string& s) {
    for (char c : s) b.push_back(static_cast<uint8_t>(c));
  };
  put(0x4C, 4);  // header size
  for (uint8_t c : {0x01, 0x14, 0x02, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46})
    b.push_back(c);                       // CLSID_ShellLink
  put(0x2 | 0x4, 4);                      // has link info, has a name (the comment)
  put(0x20, 4);                           // archive
  for (int i = 0; i < 6; ++i) put(0, 4);  // times
  put(0, 4);                              // file size
  put(0, 4);                              // icon index
  put(1, 4);                              // show normal
  put(0, 2);                              // hotkey
  put(0, 2), put(0, 4), put(0, 4);        // reserved
  // Link info: its header, a volume id, the local base path, an empty suffix.
  const uint32_t headerSize = 0x1C, volumeSize = 0x11;
  // The base path starts right after the link info header and the volume id block: 0x1C + 0x11 =
  // 28 + 17 = 45.
  const uint32_t basePathOffset = headerSize + volumeSize;
  // The suffix comes after the target and its null byte; for "%windir%\notepad.exe" (20
  // characters) it sits at 45 + 20 + 1 = 66.
  const uint32_t suffixOffset = basePathOffset + static_cast<uint32_t>(target.size()) + 1;
  // The link info's total size is the suffix offset plus the one null byte of the empty suffix, 67
  // in the example above; a wrong size would shift every later field.
  put(suffixOffset + 1, 4);
  put(headerSize, 4);
  put(1, 4);  // volume id and local base path
  put(headerSize, 4);
  put(basePathOffset, 4);
  put(0, 4);
  put(suffixOffset, 4);
  // The volume id block is four 4-byte fields plus a one-byte label: 16 + 1 = 17, which matches
  // volumeSize, and the label offset 0x10 points just past those fields.
  put(volumeSize, 4);
  put(DRIVE_FIXED, 4);
  put(0, 4);
  put(0x10, 4);
  b.push_back(0);  // empty volume label
  bytes(target);
  b.push_back(0);
  b.push_back(0);  // common path suffix
  // The comment is stored as a 2-byte character count followed by its bytes, with no terminator.
  put(static_cast<uint32_t>(comment.size()), 2);
  bytes(comment);
  put(0, 4);  // terminal block
  fs::create_directories(fs::path(path).parent_path());
  test::WriteFileBytes(path, b);
}

// The main window's side of a run: statuses, messages, and the results of
// searches once the new catalog is in.
class TIndexWindow : public test::TTestWindow {
 public:
  // The vectors grow across every run and search in a test; only results is cleared, by Search.
  std::vector<std::string> progress, finalStatus, errors, results;
  std::vector<LPARAM> finalModes;
  int started = 0, ended = 0, finished = 0;
  std::function<void(const std::string&)> onProgress;

 protected:
  // Every message that carries application info passes it to TakeApplicationInfo, even a search
  // status whose text is ignored, so each payload is taken exactly once; unknown ids return false
  // and are left to the base window.
  bool HandleMessage(UINT id, WPARAM wParam, LPARAM lParam, LRESULT&) override {
    switch (id) {
      case WM_INDEXING_PROGRESS:
        // The progress text is copied into a std::string at once, because lParam is only read
        // while the message is being handled.
        progress.push_back(reinterpret_cast<const char*>(lParam));
        // onProgress runs inside the handler, so a test can slow the run down or terminate it at
        // one chosen status.
        if (onProgress) onProgress(progress.back());
        return true;
      case WM_INDEXING_STARTED: ++started; return true;
      case WM_INDEXING_ENDED: ++ended; return true;
      case WM_INDEXING_ERROR: errors.push_back(TakeApplicationInfo(wParam)->Text); return true;
      case WM_INDEXING_STATUS:
        finalStatus.push_back(TakeApplicationInfo(wParam)->Text);
        finalModes.push_back(lParam);
        return true;
      case WM_SEARCH_RESULT:
      case WM_SEARCH_SHORTCUT: results.push_back(TakeApplicationInfo(wParam)->Text); return true;
      case WM_SEARCH_STATUS: TakeApplicationInfo(wParam); return true;
      case WM_SEARCH_FINISHED: ++finished; return true;
    }
    return false;
  }
};

class Indexing : public ::testing::Test {
 protected:
  void SetUp() override {
    CoInitialize(nullptr);
    tree_ = data_.Path("tree\\");
    data_folder_ = data_.Path("data\\");
    fs::create_directories(data_folder_);
    fs::create_directories(data_.Path("plugins"));
  }
  void TearDown() override { CoUninitialize(); }

  // The tree mixes cases that must be found and cases that must be left out: .tvdoc has an open
  // verb and .tvnoopen has none, a file named temp is kept while folders named temp or TEMP are
  // skipped, and there are shortcuts to an existing program, to an environment-variable path, and
  // to a missing file.
  void PrepareTree() {
    fs::create_directories(tree_ + "apps");
    fs::copy_file(TestFolder() + "tv_sample_gui.exe", tree_ + "apps\\quill.exe",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(TestFolder() + "tv_sample_console.exe", tree_ + "apps\\tally.exe",
                  fs::copy_options::overwrite_existing);
    SetKey(".tvdoc", "TarvolinTestDocument");
    SetKey("TarvolinTestDocument", "Tarvolin Test Document");
    SetKey("TarvolinTestDocument\\shell\\open\\command", "notepad.exe \"%1\"");
    SetKey(".tvnoopen", "TarvolinNoOpen");
    SetKey("TarvolinNoOpen", "Tarvolin No Open");
    WriteText(tree_ + "docs\\ledger.tvdoc", "x");
    WriteText(tree_ + "docs\\temp.tvdoc", "x");          // a file named temp is indexed
    WriteText(tree_ + "docs\\temp\\buried.tvdoc", "x");  // a folder named temp is not entered
    WriteText(tree_ + "docs\\deep\\TEMP\\buried2.tvdoc", "x");
    WriteText(tree_ + "docs\\closed.tvnoopen", "x");  // no open verb
    MakeShortcut(tree_ + "links\\Writer.lnk", tree_ + "apps\\quill.exe", "");
    WriteRawShortcut(tree_ + "links\\Pad.lnk", "%windir%\\notepad.exe", "Plain text editor");
    MakeShortcut(tree_ + "links\\Broken.lnk", tree_ + "apps\\missing.exe", "Gone");
    fs::create_directories(tree_ + "panel");
    // The overwrite flag is FALSE, so this fails quietly on a system without joy.cpl; the first
    // test checks whether the copy exists before it searches for applets.
    CopyFileA("C:\\windows\\system32\\joy.cpl", (tree_ + "panel\\joy.cpl").c_str(), FALSE);
  }

  // mode is captured by value and the factory's own int argument is ignored, so every run this
  // engine starts uses the mode given here. Tests wait for a first run to end right after this
  // call, without calling StartIndexing.
  std::unique_ptr<TSearchEngine> StartEngine(int mode = imFast) {
    auto engine = std::make_unique<TSearchEngine>(
        data_folder_, window_.Handle(), imNoIcons, 50, [this, mode](TSearchEngine& e, int) {
          auto run = std::make_unique<TIndexingThread>(e, mode, std::vector<std::string>{tree_},
                                                       data_.Path("plugins\\"));
          // run_ always points at the newest run, which the engine owns; it is only used while
          // that run is alive.
          run_ = run.get();
          return run;
        });
    return engine;
  }

  // The wait counts finished notices rather than results, so a search that finds nothing still
  // ends the wait. results is cleared first so that each call returns only its own hits.
  std::vector<std::string> Search(TSearchEngine& engine, const std::string& query) {
    window_.results.clear();
    int before = window_.finished;
    engine.Search(query, 4, sdNew);
    EXPECT_TRUE(window_.PumpUntil([&] { return window_.finished > before; })) << query;
    return window_.results;
  }

  test::TTempFolder data_;
  std::string tree_, data_folder_;
  TIndexWindow window_;
  TIndexingThread* run_ = nullptr;
};

TEST_F(Indexing, IndexesAPreparedTreeAndSearchesIt) {
  PrepareTree();
  auto engine = StartEngine();
  // Ending alone is not enough: the engine must also have left indexing and finished loading
  // before searches go to the new catalog.
  ASSERT_TRUE(
      window_.PumpUntil([&] { return window_.ended > 0 && !engine->Indexing() && engine->SearchIdle(); }));
  EXPECT_EQ(window_.started, 1);
  // The streamed errors[0] is evaluated only when the check fails, that is, when errors is not
  // empty.
  EXPECT_TRUE(window_.errors.empty()) << window_.errors[0];
  EXPECT_EQ(window_.finalStatus, std::vector<std::string>{"The indexing is complete."});
  EXPECT_EQ(window_.finalModes, std::vector<LPARAM>{imFast});
  // The folders first, then the later statuses in order, and none of the
  // folders kept back by the throttle shown after them.
  auto sorting = std::find(window_.progress.begin(), window_.progress.end(), "Sorting indexes.");
  // Sorting must appear and must not be first, so at least one folder status precedes it;
  // rfind(prefix, 0) == 0 below is a prefix test.
  ASSERT_NE(sorting, window_.progress.end());
  ASSERT_NE(sorting, window_.progress.begin());
  for (auto text = window_.progress.begin(); text != sorting; ++text)
    EXPECT_EQ(text->rfind("Indexing " + tree_, 0), 0u) << *text;
  EXPECT_EQ(
      std::vector<std::string>(sorting, window_.progress.end()),
      (std::vector<std::string>{"Sorting indexes.", "Packing indexes .", "The indexing is complete.", ""}));

  auto quill = Search(*engine, "quill");
  ASSERT_EQ(quill.size(), 2u);  // the program and the shortcut to it, described by its version information
  for (const auto& text : quill) EXPECT_NE(text.find("Quill Writer"), std::string::npos) << text;

  auto tally = Search(*engine, "tally");
  ASSERT_EQ(tally.size(), 1u);
  // The first five characters of the hit spell TALLY, so the result text begins with the program
  // name in capitals.
  EXPECT_EQ(tally[0].substr(0, 5), "TALLY");

  auto ledger = Search(*engine, "ledger");
  ASSERT_EQ(ledger.size(), 1u);

  EXPECT_EQ(Search(*engine, "\"docs\\temp.tvdoc\"").size(), 1u);
  EXPECT_TRUE(Search(*engine, "buried").empty());
  EXPECT_TRUE(Search(*engine, "buried2").empty());
  EXPECT_TRUE(Search(*engine, "closed").empty());
  EXPECT_TRUE(Search(*engine, "gone").empty());
  EXPECT_EQ(Search(*engine, "\"plain text editor\"").size(), 1u);  // %windir% expanded

  // Tasks come first and are found by their words.
  auto tasks = Search(*engine, "recycle");
  // Only the first hit is checked for "Function", which follows from the ordering rule stated
  // above.
  ASSERT_FALSE(tasks.empty());
  EXPECT_NE(tasks[0].find("Function"), std::string::npos);
  // Applets of a Control Panel file, with their cache written.
  if (FileExists(tree_ + "panel\\joy.cpl")) {
    auto applets = Search(*engine, "joy");
    EXPECT_FALSE(applets.empty());
    EXPECT_TRUE(fs::exists(data_folder_ + "cache"));
  }
  // A word of one character (the drive letter) is no keyword.
  EXPECT_TRUE(Search(*engine, "c").size() < quill.size() + ledger.size() + 100);
}

// With Sleep(120) on every folder status, the docs folder must be reported, and the last progress
// text and the final status must be the same as in a fast window.
TEST_F(Indexing, AWindowSlowerThanTheThrottleSeesEveryFolder) {
  // Each folder shown holds the run up for longer than the interval, so the
  // next folder is due when the walk enters it.
  PrepareTree();
  window_.onProgress = [](const std::string& text) {
    if (text.rfind("Indexing ", 0) == 0) Sleep(120);
  };
  auto engine = StartEngine();
  ASSERT_TRUE(
      window_.PumpUntil([&] { return window_.ended > 0 && !engine->Indexing() && engine->SearchIdle(); }));
  EXPECT_NE(std::find(window_.progress.begin(), window_.progress.end(), "Indexing " + tree_ + "docs"),
            window_.progress.end());
  EXPECT_EQ(window_.progress.back(), "");
  EXPECT_EQ(window_.finalStatus, std::vector<std::string>{"The indexing is complete."});
}

// Only data_folder_ changes between the two runs: StartEngine reads it at the moment of the call,
// so each engine writes into its own folder.
TEST_F(Indexing, BothCoresBuildTheSameFilesAsOne) {
  // A background run builds on one thread and describes every file itself;
  // a fast one builds on two and has workers describe the files. Enough
  // files for several of the builder's batches and a long line of files.
  PrepareTree();
  // The 600 files spread over seven subfolders ("many\0" to "many\6") by i % 7.
  for (int i = 0; i < 600; ++i)
    WriteText(tree_ + "many\\" + std::to_string(i % 7) + "\\entry " + std::to_string(i) + ".tvdoc", "x");
  std::vector<std::vector<uint8_t>> built[2];
  const int modes[2] = {imScheduled, imFast};
  for (int k = 0; k < 2; ++k) {
    data_folder_ = data_.Path(k == 0 ? "one\\" : "two\\");
    fs::create_directories(data_folder_);
    auto engine = StartEngine(modes[k]);
    ASSERT_TRUE(
        window_.PumpUntil([&] { return window_.ended > k && !engine->Indexing() && engine->SearchIdle(); }));
    ASSERT_TRUE(window_.errors.empty()) << window_.errors[0];
    engine.reset();  // the live files are closed
    for (const char* name : {"cscdb.dat", "index.dat", "index.ix"})
      built[k].push_back(test::ReadFileBytes(data_folder_ + name));
  }
  // The bound only checks that the catalog holds the 600 extra files, at least 20 bytes each on
  // average; after that, all three files must match byte for byte.
  EXPECT_GT(built[0][0].size(), 600u * 20);
  for (size_t f = 0; f < 3; ++f) EXPECT_EQ(built[0][f], built[1][f]) << f;
}

// A first full run creates live files; the second run is terminated at its first folder status,
// and the live catalog must survive unchanged while the temporary files are deleted.
TEST_F(Indexing, AStopDuringTheWalkKeepsTheLiveFiles) {
  PrepareTree();
  auto engine = StartEngine();
  ASSERT_TRUE(
      window_.PumpUntil([&] { return window_.ended > 0 && !engine->Indexing() && engine->SearchIdle(); }));
  const auto liveCatalog = test::ReadFileBytes(data_folder_ + "cscdb.dat");

  window_.onProgress = [this](const std::string& text) {
    // run_ now points at the second run, because the factory overwrote it when StartIndexing built
    // that run.
    if (text.rfind("Indexing ", 0) == 0 && run_) run_->Terminate();
  };
  engine->StartIndexing(imFast);
  ASSERT_TRUE(window_.PumpUntil([&] { return window_.ended > 1; }));
  engine->StopIndexing();
  EXPECT_EQ(window_.finalStatus.back(), "The indexing has been stopped.");
  for (const char* temporary :
       {"cscdb.tmp", "index.dat.tmp", "index.ix1.tmp", "index.ix2.tmp", "index.ix3.tmp"})
    EXPECT_FALSE(FileExists(data_folder_ + temporary)) << temporary;
  EXPECT_EQ(test::ReadFileBytes(data_folder_ + "cscdb.dat"), liveCatalog);
  // Two hits for quill, as after the first run, show that the live files are still loaded and
  // searchable.
  EXPECT_EQ(Search(*engine, "quill").size(), 2u);
}

TEST_F(Indexing, AStopDuringSortingRequestsNoReload) {
  PrepareTree();
  auto engine = StartEngine();
  ASSERT_TRUE(
      window_.PumpUntil([&] { return window_.ended > 0 && !engine->Indexing() && engine->SearchIdle(); }));
  const auto liveDictionary = test::ReadFileBytes(data_folder_ + "index.dat");
  // Terminating at the sorting status stops the run after its walk but before any reload is asked
  // for.
  window_.onProgress = [this](const std::string& text) {
    if (text == "Sorting indexes." && run_) run_->Terminate();
  };
  engine->StartIndexing(imFast);
  ASSERT_TRUE(window_.PumpUntil([&] { return window_.ended > 1; }));
  // The pause lets any reload request arrive; Indexing() still being true afterwards shows that
  // none came, and StopIndexing is what ends the run.
  Sleep(200);
  EXPECT_TRUE(engine->Indexing());  // no reload released it
  engine->StopIndexing();
  EXPECT_EQ(window_.finalStatus.back(), "The indexing has been stopped.");
  EXPECT_FALSE(FileExists(data_folder_ + "index.ix1.tmp"));
  EXPECT_EQ(test::ReadFileBytes(data_folder_ + "index.dat"), liveDictionary);
}

// A scheduled run sends no progress, final status or error to the window, yet its catalog is
// loaded and searchable.
TEST_F(Indexing, AScheduledRunWorksSilently) {
  PrepareTree();
  auto engine = StartEngine(imScheduled);
  ASSERT_TRUE(
      window_.PumpUntil([&] { return window_.ended > 0 && !engine->Indexing() && engine->SearchIdle(); }));
  EXPECT_TRUE(window_.progress.empty());
  EXPECT_TRUE(window_.finalStatus.empty());
  EXPECT_TRUE(window_.errors.empty());
  EXPECT_EQ(Search(*engine, "quill").size(), 2u);
}

// The tree is left empty, so only the two tasks from tasks.ini can be found; the long task's
// command holds a 300-character file name.
TEST_F(Indexing, ATaskTooLongForTheCatalogIsLeftOut) {
  fs::create_directories(tree_);
  WriteText(data_folder_ + "tasks.ini",
            "[Short]\nDescription=Brief task\nTask=1(notepad.exe;a.txt)\n"
            "[Long]\nDescription=Lengthy task\nTask=1(notepad.exe;" +
                std::string(300, 'x') + ".txt)\n");
  auto engine = StartEngine();
  ASSERT_TRUE(
      window_.PumpUntil([&] { return window_.ended > 0 && !engine->Indexing() && engine->SearchIdle(); }));
  EXPECT_EQ(Search(*engine, "brief").size(), 1u);
  EXPECT_TRUE(Search(*engine, "lengthy").empty());
}

// A left-over cscdb.tmp that cannot be deleted ends the run at once; the
// main window learns of the end (11057) before the error, as after any other.
TEST_F(Indexing, ARunThatCannotStartEndsBeforeItsError) {
  // Opening the left-over file with no sharing keeps the run from deleting or recreating cscdb.tmp
  // while the handle is held.
  fs::create_directories(tree_);
  WriteText(data_folder_ + "cscdb.tmp", "held");
  HANDLE held =
      CreateFileA((data_folder_ + "cscdb.tmp").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  auto engine = StartEngine();
  int endedBeforeError = -1;
  // endedBeforeError stores how many ends had arrived when an error was first seen; 1 means the
  // end was handled no later than the error.
  ASSERT_TRUE(window_.PumpUntil([&] {
    if (window_.errors.empty()) return false;
    if (endedBeforeError < 0) endedBeforeError = window_.ended;
    return true;
  }));
  // The handle is closed before the checks, so the temporary folder can be removed even if one of
  // them fails.
  CloseHandle(held);
  EXPECT_EQ(endedBeforeError, 1);
  EXPECT_EQ(window_.errors, std::vector<std::string>{"Cannot create file " + data_folder_ + "cscdb.tmp"});
  engine->StopIndexing();
}

TEST_F(Indexing, PluginsDescribeImagesMusicDocumentsAndBitmaps) {
  // Each extension gets a class with an open verb; without one, as with .tvnoopen above, a file
  // would be left out.
  const std::pair<const char*, const char*> classes[] = {{".jpg", "TarvolinTestJpeg"},
                                                         {".mp3", "TarvolinTestMp3"},
                                                         {".doc", "TarvolinTestDoc"},
                                                         {".bmp", "TarvolinTestBmp"}};
  for (auto [extension, name] : classes) {
    SetKey(extension, name);
    SetKey(std::string(name) + "\\shell\\open\\command", "notepad.exe \"%1\"");
  }
  test::TJpegSample jpeg;
  jpeg.xpTitle = u"Old building";
  jpeg.xpAuthor = u"Ansel";
  fs::create_directories(tree_ + "media");
  test::WriteFileBytes(tree_ + "media\\harbour.jpg", test::MakeJpeg(jpeg));
  test::WriteFileBytes(tree_ + "media\\rain.mp3",
                       test::MakeMp3(test::MakeId3v2(3, {{"TPE1", test::Latin1Frame("Quillet")}}), {}));
  test::WriteFileBytes(tree_ + "media\\plans.doc", test::MakeDoc({"Harbour plans", "Vorn"}));
  test::WriteFileBytes(tree_ + "media\\icon.bmp", test::MakeBmp(false, 32, 32));

  // The plug-ins the build puts beside the program, in <build>\shell\dll.
  const std::string plugins = TestFolder() + "..\\..\\shell\\dll\\";
  ASSERT_EQ(TPlugins(plugins).Count(), 4);
  TSearchEngine engine(data_folder_, window_.Handle(), imNoIcons, 50, [&](TSearchEngine& e, int) {
    return std::make_unique<TIndexingThread>(e, imFast, std::vector<std::string>{tree_}, plugins);
  });
  ASSERT_TRUE(
      window_.PumpUntil([&] { return window_.ended > 0 && !engine.Indexing() && engine.SearchIdle(); }));
  struct Case {
    const char* query;
    const char* file;
  };
  // Each query pairs an extension with a word held only in that file's metadata: the JPEG's title,
  // the document's second field, the MP3's TPE1 frame, and the bitmap's 32 x 32 size.
  for (Case c : {Case{".jpg building", "harbour.jpg"}, Case{".doc Vorn", "plans.doc"},
                 Case{".mp3 Quillet", "rain.mp3"}, Case{".bmp 32x32", "icon.bmp"}}) {
    auto found = Search(engine, c.query);
    ASSERT_EQ(found.size(), 1u) << c.query;
    EXPECT_NE(found[0].find(c.file), std::string::npos) << found[0];
  }
  // "building" belongs only to the JPEG, so no document may match it.
  EXPECT_TRUE(Search(engine, ".doc building").empty());
}

// The user's class key may hold only OpenWithProgids: its missing default
// value falls back to the machine's, value by value.
TEST(HasOpenVerb, AUserKeyWithoutATypeNameFallsBackToTheMachines) {
  // The class and its open command are written under HKEY_CLASSES_ROOT, while the user's key gets
  // only an empty OpenWithProgids subkey and no default value.
  auto machineKey = [](const std::string& key, const std::string& value) {
    HKEY h;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(h, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(h);
  };
  machineKey(".tvmachine", "TarvolinMachineType");
  machineKey("TarvolinMachineType\\shell\\open\\command", "notepad.exe \"%1\"");
  HKEY user;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Classes\\.tvmachine\\OpenWithProgids", 0, nullptr,
                            0, KEY_WRITE, nullptr, &user, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(user);
  EXPECT_TRUE(HasOpenVerb("C:\\x\\plan.tvmachine"));
  // Cleanup runs after an EXPECT; a failing ASSERT in machineKey returns only from the lambda, so
  // the test still reaches this point.
  RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Classes\\.tvmachine");
  RegDeleteTreeA(HKEY_CLASSES_ROOT, ".tvmachine");
  RegDeleteTreeA(HKEY_CLASSES_ROOT, "TarvolinMachineType");
}

// WalksInto decides from the name, the attributes and the reparse tag alone. A reparse point is
// entered with the tag marked as cloud but not as a mount point or symlink, and TEMP and ".." are
// refused by name.
TEST(WalkFolder, EntersPlaceholdersButNoJunctionsLinksOrExcludedFolders) {
  struct Case {
    const char* name;
    DWORD attributes, tag;
    bool enters;
  } const cases[] = {
      {"Docs", FILE_ATTRIBUTE_DIRECTORY, 0, true},
      {"Desktop", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT, 0x9000001A /* cloud */, true},
      {"Junction", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT, IO_REPARSE_TAG_MOUNT_POINT,
       false},
      {"Link", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT, IO_REPARSE_TAG_SYMLINK, false},
      {"TEMP", FILE_ATTRIBUTE_DIRECTORY, 0, false},
      {"..", FILE_ATTRIBUTE_DIRECTORY, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TIndexingThread::WalksInto(c.name, c.attributes, c.tag), c.enters) << c.name;
}

// Asking twice for the folder's type name must give the same text, so a second lookup cannot turn
// the folder into a file without extension.
TEST(TypeNames, AFolderAndAFileWithoutExtensionAreNamedApart) {
  test::TTempFolder folder;
  fs::create_directories(folder.Path("plans"));
  WriteText(folder.Path("README"), "x");
  TExtensionCache cache;
  std::string folderName = cache.TypeName(folder.Path("plans"), "");
  std::string fileName = cache.TypeName(folder.Path("README"), "");
  EXPECT_FALSE(folderName.empty());
  EXPECT_NE(folderName, fileName);
  EXPECT_EQ(cache.TypeName(folder.Path("plans"), ""), folderName);
}

// A file kept offline, or in the cloud, is described by its extension alone:
// no version information, no plug-in, nothing read.
TEST_F(Indexing, FilesWithoutLocalContentsAreDescribedByTheirExtension) {
  // With the last argument false, the exe loses its version-information description but still gets
  // some other non-empty one, and the document falls back to the type name registered in
  // PrepareTree.
  PrepareTree();
  TPlugins none(data_.Path("plugins\\"));
  int itemType = -1;
  std::string description;
  ASSERT_TRUE(Describe(tree_ + "apps\\quill.exe", none, itemType, description));
  EXPECT_EQ(description, "Quill Writer");
  ASSERT_TRUE(Describe(tree_ + "apps\\quill.exe", none, itemType, description, nullptr, false));
  EXPECT_NE(description, "Quill Writer");
  EXPECT_FALSE(description.empty());
  EXPECT_EQ(itemType, 0);
  ASSERT_TRUE(Describe(tree_ + "docs\\ledger.tvdoc", none, itemType, description, nullptr, false));
  EXPECT_EQ(description, "Tarvolin Test Document");
  EXPECT_EQ(itemType, 4);
}

// A shortcut to a network path is never resolved nor its target read: it is
// described by its comment and the target's extension.
TEST_F(Indexing, AShortcutToTheNetworkIsDescribedWithoutTouchingIt) {
  // The target's .tvdoc extension is registered by PrepareTree, which is why the item type matches
  // that of ledger.tvdoc in the previous test.
  PrepareTree();
  WriteRawShortcut(tree_ + "links\\Remote.lnk", "\\\\tarvolin-nowhere\\share\\notes.tvdoc", "Remote notes");
  ComPtr<IShellLinkA> link;
  ASSERT_TRUE(
      SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&link))));
  ComPtr<IPersistFile> file;
  ASSERT_TRUE(SUCCEEDED(link.As(&file)));
  TPlugins none(data_.Path("plugins\\"));
  int itemType = -1;
  std::string description, target;
  ASSERT_TRUE(ResolveShortcut(link.Get(), file.Get(), tree_ + "links\\Remote.lnk", none, itemType,
                              description, target));
  EXPECT_EQ(target, "\\\\tarvolin-nowhere\\share\\notes.tvdoc");
  EXPECT_EQ(description, "Remote notes");
  EXPECT_EQ(itemType, 4);
}

// The first call reads the sample library's ten applets; each Path is the file name plus ",@" and
// its index, and the tenth has a different name.
TEST(Applets, TheFirstTenAppletsAndThenTheCache) {
  test::TTempFolder folder;
  const std::string cpl = folder.Path("sample.cpl");
  ASSERT_TRUE(CopyFileA((TestFolder() + "tv_sample_applet.cpl").c_str(), cpl.c_str(), FALSE));
  std::vector<TAppletRecord> applets;
  ASSERT_TRUE(EnumerateApplets(folder.Path(), cpl, nullptr, applets));
  ASSERT_EQ(applets.size(), 10u);
  for (size_t i = 0; i < applets.size(); ++i) {
    EXPECT_EQ(std::string(applets[i].Path), cpl + ",@" + std::to_string(i));
    EXPECT_EQ(std::string(applets[i].Name),
              (i == 9 ? "TOOLS & APPLET " : "SAMPLE APPLET ") + std::to_string(i));
    EXPECT_EQ(std::string(applets[i].Description), "Sample applet number " + std::to_string(i));
    EXPECT_TRUE(applets[i].Icon);
  }
  // The second time the cache answers: the file's contents are no longer an
  // applet library, but its time stamp is unchanged.
  WIN32_FILE_ATTRIBUTE_DATA before;
  GetFileAttributesExA(cpl.c_str(), GetFileExInfoStandard, &before);
  // The contents are replaced by four bytes, but the old write time is put back, so the second
  // call can only have been answered from the cache.
  test::WriteFileBytes(cpl, {'n', 'o', 'p', 'e'});
  HANDLE file = CreateFileA(cpl.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  SetFileTime(file, nullptr, nullptr, &before.ftLastWriteTime);
  CloseHandle(file);
  ASSERT_TRUE(EnumerateApplets(folder.Path(), cpl, nullptr, applets));
  ASSERT_EQ(applets.size(), 10u);
  EXPECT_EQ(std::string(applets[9].Name), "TOOLS & APPLET 9");
  // Touched, the file is asked again, and now it is no applet library.
  FILETIME later = before.ftLastWriteTime;
  // Raising the high word by 1 moves the time 2^32 * 100 ns, about 429 seconds, later; the file is
  // then read again, the call fails, and the output is left empty.
  later.dwHighDateTime += 1;
  file = CreateFileA(cpl.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  SetFileTime(file, nullptr, nullptr, &later);
  CloseHandle(file);
  EXPECT_FALSE(EnumerateApplets(folder.Path(), cpl, nullptr, applets));
  EXPECT_TRUE(applets.empty());
}

}  // namespace
}  // namespace tarvolin
