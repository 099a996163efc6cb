/*
 * Tests that saving the settings and web menu files swaps in the new contents without ever leaving
 * a broken file. SaveFileReplacing is given a hook called at each step of the save; the test's
 * hook checks that the file still holds its old bytes, then throws to stop the save there. After
 * each stop the old settings, history and menu must still load. The second test blocks the
 * temporary file with a directory and expects EStreamError, with the old file kept.
 */
#include "core/SafeSave.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TempFolder.h"
#include "core/Errors.h"
#include "core/FileStream.h"
#include "shell/Settings.h"
#include "shell/WebMenu.h"

namespace tarvolin {
namespace {

// Thrown only by the hooks, so EXPECT_THROW can tell a simulated crash from a real error.
struct TInterrupted {};

// A history box that ignores every call; Select needs one, but this test never looks at it.
class TNoBox : public THistoryBox {
  void Detach() override {}
  void Attach() override {}
  void SetItems(const std::vector<std::string>&) override {}
  void AddItem(const std::string&) override {}
  void RemoveItem(const std::string&) override {}
  void SelectText(const std::string&) override {}
};

// What a crash at each step of a save would leave behind: the step's hook
// reads the file as the next start would, then the save stops there.
TEST(SafeSave, AnInterruptedSaveLeavesTheOldFilesWholeAndLoadable) {
  test::TTempFolder folder;
  const std::string settingsFile = folder.Path("tarvolin.ini");
  const std::string menuFile = folder.Path("webmenu.ini");

  TStoredSettings oldSettings;
  oldSettings.Record.Results = 33;
  TSearchHistory history;
  TNoBox box;
  // Binds the history to the "History" section, so SaveSettings writes history.List there for the
  // later check.
  history.Select(settingsFile, "History", box);
  history.List = {"an old query"};
  SaveSettings(settingsFile, oldSettings, history);
  std::vector<TWebMenuItem> oldMenu = DefaultWebMenu().Items;
  SaveWebMenu(menuFile, oldMenu);
  const std::vector<uint8_t> oldSettingsBytes = test::ReadFileBytes(settingsFile);
  const std::vector<uint8_t> oldMenuBytes = test::ReadFileBytes(menuFile);

  TStoredSettings newSettings;
  newSettings.Record.Results = 44;
  TIniFile newSettingsIni;
  WriteSettings(newSettingsIni, newSettings);
  // Two items instead of the default 17, so a save that got through would show up in the item
  // count.
  std::vector<TWebMenuItem> newMenu(oldMenu.begin(), oldMenu.begin() + 2);
  const std::string newMenuText = WriteWebMenu(newMenu).Text();

  for (TSaveStep at : {TSaveStep::Created, TSaveStep::HalfWritten, TSaveStep::Written, TSaveStep::Flushed}) {
    auto crashAt = [&](const std::string& file, const std::vector<uint8_t>& old) {
      // The step is copied so that each round's hooks stop at that round's own step.
      return [&, at](TSaveStep step) {
        if (step != at) return;
        EXPECT_EQ(test::ReadFileBytes(file), old);
        throw TInterrupted();
      };
    };
    EXPECT_THROW(
        SaveFileReplacing(settingsFile, newSettingsIni.Text(), crashAt(settingsFile, oldSettingsBytes)),
        TInterrupted);
    EXPECT_THROW(SaveFileReplacing(menuFile, newMenuText, crashAt(menuFile, oldMenuBytes)), TInterrupted);
    EXPECT_EQ(LoadSettings(settingsFile, TScreenFacts()).Record.Results, 33);
    EXPECT_EQ(TSearchHistory::ReadSection(TIniFile::Load(settingsFile), "History"), history.List);
    EXPECT_EQ(LoadWebMenu(menuFile).Items.size(), 17u);
    EXPECT_FALSE(FileExists(settingsFile + ".tmp"));
  }

  // A temporary file left by a real crash does not stand in the way.
  test::WriteFileBytes(menuFile + ".tmp", {'x'});
  // Succeeds even though a stale temporary file exists.
  SaveWebMenu(menuFile, newMenu);
  EXPECT_EQ(LoadWebMenu(menuFile).Items.size(), 2u);
  SaveSettings(settingsFile, newSettings, history);
  EXPECT_EQ(LoadSettings(settingsFile, TScreenFacts()).Record.Results, 44);
}

TEST(SafeSave, AFailedSaveRaisesAndKeepsTheOldFile) {
  test::TTempFolder folder;
  const std::string file = folder.Path("webmenu.ini");
  SaveWebMenu(file, DefaultWebMenu().Items);
  const std::vector<uint8_t> old = test::ReadFileBytes(file);
  // A directory at the temporary path makes the temporary file impossible to create.
  std::filesystem::create_directory(file + ".tmp");  // the temporary file cannot be created
  // The empty item list would change the file if the save got that far.
  EXPECT_THROW(SaveWebMenu(file, {}), EStreamError);
  EXPECT_EQ(test::ReadFileBytes(file), old);
}

}  // namespace
}  // namespace tarvolin
