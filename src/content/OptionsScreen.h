#pragma once
// The options screen as scene objects: a canvas over everything else, hidden until a menu's or
// the pause panel's Options button opens it.
namespace ts {

class World;
class OptionsMenu;

OptionsMenu* buildOptionsScreen(World& w);

}  // namespace ts
