// The text form of a task's command: an action number, alone or followed by
// "(PROGRAM;PARAMETERS)". Parsing is pure so that every caller (the results
// list, the scheduler, the indexer) reads a command the same way.
#pragma once

#include <string>
#include <string_view>

namespace tarvolin {

struct TTaskCommand {
  int Action = -1;         // -1 when the number is not an integer
  std::string Program;     // empty when there is no argument
  std::string Parameters;  // the text after the first ";" of the argument
};

// Parses without judging: an unknown action number is left to the caller.
TTaskCommand ParseTaskCommand(std::string_view command);

// The whole text as a decimal integer with an optional sign; leading blanks
// are allowed, anything else (trailing blanks too) gives -1, as does a value
// outside the int range.
int TaskIntegerValue(std::string_view text) noexcept;

}  // namespace tarvolin
