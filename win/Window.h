// The base of every window the program creates or subclasses. The object is
// bound to its window at WM_NCCREATE (or when it subclasses a control) and
// unbound at WM_NCDESTROY; every message goes to the virtual HandleMessage,
// whose default calls the hooks below and then the default procedure. The
// window procedures are noexcept: an exception from a handler ends there.
#pragma once

#include <windows.h>

#include "win/WindowView.h"

namespace tarvolin::win {

struct TCreateParams {
  const char* ClassName = nullptr;
  const char* Title = "";
  DWORD Style = WS_OVERLAPPEDWINDOW;
  DWORD ExStyle = 0;
  int X = CW_USEDEFAULT, Y = CW_USEDEFAULT, Width = CW_USEDEFAULT, Height = CW_USEDEFAULT;
  HWND Parent = nullptr;
  int Id = 0;  // a child's control id
};

// Hands a control's notification (WM_COMMAND, WM_NOTIFY, WM_DRAWITEM,
// WM_MEASUREITEM) back to the control as WM_REFLECT + message. True when the
// control dealt with it, with the answer for the parent to give.
bool ReflectToControl(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) noexcept;

// Called inside a catch block at a window or thread entry: the exception
// ends there, its text goes to the debugger.
void ReportCurrentException(const char* where) noexcept;

class TWindow {
 public:
  TWindow() = default;
  // Destroys a window that is still alive.
  virtual ~TWindow();
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  HWND Handle() const noexcept { return handle_; }
  TWindowView View() const noexcept { return TWindowView(handle_); }

  // Registers a window class whose windows are TWindow objects. Registering
  // a name twice is harmless.
  static bool RegisterClass(const char* name, HBRUSH background = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1),
                            UINT style = CS_DBLCLKS, HICON icon = nullptr);
  // Registers `name` as a copy of the system class `base` (a list box, a
  // combo box) whose windows are TWindow objects; returns the base class's
  // procedure, which the object's SetBaseProcedure takes; null on failure.
  static WNDPROC RegisterSuperclass(const char* base, const char* name);

  // Creates the window of a class registered above; false when it failed.
  // Windows of these classes are always made here (not from a dialog
  // template), so that the object is there from WM_NCCREATE on.
  bool Create(const TCreateParams& params);
  // Takes over a control made elsewhere (a dialog's item, a combo box's
  // edit part); the control's own procedure stays the default.
  bool Subclass(HWND control);
  // Destroys the window; a subclassed control is only let go, as it
  // belongs to someone else. Derived classes whose OnDestroy matters call
  // it from their own destructor (the base's runs too late for their hooks).
  void Destroy() noexcept;

 protected:
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // What the window's class does with a message: the control's own
  // procedure for superclassed and subclassed controls, else DefWindowProc.
  LRESULT DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam);
  void SetBaseProcedure(WNDPROC procedure) noexcept { base_ = procedure; }

  // Hooks, called by the default HandleMessage. A hook that returns false
  // leaves the message to the default procedure.
  virtual bool OnCreate(const CREATESTRUCTA&) { return true; }  // false: creation fails
  // WM_PAINT (inside BeginPaint and EndPaint) and WM_PRINTCLIENT, which
  // controls that show their parent through send.
  virtual bool OnPaint(HDC, const RECT& /*update*/) { return false; }
  virtual void OnSize(UINT /*kind*/, int /*width*/, int /*height*/) {}
  virtual bool OnCommand(int /*id*/, int /*code*/, HWND /*control*/) { return false; }
  virtual void OnDestroy() {}
  // After WM_NCDESTROY, when the object no longer has a window: a window
  // that owns itself may delete itself here.
  virtual void OnFinalMessage() {}

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
  static LRESULT CALLBACK SubclassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                            UINT_PTR id, DWORD_PTR self) noexcept;
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam) noexcept;

  HWND handle_ = nullptr;
  WNDPROC base_ = nullptr;
  bool subclassed_ = false;
};

}  // namespace tarvolin::win
