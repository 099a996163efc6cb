// The built-in tasks: the table the indexer loads (tasks/TaskTable.h) and
// RunTask, which carries out a task's command.
#pragma once

#include <string>

#include "tasks/TaskTable.h"

namespace tarvolin {

// Parses the command and performs its action. False when the command names
// no action, lacks the program or folder the action needs, or the action
// failed; actions that cannot tell report true once carried out.
bool RunTask(const std::string& command) noexcept;

}  // namespace tarvolin
