#pragma once
// Work done ahead on a thread of its own while the window opens (the fonts, the saves) is needed
// only once the window is there; on a machine with two processors it would otherwise take its
// share from the game's thread and from the display server answering it.
namespace ts {

// Lowers the calling thread's priority (only that thread's): it then runs on what the game's
// thread and the display server leave. Where the system has no such setting, nothing changes.
void lowerThisThreadsPriority();

}  // namespace ts
