#pragma once
// Which music and ambience go with which scene: the menu theme and a faint sea under every
// menu, the level's own theme and the full sea in play, a sting when a level is won or lost.
// A frame system the main loop installs; it only asks for sound, so it runs the same headless.
#include <string>
#include <string_view>

#include "platform/audio/Music.h"
#include "platform/core/World.h"

namespace ts {

struct SceneSound {
    MusicTrackRef music;
    std::string ambience;  // a procedural clip's name
    float ambienceVolume = 1.0f;
};

// The sound of a scene by name; the gameplay scene's depends on the stored level number.
SceneSound soundForScene(std::string_view sceneName);

class SceneMusic : public FrameSystem {
public:
    void beforeUpdate(World& world) override;

private:
    unsigned long long seenLoads_ = ~0ull;
    unsigned long long seenFrame_ = 0;
};

}  // namespace ts
