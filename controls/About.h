// The About box: the product's name, picture and version, the Windows
// version and the physical memory of the machine. It fades out on OK.
#pragma once

#include <string>

#include "win/Dialog.h"
#include "win/Handles.h"

namespace tarvolin {

inline constexpr const char* ProductAddress = "https://tarvolin.org/";

class TAboutForm : public win::TDialog {
 public:
  TAboutForm();

  std::string Version = "Version 1.6";  // in: set by the main window
  // Out: the window's opacity when it closed, 0 to 255; lower than 255 after
  // the fade.
  int ClosingAlpha = 255;

 protected:
  bool OnInit() override;
  bool OnOK() override;
  bool OnCommand(int id, int code, HWND control) override;
  INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OKButtonClick();
  void URLLabelClick();
  void DrawPicture(const DRAWITEMSTRUCT& item) const;

  win::TBitmap picture_;
  win::TFont boldFont_;
  win::TFont linkFont_;
};

// The description of the running Windows and its physical memory, as the
// About box shows them.
std::string RunningWindowsDescription();
std::string PhysicalMemoryText();

}  // namespace tarvolin
