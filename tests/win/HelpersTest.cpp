/*
 * Exercises the small win helpers. It covers records whose ownership rides in a posted message,
 * PNG resources decoded into 32-bit DIB sections, ANSI and wide text conversion, and system error
 * text. It also covers the guards that undo a GDI selection, a timer or a hot key, and the
 * manifest that activates version 6 of the common controls.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <memory>

#include "win/CommonControls.h"
#include "win/Guards.h"
#include "win/Handles.h"
#include "win/Png.h"
#include "win/PostedRecord.h"
#include "win/Text.h"
#include "win/Window.h"
#include "win/resource.h"

namespace tarvolin::win {
namespace {

struct TRecord {
  // Counts live records, so each check shows exactly when a record was freed.
  static inline int alive = 0;
  TRecord() { ++alive; }
  ~TRecord() { --alive; }
};

class TPlainWindow : public TWindow {
 public:
  TPlainWindow() {
    RegisterClass("TarvolinHelpersTest");
    TCreateParams params;
    params.ClassName = "TarvolinHelpersTest";
    params.Style = WS_POPUP;
    Create(params);
  }
};

TEST(PostedRecord, TheReceiverOwnsWhatArrivesAndDrainsWhatIsLeft) {
  TPlainWindow window;
  // Ownership moves into the posted message; the record travels in wParam and stays alive until
  // someone takes it.
  ASSERT_TRUE(PostRecord(window.Handle(), WM_APP + 1, std::make_unique<TRecord>()));
  ASSERT_TRUE(PostRecord(window.Handle(), WM_APP + 2, std::make_unique<TRecord>()));
  PostMessageA(window.Handle(), WM_APP + 1, 0, 0);  // no record: dropped
  EXPECT_EQ(TRecord::alive, 2);

  MSG message;
  ASSERT_TRUE(PeekMessageA(&message, window.Handle(), WM_APP + 1, WM_APP + 1, PM_REMOVE));
  // The returned pointer is discarded, so the record is freed at the end of this statement,
  // leaving the one still queued.
  TakeRecord<TRecord>(message.wParam);  // taken on the handler's first line
  EXPECT_EQ(TRecord::alive, 1);
  // The count is of records freed: the WM_APP+2 message carries one, and the bare WM_APP+1 post
  // carries none.
  EXPECT_EQ(DrainRecords<TRecord>(window.Handle(), WM_APP, WM_APP + 10), 1);
  EXPECT_EQ(TRecord::alive, 0);

  // A post that fails frees the record.
  EXPECT_FALSE(PostRecord(reinterpret_cast<HWND>(0x7654), WM_APP, std::make_unique<TRecord>()));
  EXPECT_EQ(TRecord::alive, 0);
}

TEST(Png, DecodesToPremultipliedTopDownBgra) {
  TBitmap picture = LoadPngResource(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_NEXT_PAGE));
  ASSERT_TRUE(picture);
  DIBSECTION dib{};
  // GetObject fills a whole DIBSECTION, and returns its size, only when the bitmap really is a DIB
  // section.
  ASSERT_EQ(GetObjectA(picture.Get(), sizeof dib, &dib), int(sizeof dib));
  EXPECT_EQ(dib.dsBm.bmWidth, 16);
  EXPECT_EQ(dib.dsBm.bmHeight, 16);
  EXPECT_EQ(dib.dsBm.bmBitsPixel, 32);
  // Rows are 16 pixels of 4 bytes with no padding, top row first. For example (3, 8) starts at
  // (8*16+3)*4 = 524, with blue at +0, red at +2 and alpha at +3.
  auto pixel = [&](int x, int y) { return static_cast<const BYTE*>(dib.dsBm.bmBits) + (y * 16 + x) * 4; };
  EXPECT_EQ(pixel(0, 0)[3], 0) << "the corner is transparent";
  EXPECT_EQ(pixel(0, 0)[2], 0) << "premultiplied: no colour where there is no alpha";
  EXPECT_EQ(pixel(3, 8)[3], 255) << "the disc is opaque";
  EXPECT_GT(pixel(3, 8)[0], pixel(3, 8)[2]) << "and blue";

  EXPECT_TRUE(LoadPngResource(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_ABOUT)));
}

TEST(Png, DamagedDataGivesNoBitmap) {
  // The pictures are stored as raw resources of type "PNG", so the test can hand LoadPng damaged
  // copies of the same bytes.
  HRSRC resource = FindResourceA(nullptr, MAKEINTRESOURCEA(IDB_ABOUT), "PNG");
  ASSERT_NE(resource, nullptr);
  const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, resource)));
  DWORD size = SizeofResource(nullptr, resource);
  EXPECT_FALSE(LoadPng(data, size / 2)) << "truncated";
  EXPECT_FALSE(LoadPng(data, 20)) << "header only";
  EXPECT_FALSE(LoadPng("not a picture", 13));
  EXPECT_FALSE(LoadPng(nullptr, 0));
  EXPECT_FALSE(LoadPngFile("C:\\no such folder\\x.png"));
}

TEST(Text, AnsiAndWideRoundTrip) {
  const std::string ansi =
      "Gr\xFC\xDF"
      "e, caf\xE9";  // code page 1252
  std::wstring wide = WideFromAnsi(ansi);
  EXPECT_EQ(wide, L"Gr\u00FC\u00DFe, caf\u00E9");
  EXPECT_EQ(AnsiFromWide(wide), ansi);
  EXPECT_EQ(WideFromAnsi(""), L"");
  EXPECT_EQ(AnsiFromWide(L"\u4E00"), "?") << "what the code page lacks";
}

TEST(Text, ErrorTextHasNoLineBreakOrStop) {
  // The helper trims the trailing stop and line break that system messages end with.
  std::string text = SystemErrorText(ERROR_FILE_NOT_FOUND);
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text.back(), '\n');
  EXPECT_NE(text.back(), '.');
  // A code the system has no message for falls back to "error" followed by the code in decimal.
  EXPECT_EQ(SystemErrorText(0x20001234), "error 536875572");
}

TEST(Guards, SelectionTimerAndHotkeyUndoThemselves) {
  TMemoryDC dc(CreateCompatibleDC(nullptr));
  TBrush brush(CreateSolidBrush(RGB(1, 2, 3)));
  // The brush a fresh memory DC starts with, which the guard has to put back.
  HGDIOBJ before = GetCurrentObject(dc.Get(), OBJ_BRUSH);
  {
    TSelection selected(dc.Get(), brush.Get());
    EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_BRUSH), brush.Get());
  }
  EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_BRUSH), before);

  TPlainWindow window;
  {
    // Timer id 3 fires after 1 ms, and GetMessage blocks until that WM_TIMER arrives.
    TTimer timer(window.Handle(), 3, 1);
    EXPECT_TRUE(timer.Running());
    MSG message;
    ASSERT_NE(GetMessageA(&message, window.Handle(), WM_TIMER, WM_TIMER), -1);
    EXPECT_EQ(message.wParam, 3u);
  }
  EXPECT_FALSE(KillTimer(window.Handle(), 3)) << "the guard killed it";

  {
    THotKey key;
    ASSERT_TRUE(key.Register(window.Handle(), 1, MOD_ALT | MOD_SHIFT, 'Q'));
    // Moving hands the registration over, so only one guard ever unregisters it.
    THotKey moved = std::move(key);
    EXPECT_FALSE(key.Registered());
    EXPECT_TRUE(moved.Registered());
  }
  THotKey again;
  // The same id and key combination can be registered again only because the moved-to guard
  // released it on leaving scope.
  EXPECT_TRUE(again.Register(window.Handle(), 1, MOD_ALT | MOD_SHIFT, 'Q')) << "released by the guard";

  TComInitialization com;
  EXPECT_TRUE(com.Succeeded());
}

TEST(CommonControls, TheManifestBringsVersionSix) {
  ASSERT_TRUE(InitCommonControls());
  // The manifest redirects comctl32.dll to the side-by-side version 6.
  ACTCTX_SECTION_KEYED_DATA data{};
  data.cbSize = sizeof data;
  // Finding a redirection entry for comctl32.dll proves the program's manifest is active.
  ASSERT_TRUE(FindActCtxSectionStringA(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION, "comctl32.dll",
                                       &data));
  char path[MAX_PATH] = {};
  GetModuleFileNameA(GetModuleHandleA("comctl32.dll"), path, MAX_PATH);
  EXPECT_NE(std::string(path).find("common-controls_6595b64144ccf1df_6."), std::string::npos) << path;
}

}  // namespace
}  // namespace tarvolin::win
