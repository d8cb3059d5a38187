#include "content/SceneMusic.h"

#include "content/GamePlayScene.h"
#include "content/MusicScores.h"
#include "platform/settings/Settings.h"
#include "progress/ProgressKeys.h"

namespace ts {

SceneSound soundForScene(std::string_view sceneName) {
    if (sceneName == kGamePlaySceneName) return {levelTheme(Settings::getInt(kLevelNo)), "ambience", 0.8f};
    return {menuTheme(), "ambience", 0.3f};
}

void SceneMusic::beforeUpdate(World& world) {
    if (world.sceneLoadCount() != seenLoads_) {
        seenLoads_ = world.sceneLoadCount();
        SceneSound s = soundForScene(world.activeSceneName());
        Music::play(s.music);
        Music::setAmbience(s.ambience, s.ambienceVolume);
    }
    // The game's own win and fail sounds mark the end of a level; the music answers them.
    const auto& plays = Audio::plays();
    // Reads from the newest play back to the first one older than the last check, so when several
    // have come, the latest win or fail decides the sting.
    for (auto it = plays.rbegin(); it != plays.rend() && it->frame >= seenFrame_; ++it) {
        if (it->clip == "win") {
            Music::play(winSting(), 0.3f);
            break;
        }
        if (it->clip == "fail") {
            Music::play(failSting(), 0.3f);
            break;
        }
    }
    seenFrame_ = world.frameCount();
}

}  // namespace ts
