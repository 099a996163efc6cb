// The firing step the main window's timer takes every few seconds: each
// enabled schedule whose next run is the current minute performs its action
// once in that minute and records how it went.
#pragma once

#include <string>

#include "ScheduleList.h"
#include "ScheduleTime.h"

namespace tarvolin {

// What firing can do; the program's implementation carries out the system
// actions and opens windows, tests record the calls. Each reports success.
class TScheduleActions {
 public:
  virtual ~TScheduleActions() = default;
  // Sounds the notification and opens a message window without waiting.
  virtual void ShowMessage(const std::string& message) = 0;
  virtual bool LockComputer() = 0;
  virtual bool Restart() = 0;
  virtual bool ShutDown() = 0;
  virtual bool StandByComputer() = 0;
  virtual bool StandByMonitor() = 0;
  virtual bool RunTask(const std::string& command) = 0;
  virtual void OpenApplet(const std::string& applet) = 0;
  virtual bool Launch(const std::string& fileName, const std::string& parameters) = 0;
};

// True when anything fired (a record changed).
bool RunDueSchedules(TScheduleList& list, TMinute current, TScheduleActions& actions);

}  // namespace tarvolin
