// The player's lamp in a dark level: switched on from the HUD, it lights the seabed ahead of
// whichever form is in play.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "cameras/CameraSwitch.h"
#include "content/GamePlayScene.h"
#include "content/LevelData.h"
#include "content/PlayedLevel.h"
#include "content/StubScenes.h"
#include "content/Terrain.h"
#include "platform/application/Application.h"
#include "platform/audio/Audio.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Light.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Ui.h"
#include "progress/SharedValues.h"
#include "vehicle/FollowActiveForm.h"

namespace ts {
namespace {

constexpr int kDarkLevel = 10;

// Adds the probe for the lamp's beam to a level played from its start. The base constructor has
// already cleared the settings, loaded the scene and run one frame by the time the test body
// begins.
struct DarkLevel : test::PlayedLevel {
    DarkLevel() : PlayedLevel(kDarkLevel) {}
    // Where the lamp's axis meets the seabed (nullopt: it never does within its reach).
    std::optional<Vec3> litGround(const Light& lamp) const {
        // Walks the beam in steps of 0.1 and returns the first sample at or under the seabed, so
        // the point lies up to one step past the true crossing. The terrain must hold a value
        // here.
        const Vec3 from = lamp.transform().position(), dir = lamp.transform().forward();
        for (float d = 0.0f; d < lamp.range; d += 0.1f) {
            const Vec3 p = from + dir * d;
            if (p.y <= terrain->terrainHeight(p.x, p.z)) return p;
        }
        return std::nullopt;
    }
};

TEST(PlayerLightTest, TheLampLightsTheSeabedAheadOfTheRobotAndOfTheCar) {
    DarkLevel play;
    // A level that fails to load only records a failure in the constructor and leaves the terrain
    // empty, and litGround would then dereference nothing.
    ASSERT_TRUE(play.terrain);
    play.seconds(CameraSwitch::kIntroductionSeconds + 0.5);
    ASSERT_TRUE(play.press("HUD/GameControls/Light"));
    struct Form {
        const char* name;
        const char* transformButton;  // pressed to reach the next form
    };
    // The order matters: the robot's own button leads to the car, and the null button ends the
    // chain.
    const Form forms[] = {{"Robot", "HUD/RoboControls/Transform"}, {"car", nullptr}};
    for (const Form& f : forms) {
        SCOPED_TRACE(f.name);
        GameObject* van = play.w.findWithTag("PlayerVan");
        ASSERT_TRUE(van);
        const auto* follow = van->child(0)->getComponent<FollowActiveForm>();
        ASSERT_TRUE(follow);
        // A change of form takes its time, and the form settles on the seabed.
        play.seconds(1.0);
        // Polls for up to 20 times 0.5 s, ten seconds in all. The car is recognised only as a form
        // not named "Robot".
        for (int wait = 0; wait < 20 && !(follow->activeForm() && (follow->activeForm()->name() == "Robot") ==
                                                                      (std::string(f.name) == "Robot"));
             ++wait)
            play.seconds(0.5);
        play.seconds(1.0);
        const Light* lamp = van->child(0)->getComponent<Light>();
        ASSERT_TRUE(lamp && lamp->shining()) << "the Light button left the lamp dark";
        ASSERT_TRUE(follow->activeForm());
        EXPECT_EQ(follow->activeForm()->name() == "Robot", std::string(f.name) == "Robot");
        const auto lit = play.litGround(*lamp);
        ASSERT_TRUE(lit) << "the beam passes over the seabed without touching it";
        const Vec3 along = *lit - lamp->transform().position();
        const Vec3 facing = follow->activeForm()->transform().forward();
        // Both vectors are flattened first, so the lamp's height above the seabed adds nothing. A
        // spot 5 ahead and 2 below counts as 5, and one behind the form comes out negative.
        const float ahead =
            glm::dot(Vec3(along.x, 0.0f, along.z), glm::normalize(Vec3(facing.x, 0.0f, facing.z)));
        EXPECT_GT(ahead, 3.0f) << "lights only the form's own feet";
        EXPECT_LT(glm::length(along), lamp->range * 0.7f) << "too far to be seen by its light";
        if (f.transformButton) {
            ASSERT_TRUE(play.press(f.transformButton));
        }
    }
}

}  // namespace
}  // namespace ts
