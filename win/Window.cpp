/*
 * Binds C++ objects to windows in two ways: windows made by Create receive the object through
 * CREATESTRUCT at WM_NCCREATE and keep it in GWLP_USERDATA, while Subclass hooks an existing
 * control through the comctl32 subclass chain with the object as reference data. Both procedures
 * lead into Dispatch, which runs the virtual HandleMessage inside a catch-all and, at
 * WM_NCDESTROY, unbinds the object before OnFinalMessage. HandleMessage first offers control
 * notifications back to the sending control, then calls the hooks, then DefaultHandler.
 */
#include "win/Window.h"

#include <commctrl.h>

#include <exception>

#include "win/Guards.h"
#include "win/Messages.h"

namespace tarvolin::win {

namespace {

// The control a notification came from, or null.
HWND NotifyingControl(HWND parent, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  switch (message) {
    // Commands from menus and accelerators carry a null lParam, so they yield no control.
    case WM_COMMAND: return reinterpret_cast<HWND>(lParam);
    case WM_NOTIFY: return reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
    // A wParam of 0 marks a menu item, which has no control.
    case WM_DRAWITEM: return wParam ? reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem : nullptr;
    // WM_MEASUREITEM carries no window handle, so the control is looked up by its id under the
    // parent.
    case WM_MEASUREITEM: return wParam ? GetDlgItem(parent, static_cast<int>(wParam)) : nullptr;
  }
  return nullptr;
}

}  // namespace

void ReportCurrentException(const char* where) noexcept {
  try {
    // Rethrowing the exception being handled is how its type is inspected; with no current
    // exception this would call std::terminate.
    throw;
  } catch (const std::exception& e) {
    OutputDebugStringA(e.what());
  } catch (...) {
    OutputDebugStringA(where);
  }
}

std::string TWindowView::Text() const {
  int length = GetWindowTextLengthA(handle_);
  if (length <= 0) return {};
  // GetWindowTextLength can overstate the length, so the buffer has room for the terminator and is
  // cut to what GetWindowText copied.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  int copied = GetWindowTextA(handle_, text.data(), length + 1);
  text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
  return text;
}

RECT TWindowView::ClientRect() const noexcept {
  RECT rect{};
  GetClientRect(handle_, &rect);
  return rect;
}

RECT TWindowView::Bounds() const noexcept {
  RECT rect{};
  GetWindowRect(handle_, &rect);
  // A child is placed in its parent's client coordinates, so both corners are mapped from screen
  // ones; other windows keep screen coordinates.
  if (HWND parent = GetParent(handle_); parent && (Style() & WS_CHILD))
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

bool ReflectToControl(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) noexcept {
  HWND control = NotifyingControl(parent, message, wParam, lParam);
  // A window that notifies itself is not reflected, so it never sends the reflection to itself.
  if (!control || control == parent) return false;
  LRESULT answer = SendMessageA(control, WM_REFLECT + message, wParam, lParam);
  if (!answer) return false;
  // What the parent answers: TRUE for the owner-draw messages, the control's own answer for
  // WM_NOTIFY, and 0 for a handled WM_COMMAND.
  result = message == WM_DRAWITEM || message == WM_MEASUREITEM ? TRUE : (message == WM_NOTIFY ? answer : 0);
  return true;
}

TWindow::~TWindow() {
  Destroy();
}

void TWindow::Destroy() noexcept {
  if (!handle_) return;
  if (subclassed_) {
    // A control owned by someone else lives on without us.
    RemoveWindowSubclass(handle_, SubclassProcedure, reinterpret_cast<UINT_PTR>(this));
    // With handle_ cleared, the object can Create or Subclass again.
    subclassed_ = false;
    handle_ = nullptr;
    return;
  }
  DestroyWindow(handle_);  // WM_NCDESTROY clears handle_
  handle_ = nullptr;
}

bool TWindow::RegisterClass(const char* name, HBRUSH background, UINT style, HICON icon) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = style;
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hIcon = icon;
  windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  windowClass.hbrBackground = background;
  windowClass.lpszClassName = name;
  return RegisterClassExA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

WNDPROC TWindow::RegisterSuperclass(const char* base, const char* name) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  if (!GetClassInfoExA(nullptr, base, &windowClass)) return nullptr;
  WNDPROC baseProcedure = windowClass.lpfnWndProc;
  // Only the procedure, instance and name change; the base class's style, cursor, brush and extra
  // bytes are kept.
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = name;
  // If the name already exists, the base procedure is still returned, so later objects of the same
  // superclass get it too.
  if (!RegisterClassExA(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return nullptr;
  return baseProcedure;
}

bool TWindow::Create(const TCreateParams& p) {
  if (handle_) return false;
  // For a child the menu argument carries its control id; a top-level window gets no menu here.
  HMENU menu = (p.Style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(p.Id)) : nullptr;
  HWND created = CreateWindowExA(p.ExStyle, p.ClassName, p.Title, p.Style, p.X, p.Y, p.Width, p.Height,
                                 p.Parent, menu, GetModuleHandleA(nullptr), this);
  // handle_ is set by Procedure at WM_NCCREATE; if the class does not route to Procedure it stays
  // null and this reports failure.
  return created != nullptr && handle_ == created;
}

bool TWindow::Subclass(HWND control) {
  if (handle_ || !control) return false;
  // The object serves as both subclass id and reference data, so several objects can subclass one
  // control and each callback finds its own.
  if (!SetWindowSubclass(control, SubclassProcedure, reinterpret_cast<UINT_PTR>(this),
                         reinterpret_cast<DWORD_PTR>(this)))
    return false;
  handle_ = control;
  subclassed_ = true;
  return true;
}

LRESULT TWindow::DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam) {
  // Subclassed controls continue down the subclass chain; superclassed ones call the base
  // procedure kept by SetBaseProcedure.
  if (subclassed_) return DefSubclassProc(handle_, message, wParam, lParam);
  if (base_) return CallWindowProcA(base_, handle_, message, wParam, lParam);
  return DefWindowProcA(handle_, message, wParam, lParam);
}

LRESULT TWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // Reflection comes first, so a control that handles its own notification takes it before
  // OnCommand and DefaultHandler.
  if (LRESULT result = 0; ReflectToControl(handle_, message, wParam, lParam, result)) return result;
  switch (message) {
    case WM_CREATE:
      // Answering -1 to WM_CREATE makes CreateWindowEx fail and destroy the window.
      if (!OnCreate(*reinterpret_cast<const CREATESTRUCTA*>(lParam))) return -1;
      break;
    case WM_PAINT: {
      if (subclassed_ || base_) break;  // controls paint themselves
      TPaint paint(handle_);
      OnPaint(paint.DC(), paint.Area());
      return 0;
    }
    case WM_PRINTCLIENT: {
      if (subclassed_ || base_) break;
      RECT client{};
      GetClientRect(handle_, &client);
      // WM_PRINTCLIENT brings the DC in wParam and no update area, so the whole client rectangle
      // is passed; false falls to DefaultHandler.
      if (OnPaint(reinterpret_cast<HDC>(wParam), client)) return 0;
      break;
    }
    case WM_SIZE: OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); break;
    case WM_COMMAND:
      if (OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam))) return 0;
      break;
    case WM_DESTROY: OnDestroy(); break;
  }
  return DefaultHandler(message, wParam, lParam);
}

LRESULT TWindow::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  LRESULT result = 0;
  try {
    result = HandleMessage(message, wParam, lParam);
  } catch (...) {
    ReportCurrentException("unknown exception in a window procedure");
    // These answers abort creation for WM_NCCREATE and WM_CREATE; any other message gets 0.
    result = message == WM_NCCREATE ? FALSE : message == WM_CREATE ? -1 : 0;
  }
  // Unbinding comes after the handler so the last messages still reach the object, and before
  // OnFinalMessage so an object that deletes itself leaves no pointer in the window or the
  // subclass chain.
  if (message == WM_NCDESTROY) {
    if (subclassed_)
      RemoveWindowSubclass(handle_, SubclassProcedure, reinterpret_cast<UINT_PTR>(this));
    else
      SetWindowLongPtrA(handle_, GWLP_USERDATA, 0);
    handle_ = nullptr;
    subclassed_ = false;
    try {
      OnFinalMessage();
    } catch (...) {
      ReportCurrentException("unknown exception in a window procedure");
    }
  }
  return result;
}

LRESULT CALLBACK TWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  auto* self = reinterpret_cast<TWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (!self && message == WM_NCCREATE) {
    // lpCreateParams is the object that Create passed as its last argument.
    self = static_cast<TWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    if (self) {
      self->handle_ = window;
      SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
  }
  // Messages that arrive before WM_NCCREATE find no object and go straight to DefWindowProc.
  if (!self) return DefWindowProcA(window, message, wParam, lParam);
  return self->Dispatch(message, wParam, lParam);
}

LRESULT CALLBACK TWindow::SubclassProcedure(HWND, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                            DWORD_PTR self) noexcept {
  // The reference data is the object that Subclass registered, so the window and id arguments are
  // not needed.
  return reinterpret_cast<TWindow*>(self)->Dispatch(message, wParam, lParam);
}

}  // namespace tarvolin::win
