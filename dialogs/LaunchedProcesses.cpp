/*
 * Keeps the register of launched processes and connects it to the affinity dialog.
 * AskProcessorAffinity prunes ended processes, fills the dialog with the current, used and
 * reserved processors and returns the user's mask. ApplyProcessorAffinity then sets that mask on
 * the process and records it in the register.
 */
#include "LaunchedProcesses.h"

#include <utility>

#include "dialogs/SetProcessorAffinity.h"
#include "tasks/SystemActions.h"

namespace tarvolin {

bool TLaunchedProcessList::Add(std::string name, std::string description, win::THandle handle,
                               std::uint32_t mask) {
  // A refused handle is not stored, so it is closed when the by-value parameter is destroyed at
  // return.
  if (name.empty() || !handle) return false;
  entries_.push_back({std::move(name), std::move(description), std::move(handle), mask});
  return true;
}

std::uint32_t TLaunchedProcessList::UsedMask() const noexcept {
  std::uint32_t mask = 0;
  for (const TLaunchedProcess& entry : entries_) mask |= entry.AffinityMask;
  return mask;
}

std::vector<TProcessUse> TLaunchedProcessList::Uses() const {
  std::vector<TProcessUse> uses;
  for (const TLaunchedProcess& entry : entries_) uses.push_back({entry.Name, entry.AffinityMask});
  return uses;
}

void TLaunchedProcessList::StoreMask(HANDLE process, std::uint32_t mask) noexcept {
  // GetProcessId gives 0 for a handle it cannot query; then only an identical handle can match.
  const DWORD id = GetProcessId(process);
  for (TLaunchedProcess& entry : entries_)
    if (entry.Handle.Get() == process || (id != 0 && GetProcessId(entry.Handle.Get()) == id)) {
      entry.AffinityMask = mask;
      return;
    }
}

void PruneLaunchedProcesses(TLaunchedProcessList& processes) {
  auto& entries = processes.entries_;
  // Counting down with i-- > 0 visits every index including 0, and an erase never shifts an entry
  // still to be visited.
  for (size_t i = entries.size(); i-- > 0;) {
    DWORD code = 0;
    // A handle that can no longer be asked counts as ended too.
    if (!GetExitCodeProcess(entries[i].Handle.Get(), &code) || code != STILL_ACTIVE)
      entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

TAffinityChoice AskProcessorAffinity(const TAffinityContext& context, bool forRunningProcess,
                                     HANDLE process) {
  TAffinityChoice choice;
  if (!context.MultiProcessor || !(context.SetAffinity || forRunningProcess)) return choice;
  TSetCPUAffinityForm form;
  if (forRunningProcess) {
    DWORD_PTR processMask = 0, systemMask = 0;
    if (GetProcessAffinity(process, processMask, systemMask))
      form.CurrentMask = static_cast<std::uint32_t>(processMask);
  }
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  form.Processors = OfferedProcessors(info.dwNumberOfProcessors);
  if (context.Processes) {
    PruneLaunchedProcesses(*context.Processes);
    form.UsedMask = context.Processes->UsedMask();
    form.Uses = context.Processes->Uses();
  }
  form.ReservedCPU = context.ReserveCPU;
  const INT_PTR result = form.ShowModal(context.Owner);
  choice.Mask = form.Mask;
  // The mask is passed back even after a cancel; the Cancelled flag tells the caller to ignore it.
  choice.Cancelled = result != IDOK;
  return choice;
}

void ApplyProcessorAffinity(const TAffinityContext& context, HANDLE process, std::uint32_t mask) {
  if (!context.MultiProcessor) return;
  DWORD_PTR processMask = 0, systemMask = 0;
  if (!GetProcessAffinity(process, processMask, systemMask)) return;
  // Only processors the system has are applied: a chosen mask of 0xF on a system mask of 0x3 sets
  // 0x3, while the register stores 0xF as chosen.
  if (!SetProcessAffinity(process, systemMask & mask)) return;
  if (context.Processes) context.Processes->StoreMask(process, mask);
}

}  // namespace tarvolin
