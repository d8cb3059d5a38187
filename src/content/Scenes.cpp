#include "content/Scenes.h"

#include "content/TestScene.h"
#include "platform/core/World.h"

namespace ts {

void registerScenes(World& world) {
    registerTestScene(world);
}

std::string defaultStartScene(const World& world) {
    return world.hasScene("Game_Play") ? "Game_Play" : kTestSceneName;
}

}  // namespace ts
