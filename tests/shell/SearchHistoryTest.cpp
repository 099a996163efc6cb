/*
 * Tests TSearchHistory against a fake drop-down box that records its items, its text and how many
 * text changes would have been reported as searches. The cases cover the rules for adding, the cap
 * of 100 entries, and writing and reading INI sections, where reading stops at the first missing
 * key. Switching sections must save the old section only when its list changed. The fake's Detach
 * and Attach move a counter down and up, and SelectText reports a change only while that counter
 * is zero.
 */
#include "shell/SearchHistory.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "TempFolder.h"

namespace tarvolin {
namespace {

// The search box's drop-down items, and whether a change would have been
// reported as a search.
class TFakeBox : public THistoryBox {
 public:
  // Mirrors the drop-down list; each case seeds it to match the history, as after a load.
  std::vector<std::string> Items;
  std::string Text;
  // Nesting depth of Detach calls; nonzero means the history is changing the box itself.
  int Detached = 0;
  int ReportedChanges = 0;

  void Detach() override { ++Detached; }
  void Attach() override { --Detached; }
  void SetItems(const std::vector<std::string>& items) override { Items = items; }
  void AddItem(const std::string& text) override { Items.push_back(text); }
  void RemoveItem(const std::string& text) override {
    auto at = std::find(Items.begin(), Items.end(), text);
    if (at != Items.end()) Items.erase(at);
  }
  void SelectText(const std::string& text) override {
    Text = text;
    // Counted only while attached, so a nonzero count means the history let its own change reach
    // the search.
    if (Detached == 0) ++ReportedChanges;
  }
};

using Entries = std::vector<std::string>;

TEST(SearchHistory, AddingFollowsTheRules) {
  struct {
    const char* name;
    Entries before;
    const char* text;
    Entries after;
  } cases[] = {
      {"four characters are not stored", {"alpha query"}, "abcd", {"alpha query"}},
      {"five are", {"alpha query"}, "abcde", {"alpha query", "abcde"}},
      {"blanks are not", {"alpha query"}, "      ", {"alpha query"}},
      {"held in other case moves to the end",
       {"Notepad", "calculator", "paint"},
       "NOTEPAD",
       {"calculator", "paint", "Notepad"}},
      {"held last stays", {"calculator", "notepad"}, "notepad", {"calculator", "notepad"}},
  };
  // Each case gets a fresh history and box, both starting with the same entries.
  for (const auto& c : cases) {
    TSearchHistory history;
    TFakeBox box;
    history.List = c.before;
    box.Items = c.before;
    // Example: "NOTEPAD" with "Notepad" held first keeps the stored spelling and moves it to the
    // end.
    history.Add(c.text, box);
    EXPECT_EQ(history.List, c.after) << c.name;
    // Every Detach must be matched by an Attach before Add returns.
    EXPECT_EQ(box.Detached, 0) << c.name;
    EXPECT_EQ(box.ReportedChanges, 0) << c.name;
  }
}

TEST(SearchHistory, TheOldestEntryGoesFromAFullHistoryAndFromTheDropDown) {
  TSearchHistory history;
  TFakeBox box;
  for (int i = 0; i < 100; ++i) history.List.push_back("query " + std::to_string(i));
  box.Items = history.List;
  // 100 entries plus one is over the cap, so "query 0", the oldest, leaves both the list and the
  // drop-down.
  history.Add("one more query", box);
  ASSERT_EQ(history.List.size(), 100u);
  EXPECT_EQ(history.List.front(), "query 1");
  EXPECT_EQ(history.List.back(), "one more query");
  EXPECT_EQ(std::count(box.Items.begin(), box.Items.end(), "query 0"), 0);
  EXPECT_EQ(std::count(box.Items.begin(), box.Items.end(), "one more query"), 1);
  // The added text is put in the box without being reported as a search.
  EXPECT_EQ(box.Text, "one more query");
  EXPECT_EQ(box.ReportedChanges, 0);
}

TEST(SearchHistory, AnOverfullHistoryShrinksBackToItsCapacity) {
  TSearchHistory history;
  TFakeBox box;
  for (int i = 0; i < 130; ++i) history.List.push_back("query " + std::to_string(i));
  box.Items = history.List;
  // 130 plus 1 makes 131 entries; trimming to 100 drops the oldest 31, queries 0 to 30, so "query
  // 31" comes first.
  history.Add("one more query", box);
  EXPECT_EQ(history.List.size(), 100u);
  EXPECT_EQ(history.List.front(), "query 31");
  EXPECT_EQ(box.Items.size(), 100u);
}

TEST(SearchHistory, ABlankEntryCannotHideTheEntriesAfterIt) {
  test::TTempFolder folder;
  TSearchHistory history;
  TFakeBox box;
  history.Select(folder.Path("tarvolin.ini"), "History", box);
  history.List = {"first entry", "     ", "second entry"};  // as a hand-edited list may hold
  TIniFile ini;
  // WriteTo leaves the blank out and numbers the next entry after it, so the reader's stop at a
  // gap does not lose "second entry".
  history.WriteTo(ini);
  EXPECT_EQ(TSearchHistory::ReadSection(TIniFile::Parse(ini.Text()), "History"),
            (Entries{"first entry", "second entry"}));
}

TEST(SearchHistory, ASectionIsReadUpToItsFirstGap) {
  TIniFile ini = TIniFile::Parse("[History]\n0=first entry\n1=second entry\n3=after the gap\n");
  // Key 2 is missing, so key 3 is never read; the lower-case section name still finds [History].
  EXPECT_EQ(TSearchHistory::ReadSection(ini, "history"), (Entries{"first entry", "second entry"}));
}

TEST(SearchHistory, SwitchingSectionsSavesOnlyWhenTheHistoryChanges) {
  test::TTempFolder folder;
  const std::string file = folder.Path("tarvolin.ini");
  TIniFile::Parse("[Form]\nWidth=700\n[History]\n0=stored query\n[TaskHistory]\n0=empty recycle bin\n")
      .Save(file);
  TSearchHistory history;
  TFakeBox box;
  history.Select(file, "History", box);
  EXPECT_EQ(history.List, Entries{"stored query"});
  EXPECT_EQ(box.Items, Entries{"stored query"});

  // Executables to Files: the same section, kept as it is and not saved.
  history.Add("new query", box);
  history.Select(file, HistorySectionForTag(0), box);
  EXPECT_EQ(history.List, (Entries{"stored query", "new query"}));
  EXPECT_EQ(TSearchHistory::ReadSection(TIniFile::Load(file), "History"), Entries{"stored query"});

  // To Tasks: "History" is saved and "TaskHistory" loaded.
  history.Select(file, HistorySectionForTag(1), box);
  // Tag 1 names the task section, so switching to it saves the changed "History" first.
  EXPECT_EQ(history.Section(), "TaskHistory");
  EXPECT_EQ(history.List, Entries{"empty recycle bin"});
  EXPECT_EQ(box.Items, Entries{"empty recycle bin"});
  TIniFile saved = TIniFile::Load(file);
  EXPECT_EQ(TSearchHistory::ReadSection(saved, "History"), (Entries{"stored query", "new query"}));
  // Saving the history rewrote only its section; [Form] keeps its value.
  EXPECT_EQ(saved.ReadInteger("Form", "Width", 0), 700);

  // Emptying the list counts as a change, so the next switch writes TaskHistory with no values
  // while keeping the section in the file.
  history.List.clear();
  history.Select(file, HistorySectionForTag(2), box);
  EXPECT_EQ(TIniFile::Load(file).FindSection("TaskHistory")->Values.size(), 0u);
  EXPECT_TRUE(history.List.empty());
}

}  // namespace
}  // namespace tarvolin
