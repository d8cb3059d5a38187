/*
 * Gathers the scene registrations into one call and picks the scene to open first. Call
 * registerScenes before defaultStartScene, which looks only at what the world already has and
 * otherwise names the test scene.
 */
#include "content/Scenes.h"

#include "content/FrontendScenes.h"
#include "content/GalleryScene.h"
#include "content/GamePlayScene.h"
#include "content/GarageScene.h"
#include "content/StubScenes.h"
#include "content/TestScene.h"
#include "platform/core/World.h"

namespace ts {

void registerScenes(World& world) {
    registerTestScene(world);
    registerGamePlayScene(world);
    registerGarageScene(world);
    registerFrontendScenes(world);
    registerGalleryScene(world);
    // Last: fills in only the scenes nothing else registered.
    registerStubScenes(world);
}

std::string defaultStartScene(const World& world) {
    return world.hasScene(kConsentSceneName) ? kConsentSceneName : kTestSceneName;
}

}  // namespace ts
