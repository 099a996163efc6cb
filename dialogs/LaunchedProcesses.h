// The register of the processes the program launched, in launch order, and
// the two operations the launcher calls around a launch: asking for a
// processor affinity and applying it. Everything here does nothing when the
// machine does not support affinity.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/AffinityMasks.h"
#include "win/Handles.h"

namespace tarvolin {

struct TLaunchedProcess {
  std::string Name;
  std::string Description;
  win::THandle Handle;  // kept open while the process is listed
  std::uint32_t AffinityMask = 0;
};

class TLaunchedProcessList {
 public:
  // Takes the handle. An entry without a name or without a process is
  // refused and its handle closed: the process window could not show it.
  bool Add(std::string name, std::string description, win::THandle handle, std::uint32_t mask);
  const std::vector<TLaunchedProcess>& Entries() const noexcept { return entries_; }
  // The processors any listed process may run on.
  std::uint32_t UsedMask() const noexcept;
  std::vector<TProcessUse> Uses() const;
  // Stores the mask in the entry of that process (matched by its id, so
  // that another handle of the same process finds it too).
  void StoreMask(HANDLE process, std::uint32_t mask) noexcept;

 private:
  friend void PruneLaunchedProcesses(TLaunchedProcessList& processes);
  std::vector<TLaunchedProcess> entries_;
};

// Drops the entries of processes that have ended, closing their handles.
void PruneLaunchedProcesses(TLaunchedProcessList& processes);

// What the launcher knows when it asks.
struct TAffinityContext {
  bool MultiProcessor = false;  // more than one processor, NT family
  bool SetAffinity = false;     // ask before each launch
  int ReserveCPU = -1;          // processor kept for the system, -1: none
  TLaunchedProcessList* Processes = nullptr;
  HWND Owner = nullptr;
};

struct TAffinityChoice {
  std::uint32_t Mask = 0;
  bool Cancelled = false;
};

// Shows the affinity dialog when affinity is supported and either the
// settings ask for it or a running process's affinity is being changed;
// otherwise the answer is (0, not cancelled).
TAffinityChoice AskProcessorAffinity(const TAffinityContext& context, bool forRunningProcess, HANDLE process);

// Restricts the process to the chosen processors the system has, and
// remembers the mask in the register. Failures are silent.
void ApplyProcessorAffinity(const TAffinityContext& context, HANDLE process, std::uint32_t mask);

}  // namespace tarvolin
