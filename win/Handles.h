// Owning aliases of the one handle template for the Windows handle kinds the
// program keeps. Each kind's traits know its invalid value and release call.
#pragma once

#include <windows.h>

#include <commctrl.h>
#include <shtypes.h>

#include "core/UniqueHandle.h"

namespace tarvolin::win {

// Null is the invalid value here, so handles that report failure as INVALID_HANDLE_VALUE need
// their own traits, as the find handle has.
struct TKernelHandleTraits {  // CreateMutex, CreateEvent, threads, processes
  using Type = HANDLE;
  static Type Invalid() noexcept { return nullptr; }
  static void Close(Type h) noexcept { CloseHandle(h); }
};

struct TIconTraits {
  using Type = HICON;
  static Type Invalid() noexcept { return nullptr; }
  // DestroyIcon is for icons the program created; shared icons loaded with LR_SHARED are not
  // destroyed this way.
  static void Close(Type h) noexcept { DestroyIcon(h); }
};

struct TMenuTraits {
  using Type = HMENU;
  static Type Invalid() noexcept { return nullptr; }
  // DestroyMenu also frees the menu's submenus.
  static void Close(Type h) noexcept { DestroyMenu(h); }
};

struct TRegKeyTraits {
  using Type = HKEY;
  static Type Invalid() noexcept { return nullptr; }
  static void Close(Type h) noexcept { RegCloseKey(h); }
};

// The shell allocates these lists with the COM task allocator, so CoTaskMemFree is the matching
// release.
struct TItemIdListTraits {  // shell item id lists the shell allocated
  using Type = LPITEMIDLIST;
  static Type Invalid() noexcept { return nullptr; }
  static void Close(Type h) noexcept { CoTaskMemFree(h); }
};

// One template serves every GDI object type, since DeleteObject takes them all; an object still
// selected into a DC cannot be deleted, which is why TSelection puts the old one back first.
template <typename GdiObject>
struct TGdiTraits {
  using Type = GdiObject;
  static Type Invalid() noexcept { return nullptr; }
  static void Close(Type h) noexcept { DeleteObject(h); }
};

// FindFirstFile reports failure as INVALID_HANDLE_VALUE rather than null, and its handle is closed
// with FindClose, not CloseHandle.
struct TFindTraits {  // FindFirstFile
  using Type = HANDLE;
  static Type Invalid() noexcept { return INVALID_HANDLE_VALUE; }
  static void Close(Type h) noexcept { FindClose(h); }
};

struct TModuleTraits {  // LoadLibrary
  using Type = HMODULE;
  static Type Invalid() noexcept { return nullptr; }
  // FreeLibrary drops one reference; function pointers taken from the module stop being usable
  // once the count reaches zero.
  static void Close(Type h) noexcept { FreeLibrary(h); }
};

using THandle = TUniqueHandle<TKernelHandleTraits>;
using TFindHandle = TUniqueHandle<TFindTraits>;
using TModule = TUniqueHandle<TModuleTraits>;
using TIcon = TUniqueHandle<TIconTraits>;
using TMenu = TUniqueHandle<TMenuTraits>;
using TRegKey = TUniqueHandle<TRegKeyTraits>;
using TItemIdList = TUniqueHandle<TItemIdListTraits>;
using TBrush = TUniqueHandle<TGdiTraits<HBRUSH>>;
using TFont = TUniqueHandle<TGdiTraits<HFONT>>;
using TBitmap = TUniqueHandle<TGdiTraits<HBITMAP>>;
using TPen = TUniqueHandle<TGdiTraits<HPEN>>;
using TRegion = TUniqueHandle<TGdiTraits<HRGN>>;

// DeleteDC is for DCs the program created; DCs from GetDC go back through ReleaseDC in TWindowDC.
struct TMemoryDCTraits {  // CreateCompatibleDC
  using Type = HDC;
  static Type Invalid() noexcept { return nullptr; }
  static void Close(Type h) noexcept { DeleteDC(h); }
};

using TMemoryDC = TUniqueHandle<TMemoryDCTraits>;

struct TImageListTraits {
  using Type = HIMAGELIST;
  static Type Invalid() noexcept { return nullptr; }
  // ImageList_Destroy also frees the images the list holds.
  static void Close(Type h) noexcept { ImageList_Destroy(h); }
};

using TImageList = TUniqueHandle<TImageListTraits>;

}  // namespace tarvolin::win
