/*
 * Turns command text into a TTaskCommand. The number before any parenthesis becomes the action,
 * and the argument is split at its first semicolon into program and parameters. For example,
 * 1(taskmgr.exe;) gives action 1, program taskmgr.exe and empty parameters.
 */
#include "tasks/TaskCommand.h"

#include <climits>
#include <cstdint>

#include "core/AnsiText.h"

namespace tarvolin {

namespace {

bool IsBlank(char c) noexcept {
  // Every control character and the space count as blank.
  return static_cast<unsigned char>(c) <= ' ';
}

}  // namespace

int TaskIntegerValue(std::string_view text) noexcept {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return -1;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
    // The bound is INT_MAX + 1 so that -2147483648 still parses; +2147483648 passes here and then
    // fails the range check after the sign.
    if (value > static_cast<int64_t>(INT_MAX) + 1) return -1;
  }
  if (negative) value = -value;
  if (value > INT_MAX || value < INT_MIN) return -1;
  return static_cast<int>(value);
}

TTaskCommand ParseTaskCommand(std::string_view command) {
  TTaskCommand result;
  size_t open = command.find('(');
  if (open == std::string_view::npos) {
    result.Action = TaskIntegerValue(TrimBlanks(command));
    return result;
  }
  result.Action = TaskIntegerValue(TrimBlanks(command.substr(0, open)));
  // Only the one closing parenthesis is cut, and what it leaves is not
  // trimmed again: "5( 3 )" keeps "3 ", which is then no number.
  std::string_view rest = TrimBlanks(command.substr(open + 1));
  if (!rest.empty() && rest.back() == ')') rest.remove_suffix(1);
  size_t semicolon = rest.find(';');
  if (semicolon == std::string_view::npos) {
    result.Program = rest;
  } else {
    result.Program = TrimBlanks(rest.substr(0, semicolon));
    result.Parameters = TrimBlanks(rest.substr(semicolon + 1));
  }
  return result;
}

}  // namespace tarvolin
