/*
 * Tests how TWindow ties an object to its window. TProbeWindow logs every message it is given and
 * then forwards it to the base handler, so each test can see which messages reached the object and
 * when. The object is bound from WM_NCCREATE to WM_NCDESTROY, an exception thrown in a handler
 * stays in the procedure, and the destructor destroys the window. A superclassed list box and a
 * subclassed edit still behave as their controls do.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "win/Window.h"

namespace tarvolin::win {
namespace {

constexpr const char* ClassName = "TarvolinWindowTest";

class TProbeWindow : public TWindow {
 public:
  std::vector<UINT> seen;
  HWND handleAtCreate = nullptr;
  bool throwOnCommand = false;
  bool finished = false;
  int commands = 0;

  bool Make() {
    RegisterClass(ClassName);
    TCreateParams params;
    params.ClassName = ClassName;
    params.Style = WS_OVERLAPPEDWINDOW;
    return Create(params);
  }
  // Without this the window would outlive the object whose pointer it holds; the destructor test
  // depends on it.
  ~TProbeWindow() override { Destroy(); }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    seen.push_back(message);
    // Forwarding lets the base dispatch to OnCreate, OnCommand and OnFinalMessage and clean up.
    return TWindow::HandleMessage(message, wParam, lParam);
  }
  bool OnCreate(const CREATESTRUCTA&) override {
    // The handle is already set when OnCreate runs, so handlers may use it from the first hook.
    handleAtCreate = Handle();
    return true;
  }
  bool OnCommand(int id, int, HWND) override {
    if (throwOnCommand) throw std::runtime_error("handler failed");
    commands += id;
    return true;
  }
  void OnFinalMessage() override { finished = true; }
};

TEST(Window, BindsAtNcCreateAndLetsGoAtNcDestroy) {
  TProbeWindow window;
  ASSERT_TRUE(window.Make());
  ASSERT_FALSE(window.seen.empty());
  EXPECT_EQ(window.seen.front(), UINT(WM_NCCREATE)) << "messages before WM_NCCREATE have no object yet";
  EXPECT_EQ(window.handleAtCreate, window.Handle());
  HWND handle = window.Handle();
  // The command id is the low word of wParam, so the 7 is added to commands.
  EXPECT_EQ(SendMessageA(handle, WM_COMMAND, 7, 0), 0);
  EXPECT_EQ(window.commands, 7);

  DestroyWindow(handle);
  EXPECT_EQ(window.seen.back(), UINT(WM_NCDESTROY));
  EXPECT_TRUE(window.finished);
  EXPECT_EQ(window.Handle(), nullptr);
  // The object pointer kept in GWLP_USERDATA is cleared when the window goes.
  EXPECT_EQ(GetWindowLongPtrA(handle, GWLP_USERDATA), 0);
}

TEST(Window, AnExceptionEndsInTheProcedure) {
  TProbeWindow window;
  ASSERT_TRUE(window.Make());
  window.throwOnCommand = true;
  // The exception ends inside the window procedure, the send returns 0 and the window lives on.
  EXPECT_EQ(SendMessageA(window.Handle(), WM_COMMAND, 1, 0), 0);
  EXPECT_TRUE(IsWindow(window.Handle()));
}

TEST(Window, TheDestructorDestroysTheWindow) {
  HWND handle = nullptr;
  {
    TProbeWindow window;
    ASSERT_TRUE(window.Make());
    handle = window.Handle();
  }
  EXPECT_FALSE(IsWindow(handle));
}

// A list box with a class of its own that still behaves as a list box.
class TCountingListbox : public TWindow {
 public:
  int added = 0;
  bool Make(HWND parent) {
    // The returned procedure is the LISTBOX class's own; setting it as the base sends every
    // message the object passes on to the real list box code.
    WNDPROC base = RegisterSuperclass("LISTBOX", "TarvolinTestListbox");
    if (!base) return false;
    SetBaseProcedure(base);
    TCreateParams params;
    params.ClassName = "TarvolinTestListbox";
    params.Style = WS_CHILD | LBS_HASSTRINGS;
    params.Parent = parent;
    params.Id = 5;
    return Create(params);
  }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Counts and then forwards, so the strings are still added, as the LB_GETCOUNT check below
    // confirms.
    if (message == LB_ADDSTRING) ++added;
    return TWindow::HandleMessage(message, wParam, lParam);
  }
};

TEST(Window, SuperclassAndSubclassKeepTheControlsBehaviour) {
  TProbeWindow parent;
  ASSERT_TRUE(parent.Make());
  TCountingListbox list;
  ASSERT_TRUE(list.Make(parent.Handle()));
  list.View().Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
  list.View().Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("two"));
  EXPECT_EQ(list.added, 2);
  EXPECT_EQ(list.View().Send(LB_GETCOUNT), 2);
  // The Id from the create parameters becomes the child's control id.
  EXPECT_EQ(list.View().Id(), 5);

  // Subclassing an edit made elsewhere: its text still works, and the
  // object sees the messages.
  HWND edit =
      CreateWindowExA(0, "EDIT", "abc", WS_CHILD, 0, 0, 50, 20, parent.Handle(), nullptr, nullptr, nullptr);
  TProbeWindow probe;
  // Subclass hooks a window created elsewhere, so the probe sees the edit's messages, among them
  // WM_GETTEXT.
  ASSERT_TRUE(probe.Subclass(edit));
  EXPECT_EQ(TWindowView(edit).Text(), "abc");
  EXPECT_NE(std::find(probe.seen.begin(), probe.seen.end(), UINT(WM_GETTEXT)), probe.seen.end());
  probe.Destroy();  // lets the control go without destroying it
  EXPECT_TRUE(IsWindow(edit));
  // After unhooking, the edit answers with its own procedure again.
  EXPECT_EQ(TWindowView(edit).Text(), "abc");
}

}  // namespace
}  // namespace tarvolin::win
