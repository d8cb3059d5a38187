#pragma once
#include "platform/animation/Animation.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/minimap/MinimapController.h"

namespace ts {

class VehicleCamera;

// Turns the player's car into the robot and back through the animated transformation model,
// when its HUD buttons are pressed: hides the old form and its controls, frames the model with
// the vehicle camera on "MainCamera", and after the animation puts the new form in the model's
// place, shows its controls and points the minimap and the camera at it. While the model stands
// in, neither form's controls show, even when the pause panel's resume brings the HUD's controls
// back in the middle of a change.
class CarTransformation : public Behaviour {
    TS_COMPONENT(CarTransformation)
public:
    static constexpr double kToRobotSeconds = 6.0;
    static constexpr double kToCarSeconds = 5.0;
    static constexpr float kModelRaise = 0.5f;

    Ref<GameObject> camRef;
    Ref<Animator> playerAnim;
    Ref<GameObject> carTransformation;
    Ref<GameObject> mc;
    Ref<GameObject> Robot;
    Ref<GameObject> car;
    Ref<GameObject> CarControls;
    Ref<GameObject> RoboControls;
    Ref<MinimapController> mccScript;

    void onStart() override;
    void onLateUpdate() override;

    void OnRoboClick();
    void OnCarClick();

    void operations(Operations& ops) override {
        TS_OP(ops, OnRoboClick);
        TS_OP(ops, OnCarClick);
    }

private:
    VehicleCamera* vehicleCamera() const;

    Sequence Wait();
    Sequence Wait2();
};

}  // namespace ts
