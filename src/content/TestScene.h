#pragma once
// A small built-in scene for trying the engine and its automation end to end: a canvas with
// buttons bound to a counter's operations, a label, a hidden panel, a drag pad, a joystick and a
// tagged controller object.
#include <string>

#include "platform/core/World.h"
#include "platform/ui/Ui.h"

namespace ts {

inline constexpr const char* kTestSceneName = "Test_Scene";

// Counts button presses. The count is stored under "TestCount", so it survives runs; Escape
// toggles the panel; the "Vertical" axis lifts the probe; drags are summed on a label.
class TestCounter : public Behaviour {
    TS_COMPONENT(TestCounter)
public:
    static constexpr const char* kCountKey = "TestCount";

    Ref<Text> label;
    Ref<Text> dragLabel;
    Ref<DragArea> dragArea;
    Ref<GameObject> panel;
    Ref<GameObject> probe;
    float liftSpeed = 1.0f;  // units per second at full axis
    int count = 0;

    void onCreate() override;
    void onUpdate() override;

    void Add();
    void AddAmount(int amount);
    void SetLabel(const std::string& text);
    void SetTimeScale(float scale);
    void ShowPanel();
    void HidePanel();

    void operations(Operations& ops) override {
        TS_OP(ops, Add);
        TS_OP(ops, AddAmount);
        TS_OP(ops, SetLabel);
        TS_OP(ops, SetTimeScale);
        TS_OP(ops, ShowPanel);
        TS_OP(ops, HidePanel);
    }

private:
    void show();
    Vec2 dragTotal_{0.0f};
};

void buildTestScene(World& world);
void registerTestScene(World& world);

}  // namespace ts
