#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/joystick/Joystick.h"

namespace ts {

class SmoothFollow;

// Switches the player between the chosen car and the robot when its HUD buttons are pressed,
// records the form in use in the HUD's `check`, retargets the joysticks and frames the switch
// with the follow camera on "MainCamera"; every frame turns the form in use by the
// "horizontalTouch" axis.
class RobotTransformation : public Behaviour {
    TS_COMPONENT(RobotTransformation)
public:
    static constexpr double kSwitchSeconds = 3.5;
    static constexpr float kTouchTurn = 0.1f;  // degrees per frame per unit of the axis
    static constexpr std::size_t kCarLookPoint = 5;

    Ref<Joystick> joystick1;
    Ref<Joystick> joystick2;
    Ref<GameObject> GamePanel;
    std::vector<Ref<GameObject>> cars;
    Ref<GameObject> roboTransformation;
    Ref<GameObject> mc;
    Ref<GameObject> Robot;
    Ref<GameObject> Car;
    Ref<GameObject> sharkControls;
    Ref<GameObject> RoboControls;
    Ref<GameObject> CarControls;

    void onStart() override;
    void onUpdate() override;

    void OnRoboClick();
    void OncarClick();

    void operations(Operations& ops) override {
        TS_OP(ops, OnRoboClick);
        TS_OP(ops, OncarClick);
    }

private:
    SmoothFollow* follow() const;
    void frame(GameObject* lookPoint, float distance, float height);
    void frame(GameObject* lookPoint);
    void driveWithJoysticks(GameObject* form);

    Sequence Wait();
    Sequence Wait3();
};

}  // namespace ts
