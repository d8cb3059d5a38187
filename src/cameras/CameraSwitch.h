#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace ts {

class SmoothFollow;

// Sits beside the follow camera and aims it at one of three view points, the siblings under the
// followed object's parent, or at the starting point; runs a five-second introduction with the
// gameplay controls hidden, through the HUD object named "GamePlayUIController". Touches no tags.
class CameraSwitch : public Behaviour {
    TS_COMPONENT(CameraSwitch)
public:
    static constexpr double kIntroductionSeconds = 5.0;
    static constexpr int kViewPointCount = 3;
    static constexpr int kStartingPointView = 4;

    std::vector<Ref<GameObject>> cameraSwitchView = std::vector<Ref<GameObject>>(kViewPointCount);
    int Switch = 0;
    Ref<GameObject> target;
    Ref<GameObject> StartingPoint;

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

    void SwitchCamera();
    void OnCameraSwitch(int n);

    void operations(Operations& ops) override {
        TS_OP(ops, SwitchCamera);
        TS_OP(ops, OnCameraSwitch);
    }

private:
    SmoothFollow* follow() const;
    bool refillViewPoints();  // false when the target has no parent to hold view points
    static void showControls(bool show);

    Sequence Introduction();
};

}  // namespace ts
