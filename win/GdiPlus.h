// GDI+ for the whole process: started on first use, left running until the
// process ends (shutting it down while another thread draws would break it).
#pragma once

namespace tarvolin::win {

// False when GDI+ could not start; every later call answers the same.
bool StartGdiPlus() noexcept;

}  // namespace tarvolin::win
