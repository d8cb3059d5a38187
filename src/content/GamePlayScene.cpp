#include "content/GamePlayScene.h"

#include <string>
#include <vector>

#include "cameras/SmoothFollow.h"
#include "hud/GamePlayUIController.h"
#include "level/GamePlayController.h"
#include "level/TimeController.h"
#include "platform/audio/Audio.h"
#include "platform/audio/ProceduralClips.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/ui/Ui.h"

namespace ts {

namespace {

constexpr int kLevels = 10;

const Vec4 kPanelColour{0.02f, 0.10f, 0.18f, 0.88f};
const Vec4 kButtonColour{0.85f, 0.92f, 1.0f, 1.0f};
const Vec4 kCaptionColour{0.05f, 0.10f, 0.20f, 1.0f};
const Vec4 kHudTextColour{0.90f, 0.97f, 1.0f, 1.0f};

// A UI element placed by one anchor point; the pivot sits on the anchor unless told otherwise.
GameObject* uiElement(World& w, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position,
                      Vec2 size) {
    GameObject* o = w.createObject(name, parent);
    auto* r = o->addComponent<UiRect>();
    r->anchorMin = anchor;
    r->anchorMax = anchor;
    r->pivot = anchor;
    r->anchoredPosition = position;
    r->size = size;
    return o;
}

GameObject* stretched(World& w, const std::string& name, GameObject* parent) {
    GameObject* o = w.createObject(name, parent);
    auto* r = o->addComponent<UiRect>();
    r->anchorMin = Vec2(0.0f);
    r->anchorMax = Vec2(1.0f);
    r->size = Vec2(0.0f);
    return o;
}

Text* label(World& w, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size,
            const std::string& text, float fontSize, TextAnchor alignment = TextAnchor::MiddleCenter) {
    auto* t = uiElement(w, name, parent, anchor, position, size)->addComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = alignment;
    t->color = kHudTextColour;
    return t;
}

Button* button(World& w, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size,
               const std::string& caption, Component* target, const char* operation) {
    GameObject* o = uiElement(w, name, parent, anchor, position, size);
    auto* image = o->addComponent<Image>();
    image->color = kButtonColour;
    image->cornerRadius = size.y * 0.25f;
    auto* b = o->addComponent<Button>();
    b->bind(target, operation);
    GameObject* c = stretched(w, "Label", o);
    auto* t = c->addComponent<Text>();
    t->text = caption;
    t->fontSize = 36.0f;
    t->color = kCaptionColour;
    return b;
}

// A round HUD button in the top-right row; slot 0 is the corner.
Button* cornerButton(World& w, const std::string& name, GameObject* parent, int slot,
                     const std::string& caption, Component* target, const char* operation) {
    return button(w, name, parent, Vec2(1.0f, 1.0f), Vec2(-30.0f - 170.0f * slot, -30.0f),
                  Vec2(140.0f, 140.0f), caption, target, operation);
}

GameObject* panel(World& w, const std::string& name, GameObject* parent, const std::string& title) {
    GameObject* p = uiElement(w, name, parent, Vec2(0.5f), Vec2(0.0f), Vec2(1100.0f, 720.0f));
    p->addComponent<Image>()->color = kPanelColour;
    if (!title.empty())
        label(w, "Title", p, Vec2(0.5f, 1.0f), Vec2(0.0f, -40.0f), Vec2(1000.0f, 110.0f), title, 72.0f);
    p->setActive(false);
    return p;
}

struct PanelButton {
    const char* name;
    const char* caption;
    const char* operation;
};

// Buttons in a row along the panel's foot, centred.
void panelButtons(World& w, GameObject* p, GamePlayUIController* hud,
                  const std::vector<PanelButton>& buttons) {
    const float width = 300.0f, gap = 40.0f;
    const float span = buttons.size() * width + (buttons.size() - 1) * gap;
    float x = -span * 0.5f + width * 0.5f;
    for (const auto& b : buttons) {
        button(w, b.name, p, Vec2(0.5f, 0.0f), Vec2(x - 0.0f, 50.0f), Vec2(width, 110.0f), b.caption, hud,
               b.operation);
        x += width + gap;
    }
}

// A placeholder so the control set is visible before its real controls are built.
GameObject* controlSet(World& w, const std::string& name, GameObject* canvas, const std::string& caption) {
    GameObject* set = stretched(w, name, canvas);
    label(w, "Caption", set, Vec2(0.0f, 0.0f), Vec2(30.0f, 30.0f), Vec2(500.0f, 60.0f), caption, 32.0f,
          TextAnchor::LowerLeft);
    set->setActive(false);
    return set;
}

}  // namespace

GamePlayParts buildGamePlayParts(World& w, const GamePlayLayout& layout) {
    World::BuildScope scope(w);
    GamePlayParts parts;

    // Level controller and timer first, so the level number is mended before anything reads it.
    parts.controller = w.createObject("GameController");
    parts.controller->setTag("GameController");
    parts.level = parts.controller->addComponent<GamePlayController>();
    parts.timer = parts.controller->addComponent<TimeController>();
    parts.timer->timeToCompleteLevels.assign(layout.timeLimits.begin(), layout.timeLimits.end());

    parts.player = w.createObject("PlayerVan");
    parts.player->setTag("PlayerVan");
    GameObject* light = w.createObject("Light", parts.player);
    light->transform().setLocalPosition(Vec3(0.0f, 1.0f, 2.0f));
    auto* lamp = light->addComponent<Light>();
    lamp->type = LightType::Spot;
    lamp->range = 30.0f;
    lamp->spotAngle = 50.0f;
    light->setActive(false);

    parts.shark = w.createObject("PlayerShark");

    parts.camera = w.createObject("MainCamera");
    parts.camera->setTag("MainCamera");
    parts.camera->transform().setPosition(Vec3(0.0f, 5.0f, -10.0f));
    parts.camera->addComponent<Camera>();
    parts.camera->addComponent<AudioSource>();
    parts.camera->addComponent<SmoothFollow>()->target = parts.player;

    parts.levelObjects = w.createObject("Levels");
    for (int n = 1; n <= kLevels; ++n)
        w.createObject("Level" + std::to_string(n), parts.levelObjects)->setActive(false);

    parts.startPositions = w.createObject("StartPositions");
    for (int n = 1; n <= kLevels; ++n) {
        const LevelStart& s = layout.starts[n - 1];
        GameObject* marker = w.createObject("Start" + std::to_string(n), parts.startPositions);
        marker->transform().setPosition(s.position);
        marker->transform().setEulerAngles(Vec3(0.0f, s.yaw, 0.0f));
        parts.level->positions.emplace_back(marker);
    }

    // The HUD canvas.
    parts.canvas = w.createObject("HUD");
    parts.canvas->addComponent<Canvas>();
    auto* full = parts.canvas->addComponent<UiRect>();
    full->anchorMin = Vec2(0.0f);
    full->anchorMax = Vec2(1.0f);
    full->size = Vec2(0.0f);

    parts.hudObject = w.createObject("GamePlayUIController", parts.canvas);
    parts.hudObject->setTag("GameControllerUI");
    parts.hud = parts.hudObject->addComponent<GamePlayUIController>();
    parts.hudObject->addComponent<AudioSource>();
    GamePlayUIController* hud = parts.hud;
    GamePlayController* level = parts.level;

    hud->cashText = label(w, "CashText", parts.canvas, Vec2(0.0f, 1.0f), Vec2(30.0f, -110.0f),
                          Vec2(420.0f, 60.0f), "0", 40.0f, TextAnchor::UpperLeft);
    Text* ins = label(w, "InsText", parts.canvas, Vec2(0.5f, 0.5f), Vec2(0.0f, 260.0f), Vec2(1400.0f, 100.0f),
                      "", 48.0f);
    ins->gameObject().setActive(false);
    hud->insText = ins;

    GameObject* pictures = uiElement(w, "LevelImages", parts.canvas, Vec2(0.0f, 1.0f), Vec2(30.0f, -190.0f),
                                     Vec2(240.0f, 135.0f));
    for (int n = 1; n <= kLevels; ++n) {
        GameObject* picture = stretched(w, "Level" + std::to_string(n), pictures);
        // A hue per level so the pictures tell apart until real artwork exists.
        const float t = static_cast<float>(n - 1) / (kLevels - 1);
        picture->addComponent<Image>()->color = Vec4(0.1f + 0.5f * t, 0.4f, 0.8f - 0.5f * t, 0.9f);
        label(w, "Caption", picture, Vec2(0.5f), Vec2(0.0f), Vec2(220.0f, 60.0f),
              "Level " + std::to_string(n), 36.0f);
        picture->setActive(false);
    }
    hud->lvlsImages = pictures;

    parts.roboControls = controlSet(w, "RoboControls", parts.canvas, "Robot");
    parts.carControls = controlSet(w, "CarControls", parts.canvas, "Car");
    parts.sharkControls = controlSet(w, "SharkControls", parts.canvas, "Shark");
    button(w, "Reset", parts.sharkControls, Vec2(1.0f, 0.0f), Vec2(-30.0f, 30.0f), Vec2(180.0f, 110.0f),
           "Reset", hud, "OnBtnReset");

    parts.gameControls = stretched(w, "GameControls", parts.canvas);
    cornerButton(w, "Pause", parts.gameControls, 0, "II", hud, "OnButtonPause");
    cornerButton(w, "Light", parts.gameControls, 1, "Light", hud, "OnBtnLightPress");
    cornerButton(w, "CameraView", parts.gameControls, 2, "View", level, "OnCamera");
    level->remainiingEnemies =
        label(w, "RemainingEnemies", parts.gameControls, Vec2(0.0f, 1.0f), Vec2(30.0f, -30.0f),
              Vec2(640.0f, 64.0f), "", 44.0f, TextAnchor::UpperLeft);
    parts.timer->timeText = label(w, "TimerText", parts.gameControls, Vec2(0.5f, 1.0f), Vec2(0.0f, -30.0f),
                                  Vec2(420.0f, 80.0f), "", 56.0f, TextAnchor::UpperCenter);
    parts.gameControls->setActive(false);

    // End-of-level panels, addressed by child index; drawn over everything else.
    parts.panels = stretched(w, "Panels", parts.canvas);
    GameObject* pause = panel(w, "PausePanel", parts.panels, "Paused");
    panelButtons(w, pause, hud,
                 {{"Resume", "Resume", "OnButtonResumeLevel"},
                  {"Restart", "Restart", "OnButtonRestartLevel"},
                  {"MainMenu", "Main Menu", "OnButtonMainMenu"}});

    GameObject* fail = panel(w, "FailPanel", parts.panels, "Level Failed");
    level->failText =
        label(w, "FailText", fail, Vec2(0.5f), Vec2(0.0f, 40.0f), Vec2(1000.0f, 120.0f), "", 52.0f);
    panelButtons(
        w, fail, hud,
        {{"Restart", "Restart", "OnButtonRestartLevel"}, {"MainMenu", "Main Menu", "OnButtonMainMenu"}});

    GameObject* win = panel(w, "WinPanel", parts.panels, "Level Complete");
    level->pointsText =
        label(w, "PointsText", win, Vec2(0.5f), Vec2(0.0f, 110.0f), Vec2(1000.0f, 80.0f), "", 48.0f);
    level->timeText =
        label(w, "TimeText", win, Vec2(0.5f), Vec2(0.0f, 20.0f), Vec2(1000.0f, 80.0f), "", 48.0f);
    auto* stars = uiElement(w, "Stars", win, Vec2(0.5f), Vec2(0.0f, -90.0f), Vec2(420.0f, 90.0f))
                      ->addComponent<Image>();
    stars->color = Vec4(1.0f, 0.85f, 0.2f, 1.0f);
    stars->fillMethod = FillMethod::Horizontal;
    level->starsEarned = stars;
    panelButtons(w, win, hud,
                 {{"NextLevel", "Next Level", "OnButtonNextLevel"},
                  {"Restart", "Restart", "OnButtonRestartLevel"},
                  {"MainMenu", "Main Menu", "OnButtonMainMenu"}});

    GameObject* timeOver = panel(w, "TimeOverPanel", parts.panels, "Time Over");
    panelButtons(
        w, timeOver, hud,
        {{"Restart", "Restart", "OnButtonRestartLevel"}, {"MainMenu", "Main Menu", "OnButtonMainMenu"}});

    panel(w, "SparePanel", parts.panels, "");

    GameObject* crash = panel(w, "CrashPanel", parts.panels, "Crashed");
    panelButtons(
        w, crash, hud,
        {{"Restart", "Restart", "OnButtonRestartLevel"}, {"MainMenu", "Main Menu", "OnButtonMainMenu"}});

    // References between the pieces.
    level->PlayerRobot = parts.player;
    level->allPanels = parts.panels;
    level->levelObjects = parts.levelObjects;
    level->gpuiScript = hud;
    level->failSound = ProceduralClips::fail();
    level->winSound = ProceduralClips::win();
    level->mainCamAudio = parts.camera->getComponent<AudioSource>();
    parts.timer->failSound = ProceduralClips::fail();
    parts.timer->allPanels = parts.panels;
    parts.timer->cam = parts.camera->getComponent<Camera>();

    hud->Shark = parts.shark;
    hud->SharkControls = parts.sharkControls;
    hud->roboControls = parts.roboControls;
    hud->CarControls = parts.carControls;
    hud->gameControls = parts.gameControls;
    hud->allPanels = parts.panels;
    hud->gpc = level;
    hud->tc = parts.timer;
    hud->btnPress = ProceduralClips::buttonClick();
    return parts;
}

void buildGamePlayScene(World& world) {
    buildGamePlayParts(world);
}

void registerGamePlayScene(World& world) {
    world.registerScene(kGamePlaySceneName, buildGamePlayScene);
}

}  // namespace ts
