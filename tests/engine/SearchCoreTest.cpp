/*
 * Exercises the search engine through its test fixtures: catalogs are built from generated
 * entries, searched through TSearchCore directly or through TSearchThread, and judged by the
 * events the receiver records, each a TEvent with a kind in what, a text and result info. A normal
 * search posts clear1, started, one result per shown entry, status and finished, and most tests
 * read only the kinds or the status line with its paging buttons. Other tests damage, delete, hold
 * or replace the catalog files and check that Open and ReloadCatalog report whether a fresh run is
 * needed while the live files keep answering. The thread tests use a gated receiver to stop a
 * request while it delivers, so that a newer request or a reload can arrive at a known moment.
 */
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "CatalogFixture.h"
#include "core/FileStream.h"
#include "engine/SearchThread.h"

namespace tarvolin {
namespace {

using namespace catalog_files;
using test::TEvent;
using test::TSearchFixture;
using test::TTestEntry;

// Reduces the events to their kinds, so that a whole sequence can be compared as one vector.
std::vector<std::string> Whats(const std::vector<TEvent>& events) {
  std::vector<std::string> whats;
  for (const TEvent& e : events) whats.push_back(e.what);
  return whats;
}

// Gives the first status event; without one it records a non-fatal failure and returns a static
// empty event, so that callers can still read its fields.
const TEvent& StatusOf(const std::vector<TEvent>& events) {
  for (const TEvent& e : events)
    if (e.what == "status") return e;
  static TEvent none;
  ADD_FAILURE() << "no status";
  return none;
}

// Files(n, word) makes n entries for the word; the expectations below show them as
// C:\Data\word0.txt onwards, so a search for the word or for "data" finds all n.
constexpr auto Files = test::TestFiles;

// With nothing indexed the answer is a single status event, without the clear, started and
// finished events that frame a real search, and with neither paging button.
TEST(SearchCore, EmptyCatalogAnswersThatIndexingIsInProgress) {
  TSearchFixture f;
  EXPECT_TRUE(FileExists(f.folder.Path(Catalog)));
  auto events = f.Search("anything");
  ASSERT_EQ(Whats(events), std::vector<std::string>{"status"});
  EXPECT_EQ(events[0].text, "Indexing is in progress, please wait ...");
  EXPECT_FALSE(events[0].info.HasNext());
  EXPECT_FALSE(events[0].info.HasPrevious());
}

// Open returns true when a first run is needed: for an empty folder, and again once a live file is
// missing, in which case the catalog is truncated to nothing.
TEST(SearchCore, OpeningDecidesWhetherAFirstRunIsNeeded) {
  test::TTempFolder folder;
  test::TRecordingReceiver receiver;
  EXPECT_TRUE(TSearchCore(folder.Path(), 10, {}, receiver).Open());  // nothing there
  test::BuildCatalog(folder.Path(), Files(3, "x"));
  test::SwapInBuiltFiles(folder.Path());
  EXPECT_FALSE(TSearchCore(folder.Path(), 10, {}, receiver).Open());  // a consistent set
  DeleteFileIfExists(folder.Path(Postings));
  EXPECT_TRUE(TSearchCore(folder.Path(), 10, {}, receiver).Open());  // the catalog is rebuilt
  EXPECT_TRUE(test::ReadFileBytes(folder.Path(Catalog)).empty());
}

TEST(SearchCore, PagingThroughTwentyFiveMatches) {
  TSearchFixture f(10);
  f.Index(Files(25, "report"));
  struct Step {
    int direction;
    const char* status;
    bool hasNext, hasPrevious;
  };
  // Forward to the short third page (5 entries, so no next button), back twice to page one, then
  // forward again: the numbering must follow each turn.
  const Step steps[] = {
      {sdNew, "Results 1 - 10", true, false},      {sdNext, "Results 11 - 20", true, true},
      {sdNext, "Results 21 - 25", false, true},    {sdPrevious, "Results 11 - 20", true, true},
      {sdPrevious, "Results 1 - 10", true, false}, {sdNext, "Results 11 - 20", true, true},
  };
  for (const Step& step : steps) {
    auto events = f.Search("report", step.direction);
    const TEvent& status = StatusOf(events);
    EXPECT_EQ(status.text, step.status);
    EXPECT_EQ(status.info.HasNext(), step.hasNext) << step.status;
    EXPECT_EQ(status.info.HasPrevious(), step.hasPrevious) << step.status;
    EXPECT_EQ(events.front().what, "clear1");
    EXPECT_EQ(events[1].what, "started");
    EXPECT_EQ(events.back().what, "finished");
  }
  // The results themselves follow the pages: the last step shows files 10 to 19.
  auto events = f.Search("report", sdNew);
  std::vector<std::string> paths;
  for (const TEvent& e : events)
    if (e.what == "result") paths.push_back(e.text.substr(e.text.rfind('\n') + 1));
  ASSERT_EQ(paths.size(), 10u);
  EXPECT_EQ(paths[0], "C:\\Data\\report0.txt");
}

// Twenty matches with page size 10: the second page is full, so it still offers a next page, and
// that third page reports no match but keeps the previous button.
TEST(SearchCore, ExactlyTwoPagesAndNoMatch) {
  TSearchFixture f(10);
  f.Index(Files(20, "twenty"));
  f.Search("twenty");
  auto second = f.Search("twenty", sdNext);
  EXPECT_EQ(StatusOf(second).text, "Results 11 - 20");
  EXPECT_TRUE(StatusOf(second).info.HasNext());
  auto third = f.Search("twenty", sdNext);
  EXPECT_EQ(StatusOf(third).text, "0 matches found");
  EXPECT_TRUE(StatusOf(third).info.HasPrevious());

  // A query that matches nothing still gets the full frame of events, just without results.
  auto none = f.Search("absent");
  EXPECT_EQ(Whats(none), (std::vector<std::string>{"clear1", "started", "status", "finished"}));
  EXPECT_EQ(StatusOf(none).text, "0 matches found");
  EXPECT_FALSE(StatusOf(none).info.HasNext());
  EXPECT_FALSE(StatusOf(none).info.HasPrevious());
}

// gadget0 to gadget24 lie in a folder named gadget: the keyword gadget
// matches the key gadget with all of them, then each file's own key with
// one already shown. Later pages must not show those again.
TEST(SearchCore, PagesOfAKeywordMatchingSeveralKeysNeverRepeatAnEntry) {
  TSearchFixture f(10);
  std::vector<TTestEntry> files;
  for (int i = 0; i < 25; ++i)
    files.push_back({itFile, "", "C:\\gadget\\gadget" + std::to_string(i) + ".txt", "Text Document"});
  f.Index(files);
  struct Step {
    int direction;
    const char* status;
    int first, last;  // the files shown
    bool hasNext;
  };
  // Going back to page two and forward again must show 20 to 24 once more, not the repeats that
  // the per-file keys would otherwise offer.
  const Step steps[] = {
      {sdNew, "Results 1 - 10", 0, 9, true},      {sdNext, "Results 11 - 20", 10, 19, true},
      {sdNext, "Results 21 - 25", 20, 24, false}, {sdPrevious, "Results 11 - 20", 10, 19, true},
      {sdNext, "Results 21 - 25", 20, 24, false},
  };
  for (const Step& step : steps) {
    auto events = f.Search("gadget", step.direction);
    std::vector<std::string> shown, expected;
    for (const TEvent& e : events)
      if (e.what == "result") shown.push_back(e.text.substr(e.text.rfind('\\') + 1));
    for (int i = step.first; i <= step.last; ++i) expected.push_back("gadget" + std::to_string(i) + ".txt");
    EXPECT_EQ(shown, expected) << step.status;
    EXPECT_EQ(StatusOf(events).text, step.status);
    EXPECT_EQ(StatusOf(events).info.HasNext(), step.hasNext) << step.status;
  }
  // Through the keys of the last keyword as well.
  f.Search("text gadget");
  f.Search("text gadget", sdNext);
  EXPECT_EQ(StatusOf(f.Search("text gadget", sdNext)).text, "Results 21 - 25");
}

TEST(SearchCore, EntriesAreShownOnceAndNamedFromTheirPath) {
  TSearchFixture f(10);
  f.Index({
      {itProgram, "", "C:\\Windows\\notepad.exe", "Note Editor"},  // keys note and notepad
      {itFile, "", "C:\\Docs\\README", "File"},
      {itFile, "", "C:\\Backup\\archive.tar.gz", "GZ File"},
      {itFile, "", "C:\\Home\\.profile", "File"},
  });
  // "note" matches both keys of the notepad entry, yet one result is posted; the events come back
  // from Search and the receiver holds no results afterwards.
  auto events = f.Search("note");
  ASSERT_EQ(f.receiver.Results().size(), 0u);
  std::vector<std::string> results;
  for (const TEvent& e : events)
    if (e.what == "result") results.push_back(e.text);
  // A result's text is name, description and path joined by CRLF; the name is the file name in
  // capitals without its extension.
  EXPECT_EQ(results, std::vector<std::string>{"NOTEPAD\r\nNote Editor\r\nC:\\Windows\\notepad.exe"});
  EXPECT_EQ(StatusOf(events).text, "Results 1 - 1");

  struct Case {
    const char* query;
    const char* name;
  };
  // Each search gives clear1, started, result, status and finished, so found[2] is the result:
  // only the last extension is dropped (archive.tar.gz gives ARCHIVE.TAR), a name without one
  // stays whole, and a leading dot stays.
  for (Case c : {Case{"readme", "README"}, Case{"archive", "ARCHIVE.TAR"}, Case{"profile", ".PROFILE"}}) {
    auto found = f.Search(c.query);
    ASSERT_EQ(found.size(), 5u) << c.query;
    EXPECT_EQ(found[2].text.substr(0, found[2].text.find('\r')), c.name);
  }
}

TEST(SearchCore, ShortcutsOnlyFromTheirRoots) {
  // The second argument lists the roots that shortcuts may lie under; C:\Games is under none, and
  // the lower-case programdata path still matches its root, so the comparison ignores case.
  TSearchFixture f(10, {"C:\\Users\\Alice\\", "C:\\ProgramData\\"});
  f.Index({
      {itProgram, "", "C:\\Users\\Alice\\Desktop\\Editor.lnk", "Editor shortcut"},
      {itProgram, "", "C:\\Games\\Editor.LNK", "Editor shortcut"},
      {itProgram, "", "c:\\programdata\\Menu\\Editor.lnk", "Editor shortcut"},
  });
  auto events = f.Search("editor");
  std::vector<std::string> paths;
  for (const TEvent& e : events)
    if (e.what == "result") paths.push_back(e.text.substr(e.text.rfind('\n') + 1));
  EXPECT_EQ(paths, (std::vector<std::string>{"C:\\Users\\Alice\\Desktop\\Editor.lnk",
                                             "c:\\programdata\\Menu\\Editor.lnk"}));
}

TEST(SearchCore, TasksTermsPhrasesAndMarks) {
  TSearchFixture f(10);
  f.Index({
      {itTask, "EMPTY RECYCLE BIN", "4", "Empty the Recycle Bin"},
      {itFile, "", "C:\\Docs\\budget plan.xls", "Spreadsheet"},
  });
  // A task result ends with "Function" where a path would be, and its command travels in
  // info.Command.
  auto task = f.Search("recycle");
  ASSERT_EQ(task.size(), 5u);
  EXPECT_EQ(task[2].kind, itTask);
  EXPECT_EQ(task[2].text, "EMPTY RECYCLE BIN\r\nEmpty the Recycle Bin\r\nFunction");
  EXPECT_EQ(task[2].info.Command, "4");
  // "RECYCLE" is found at 7 in the name and at 11 in the description.
  EXPECT_EQ(task[2].info.NameMark.Start, 7);
  EXPECT_EQ(task[2].info.NameMark.End, 14);
  EXPECT_EQ(task[2].info.DescriptionMark.Start, 11);
  EXPECT_EQ(task[2].info.PathMark.Start, 0);

  // A quoted phrase must appear in that order, "?" stands for one character, and an extension such
  // as .xls works as a keyword beside a word.
  EXPECT_EQ(StatusOf(f.Search("budget plan")).text, "Results 1 - 1");
  EXPECT_EQ(StatusOf(f.Search("\"budget plan\"")).text, "Results 1 - 1");
  EXPECT_EQ(StatusOf(f.Search("\"plan budget\"")).text, "0 matches found");  // words indexed, phrase absent
  EXPECT_EQ(StatusOf(f.Search("bud?et")).text, "Results 1 - 1");
  EXPECT_EQ(StatusOf(f.Search(".xls budget")).text, "Results 1 - 1");
  EXPECT_EQ(StatusOf(f.Search(".doc budget")).text, "0 matches found");
}

TEST(SearchCore, CategoriesSelectItemTypes) {
  TSearchFixture f(10);
  f.Index({
      {itTask, "OPEN TOOL", "1(tool.exe;)", "Tool task"},
      {itProgram, "", "C:\\Tool\\tool.exe", "Tool"},
      {itFile, "", "C:\\Tool\\tool.txt", "Tool notes"},
  });
  struct Case {
    int category;
    const char* status;
  };
  // Each of the categories 0, 1 and 2 finds exactly one of the three entries, 4 finds all of them,
  // and 3 finds none.
  for (Case c : {Case{0, "Results 1 - 1"}, Case{1, "Results 1 - 1"}, Case{2, "Results 1 - 1"},
                 Case{4, "Results 1 - 3"}, Case{3, "0 matches found"}})
    EXPECT_EQ(StatusOf(f.Search("tool", sdNew, c.category)).text, c.status) << c.category;
}

TEST(SearchCore, AnAbortedRequestPostsNoStatus) {
  TSearchFixture f(10);
  f.Index(Files(5, "busy"));
  // With abort set before the search, the events stop after started: no results, no status and no
  // finished.
  f.abort = true;
  auto events = f.Search("busy");
  EXPECT_EQ(Whats(events), (std::vector<std::string>{"clear1", "started"}));
}

TEST(SearchCore, DamagedCatalogEndsTheSearchCleanly) {
  TSearchFixture f(10);
  f.Index(Files(3, "item"));
  auto good = test::ReadFileBytes(f.folder.Path(Catalog));
  // The first two bytes hold the first block's length, little-endian, and the second block begins
  // 4 bytes after that length.
  const size_t second = 4 + (good[0] | good[1] << 8);  // the second block's offset
  std::vector<std::vector<uint8_t>> damaged;
  auto badLength = good;
  badLength[second] = 0xFF, badLength[second + 1] = 0xFF;  // 65535: too long
  damaged.push_back(badLength);
  auto badData = good;
  badData[second + 8] ^= 0xFF;  // corrupt zlib data
  damaged.push_back(badData);
  damaged.push_back(std::vector<uint8_t>(good.begin(), good.begin() + second + 10));  // truncated
  for (const auto& bytes : damaged) {
    // The engine is released before the file is rewritten and recreated afterwards; Open must
    // return false, so no rebuild is asked for, and the intact first block still gives its one
    // entry.
    f.core.reset();  // the engine holds the catalog open
    test::WriteFileBytes(f.folder.Path(Catalog), bytes);
    f.core = std::make_unique<TSearchCore>(f.folder.Path(), 10, std::vector<std::string>{}, f.receiver);
    ASSERT_FALSE(f.core->Open());
    auto events = f.Search("item");
    // The first entry is shown, then the search ends with its status line.
    EXPECT_EQ(Whats(events), (std::vector<std::string>{"clear1", "started", "result", "status", "finished"}));
    EXPECT_EQ(StatusOf(events).text, "Results 1 - 1");
  }
}

// A run whose new files are not all there by the swap: the live files stay
// and answer.
TEST(SearchCore, ASwapWithoutAllNewFilesKeepsTheLiveOnes) {
  TSearchFixture f(10);
  f.Index(Files(3, "old"));
  // For each new file in turn, the run is rebuilt and that file removed: the reload must refuse,
  // post nothing, and leave the old three entries searchable and the live set consistent (an empty
  // check result).
  for (const char* missing : {NewCatalog, NewDictionary, NewPostings}) {
    test::BuildCatalog(f.folder.Path(), Files(2, "new"));
    DeleteFileIfExists(f.folder.Path(missing));
    EXPECT_FALSE(f.core->ReloadCatalog()) << missing;
    EXPECT_TRUE(f.receiver.Take().empty()) << missing;
    EXPECT_EQ(StatusOf(f.Search("old")).text, "Results 1 - 3") << missing;
    EXPECT_EQ(test::CheckLiveFiles(f.folder.Path()), "") << missing;
  }
  f.Index(Files(2, "new"));
  EXPECT_EQ(StatusOf(f.Search("new")).text, "Results 1 - 2");
}

// A live catalog that cannot be replaced (a folder in its place here, a file
// held open by another program on Windows): the failed swap asks for one
// fresh run, not for one after every failure.
TEST(SearchCore, ASwapThatKeepsFailingAsksForOneRunOnly) {
  TSearchFixture f(10);
  f.Index(Files(3, "old"));
  // A folder put in the catalog's place makes every rename onto it fail.
  f.core.reset();
  DeleteFileIfExists(f.folder.Path(Catalog));
  std::filesystem::create_directories(std::filesystem::path(f.folder.Path(Catalog)) / "held");
  f.core = std::make_unique<TSearchCore>(f.folder.Path(), 10, std::vector<std::string>{}, f.receiver);
  f.core->Open();
  std::vector<bool> asked;
  for (int i = 0; i < 3; ++i) {
    test::BuildCatalog(f.folder.Path(), Files(2, "new"));
    asked.push_back(f.core->ReloadCatalog());
    auto events = f.receiver.Take();
    ASSERT_EQ(Whats(events), std::vector<std::string>{"reload-failed"});
    EXPECT_EQ(events[0].text,
              "Cannot rename file " + f.folder.Path(NewCatalog) + " to " + f.folder.Path(Catalog));
    EXPECT_EQ(StatusOf(f.Search("new")).text, "Indexing is in progress, please wait ...");
  }
  // Only the first failed swap asks for a run; the two after it return false while posting the
  // same failure each time.
  EXPECT_EQ(asked, (std::vector<bool>{true, false, false}));
  // Once the cause is gone the swap succeeds, and a later failure may ask again.
  std::filesystem::remove_all(f.folder.Path(Catalog));
  f.Index(Files(2, "new"));
  EXPECT_EQ(StatusOf(f.Search("new")).text, "Results 1 - 2");
  EXPECT_EQ(test::CheckLiveFiles(f.folder.Path()), "");
}

#ifdef _WIN32
// Held by another program for a moment (a virus scanner, a backup), the live
// files are neither truncated nor rebuilt; the next search opens them.
TEST(SearchCore, LiveFilesHeldByAnotherProgramAreNotRebuilt) {
  TSearchFixture f(10);
  f.Index(Files(3, "kept"));
  // Opened with no sharing, each live file in turn cannot be read by the engine; Open must not ask
  // for a run, the catalog bytes must stay the same, and once the handle is closed the search
  // finds all three.
  for (const char* held : {Postings, Dictionary, Catalog}) {
    f.core.reset();
    const auto catalog = test::ReadFileBytes(f.folder.Path(Catalog));
    HANDLE file =
        CreateFileA(f.folder.Path(held).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    f.core = std::make_unique<TSearchCore>(f.folder.Path(), 10, std::vector<std::string>{}, f.receiver);
    EXPECT_FALSE(f.core->Open()) << held;
    CloseHandle(file);
    EXPECT_EQ(test::ReadFileBytes(f.folder.Path(Catalog)), catalog) << held;
    EXPECT_EQ(StatusOf(f.Search("kept")).text, "Results 1 - 3") << held;
  }
}
#endif

// One to four bit flips go alternately into the catalog or the dictionary, and every seventh round
// also truncates the file; the fixed seed repeats the same 300 rounds on each run, and only the
// absence of a crash is checked.
TEST(SearchCore, MutatedFilesNeverCrashTheEngine) {
  TSearchFixture f(10);
  f.Index(Files(30, "fuzz"));
  const auto catalog = test::ReadFileBytes(f.folder.Path(Catalog));
  const auto dictionary = test::ReadFileBytes(f.folder.Path(Dictionary));
  std::mt19937 random(11);
  for (int round = 0; round < 300; ++round) {
    auto c = catalog, d = dictionary;
    auto& target = round % 2 ? c : d;
    for (int flips = 1 + random() % 4; flips > 0; --flips)
      target[random() % target.size()] ^= 1 << (random() % 8);
    if (round % 7 == 0) target.resize(random() % target.size());
    f.core.reset();
    test::WriteFileBytes(f.folder.Path(Catalog), c);
    test::WriteFileBytes(f.folder.Path(Dictionary), d);
    f.core = std::make_unique<TSearchCore>(f.folder.Path(), 10, std::vector<std::string>{}, f.receiver);
    f.core->Open();
    for (const char* query : {"fuzz", "data", "?"}) f.Search(query);
  }
}

using test::TGatedReceiver;

TEST(SearchThread, ARequestReplacedByANewerOnePostsNoStatus) {
  test::TTempFolder folder;
  test::BuildCatalog(folder.Path(), Files(30, "first"));
  TGatedReceiver receiver;
  TSearchCore core(folder.Path(), 10, {}, receiver);
  core.Open();
  std::atomic<bool> abort{false};
  // The core's reload request brings the built files live before the thread starts; its events are
  // dropped.
  core.RunSearch("Update", ReloadCategory, sdNew, abort);
  receiver.Take();
  {
    // The thread is destroyed at the end of this block, so every request has ended before the
    // events are taken.
    TSearchThread thread(core);
    thread.Search({"first", 4, sdNew});
    receiver.WaitInside();              // the first request is delivering its first result
    thread.Search({"data", 4, sdNew});  // a newer one replaces it
    receiver.Open();
    receiver.WaitForStatuses();
  }
  auto events = receiver.Take();
  int statuses = 0;
  for (const TEvent& e : events) statuses += e.what == "status";
  EXPECT_EQ(statuses, 1);
  EXPECT_EQ(StatusOf(events).text, "Results 1 - 10");  // the newer request's
  // The older request ended at its next entry: one result, no status, no finish.
  EXPECT_EQ(Whats(events)[0], "clear1");
  EXPECT_EQ(Whats(events)[2], "result");
  EXPECT_EQ(Whats(events)[3], "clear1");
}

// The swap of a finished run waits beside the user's request: a key press
// that comes meanwhile does not replace it, and is answered after it, from
// the new files.
TEST(SearchThread, AReloadIsNotReplacedByAUserRequest) {
  test::TTempFolder folder;
  test::BuildCatalog(folder.Path(), Files(30, "old"));
  test::SwapInBuiltFiles(folder.Path());
  TGatedReceiver receiver;
  TSearchCore core(folder.Path(), 10, {}, receiver);
  core.Open();
  {
    TSearchThread thread(core);
    thread.Search({"old", 4, sdNew});
    receiver.WaitInside();
    // The reload requested here must wait beside the user's request and run before the next
    // search, so that "fresh" is found in the new files and no new catalog is left behind.
    test::BuildCatalog(folder.Path(), Files(5, "fresh"));  // a run has finished meanwhile
    thread.RequestReload();
    thread.Search({"fresh", 4, sdNew});
    receiver.Open();
    receiver.WaitForStatuses();
  }
  EXPECT_EQ(StatusOf(receiver.Take()).text, "Results 1 - 5");
  EXPECT_FALSE(FileExists(folder.Path(NewCatalog)));
  EXPECT_EQ(test::CheckLiveFiles(folder.Path()), "");
}

TEST(SearchThread, PageSizeAndIconModeTravelWithEachRequest) {
  test::TTempFolder folder;
  test::BuildCatalog(folder.Path(), Files(25, "page"));
  test::SwapInBuiltFiles(folder.Path());
  test::TRecordingReceiver receiver;
  TSearchCore core(folder.Path(), 10, {}, receiver);
  core.Open();
  TSearchThread thread(core);
  struct Case {
    int pageSize, iconMode;
    const char* status;
  };
  for (Case c : {Case{10, imLargeIcons, "Results 1 - 10"}, Case{5, imNoIcons, "Results 1 - 5"},
                 Case{25, imSmallIcons, "Results 1 - 25"}}) {
    // The request's page size overrides the 10 the core was made with, so 25 fits on one page.
    thread.Search({"page", 4, sdNew, c.pageSize, c.iconMode});
    receiver.WaitForStatuses();
    // Waiting until the thread is idle keeps one case's events from reaching the next case's Take.
    ASSERT_TRUE(test::WaitFor([&] { return thread.Idle(); }));
    auto events = receiver.Take();
    EXPECT_EQ(StatusOf(events).text, c.status);
    for (const TEvent& e : events) {
      if (e.what != "result") continue;
      EXPECT_EQ(e.iconMode, c.iconMode) << c.status;
    }
  }
}

TEST(SearchThread, TheEmptyQueryOnlyClearsTheList) {
  test::TTempFolder folder;
  test::TRecordingReceiver receiver;
  TSearchCore core(folder.Path(), 10, {}, receiver);
  core.Open();
  {
    TSearchThread thread(core);
    // Even without a catalog, the empty query only posts clear0.
    thread.Search({EmptyQuery, 4, sdNew});
    ASSERT_TRUE(test::WaitFor([&] { return thread.Idle(); }));
  }
  EXPECT_EQ(Whats(receiver.Take()), std::vector<std::string>{"clear0"});
}

}  // namespace
}  // namespace tarvolin
