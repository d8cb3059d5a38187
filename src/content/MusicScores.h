#pragma once
// The game's music, written as note data: a slow minor theme for the menus, a driving theme for
// the levels that grows busier and quicker as the levels rise, and the stings of a win and a
// failure.
#include "platform/audio/Music.h"

namespace ts {

MusicTrackRef menuTheme();
MusicTrackRef levelTheme(int level);  // 1..kLevelCount; others are clamped
MusicTrackRef winSting();
MusicTrackRef failSting();

}  // namespace ts
