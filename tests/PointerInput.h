// Real pointer input: the move a mouse makes, through SendInput, so that
// windows see it as they see the user's.
#pragma once

namespace tarvolin::test {

// Moves the pointer to a screen position.
void SendPointerMove(int x, int y);

}  // namespace tarvolin::test
