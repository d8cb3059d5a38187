/*
 * Builds a small scene that brings UI, input and settings together, and holds the behaviour behind
 * it. buildTestScene creates the objects, hands the counter references to its probe, label, panel
 * and drag area, and binds the buttons to the counter's methods by name. Presses arrive as those
 * method calls, while Escape, dragging and the lift axis are polled in onUpdate. The count is kept
 * in Settings; the field and the label are copies refreshed after each change.
 */
#include "content/TestScene.h"

#include <cstdio>

#include "platform/input/Input.h"
#include "platform/joystick/Joystick.h"
#include "platform/log/Log.h"
#include "platform/settings/Settings.h"
#include "platform/touch/TouchInput.h"

namespace ts {

void TestCounter::onCreate() {
    count = Settings::getInt(kCountKey);
    show();
}

void TestCounter::onUpdate() {
    if (Input::getKeyDown(Key::Escape)) {
        Log::info("escape down");
        // Decides by the panel's own flag, so Escape and the Resume button can be mixed in any
        // order.
        if (GameObject* p = panel.get()) p->activeSelf() ? HidePanel() : ShowPanel();
    }
    if (DragArea* d = dragArea.get()) {
        Vec2 amount = d->dragAmount();
        // The label is rewritten only when the drag moved this frame; dragTotal_ is not reset in
        // between, so it goes on adding up over separate drags.
        if (amount.x != 0.0f || amount.y != 0.0f) {
            dragTotal_ += amount;
            if (Text* t = dragLabel.get()) {
                // %g prints a float in at most 12 characters, so two of them and the fixed text
                // fit well within 64.
                char buf[64];
                std::snprintf(buf, sizeof buf, "drag %g,%g", dragTotal_.x, dragTotal_.y);
                t->text = buf;
            }
        }
    }
    if (GameObject* p = probe.get()) {
        float lift = TouchInput::getAxis("Vertical");
        // Scaled by deltaTime so that speed does not depend on frame rate, and taken along the
        // world's up axis however the probe is turned.
        if (lift != 0.0f)
            p->transform().translate(Vec3(0.0f, lift * liftSpeed * time::deltaTime(), 0.0f),
                                     Transform::Space::World);
    }
}

void TestCounter::Add() {
    AddAmount(1);
}

void TestCounter::AddAmount(int amount) {
    // Taking count from addInt's result, rather than adding to the field, keeps it in step with
    // the stored value.
    count = Settings::addInt(kCountKey, amount);
    Log::info("count " + std::to_string(count));
    show();
}

// Changes only the text: count stays as it is, and the next show() writes the number back over it.
void TestCounter::SetLabel(const std::string& text) {
    if (Text* t = label.get()) t->text = text;
    Log::info("label " + text);
}

void TestCounter::SetTimeScale(float scale) {
    time::setTimeScale(scale);
}

void TestCounter::ShowPanel() {
    if (GameObject* p = panel.get()) p->setActive(true);
}

void TestCounter::HidePanel() {
    if (GameObject* p = panel.get()) p->setActive(false);
}

void TestCounter::show() {
    if (Text* t = label.get()) t->text = std::to_string(count);
}

namespace {

GameObject* element(World& w, const char* name, GameObject* parent, Vec2 pos, Vec2 size) {
    GameObject* o = w.createObject(name, parent);
    auto* r = o->addComponent<UiRect>();
    r->anchoredPosition = pos;
    r->size = size;
    return o;
}

Button* button(World& w, const char* name, GameObject* parent, Vec2 pos, const char* caption) {
    GameObject* o = element(w, name, parent, pos, Vec2(320.0f, 110.0f));
    o->addComponent<Image>()->cornerRadius = 20.0f;
    auto* b = o->addComponent<Button>();
    GameObject* c = element(w, "Label", o, Vec2(0.0f), Vec2(300.0f, 100.0f));
    auto* t = c->addComponent<Text>();
    t->text = caption;
    t->color = Vec4(0.1f, 0.1f, 0.2f, 1.0f);
    return b;
}

}  // namespace

void buildTestScene(World& w) {
    World::BuildScope scope(w);

    GameObject* controller = w.createObject("GameController");
    controller->setTag("GameController");
    controller->transform().setPosition(Vec3(1.0f, 2.0f, 3.0f));
    auto* counter = controller->addComponent<TestCounter>();

    GameObject* probe = w.createObject("Probe");
    probe->setTag("Player");
    counter->probe = probe;

    GameObject* canvas = w.createObject("Canvas");
    canvas->addComponent<Canvas>();
    auto* full = canvas->addComponent<UiRect>();
    full->anchorMin = Vec2(0.0f);
    full->anchorMax = Vec2(1.0f);
    full->size = Vec2(0.0f);

    GameObject* label = element(w, "CountLabel", canvas, Vec2(0.0f, 300.0f), Vec2(600.0f, 120.0f));
    auto* labelText = label->addComponent<Text>();
    labelText->fontSize = 80.0f;
    counter->label = labelText;

    button(w, "AddButton", canvas, Vec2(-400.0f, 100.0f), "Add")->bind(counter, "Add");
    button(w, "AddFiveButton", canvas, Vec2(0.0f, 100.0f), "Add 5")
        ->bind(counter, "AddAmount", OpArg::ofInt(5));
    // Bound to Add like the working button, so a press that got past interactable would show up in
    // the count.
    Button* locked = button(w, "LockedButton", canvas, Vec2(400.0f, 100.0f), "Locked");
    locked->interactable = false;
    locked->bind(counter, "Add");

    GameObject* health = element(w, "HealthBar", canvas, Vec2(0.0f, 450.0f), Vec2(600.0f, 30.0f));
    auto* bar = health->addComponent<Image>();
    bar->color = Vec4(0.9f, 0.2f, 0.2f, 1.0f);
    bar->fillMethod = FillMethod::Horizontal;
    bar->setFillAmount(0.5f);

    GameObject* pad = element(w, "DragPad", canvas, Vec2(-600.0f, -300.0f), Vec2(500.0f, 300.0f));
    auto* padImage = pad->addComponent<Image>();
    padImage->color = Vec4(1.0f, 1.0f, 1.0f, 0.25f);
    counter->dragArea = pad->addComponent<DragArea>();
    GameObject* dragLabel = element(w, "DragLabel", pad, Vec2(0.0f), Vec2(480.0f, 80.0f));
    auto* dragText = dragLabel->addComponent<Text>();
    dragText->text = "drag 0,0";
    counter->dragLabel = dragText;

    GameObject* stick = element(w, "Stick", canvas, Vec2(600.0f, -300.0f), Vec2(220.0f, 220.0f));
    // A corner radius of half the 220 side rounds the square into a circle.
    stick->addComponent<Image>()->cornerRadius = 110.0f;
    auto* joystick = stick->addComponent<Joystick>();
    // Both axes drive the same probe that onUpdate lifts, so turning, forward motion and lift
    // combine on one object.
    joystick->horizontal = JoystickAxis{Ref<GameObject>(probe), AxisAction::TurnAboutUp, 90.0f, false};
    joystick->vertical = JoystickAxis{Ref<GameObject>(probe), AxisAction::MoveAlongForward, 2.0f, false};

    GameObject* panel = element(w, "PausePanel", canvas, Vec2(0.0f), Vec2(900.0f, 600.0f));
    panel->addComponent<Image>()->color = Vec4(0.0f, 0.1f, 0.2f, 0.85f);
    button(w, "Resume", panel, Vec2(0.0f, -150.0f), "Resume")->bind(counter, "HidePanel");
    // The scene opens with the panel hidden, so the first Escape shows it.
    panel->setActive(false);
    counter->panel = panel;
}

void registerTestScene(World& world) {
    world.registerScene(kTestSceneName, buildTestScene);
}

}  // namespace ts
