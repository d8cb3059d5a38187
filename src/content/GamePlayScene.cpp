#include "content/GamePlayScene.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <optional>
#include <string>
#include <vector>

#include "ads/MediationSettings.h"
#include "cameras/CameraSwitch.h"
#include "cameras/SmoothFollow.h"
#include "cameras/VehicleCamera.h"
#include "cameras/VehicleCameraNew.h"
#include "content/CombatFeedback.h"
#include "content/EnemyTemplates.h"
#include "content/IntroCountdown.h"
#include "content/LevelBuilder.h"
#include "content/MinimapView.h"
#include "content/Models.h"
#include "content/OptionsScreen.h"
#include "content/Terrain.h"
#include "content/UiKit.h"
#include "content/VehicleHandling.h"
#include "content/Vehicles.h"
#include "content/WeaponTemplates.h"
#include "frontend/OptionsMenu.h"
#include "frontend/VehicleSelection.h"
#include "hud/GamePlayUIController.h"
#include "hud/GamePlayUIController2.h"
#include "level/GamePlayController.h"
#include "level/TimeController.h"
#include "platform/adservice/AdPlacements.h"
#include "platform/animation/Animation.h"
#include "platform/application/Application.h"
#include "platform/audio/Audio.h"
#include "platform/audio/ProceduralClips.h"
#include "platform/core/World.h"
#include "platform/joystick/Joystick.h"
#include "platform/log/Log.h"
#include "platform/maths/Maths.h"
#include "platform/minimap/Minimap.h"
#include "platform/minimap/MinimapController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/settings/Settings.h"
#include "platform/touch/TouchInput.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Widgets.h"
#include "progress/ProgressKeys.h"
#include "vehicle/CarTransformation.h"
#include "vehicle/HurdleDetection.h"
#include "vehicle/RobotTransformation.h"
#include "weapons/BulletController.h"
#include "weapons/GunPitchLimit.h"
#include "weapons/PlyerBulletController.h"

namespace ts {

using namespace uikit;

namespace {

// The player's vehicle underwater: heavy enough to shove a lamp post, gliding on after the stick
// lets go, never tumbling.
constexpr float kFormMass = 900.0f;
constexpr float kFormDrag = 1.6f;
constexpr float kSenseRadius = 1.8f;

// What the sticks do to the form they drive.
constexpr float kTurnSpeed = 90.0f;   // degrees per second
constexpr float kDriveSpeed = 14.0f;  // units per second
constexpr float kClimbSpeed = 6.0f;   // units per second

std::string& buildError() {
    static std::string e;
    return e;
}

void setLayerBelow(GameObject* o, int layer) {
    o->setLayer(layer);
    for (std::size_t i = 0; i < o->childCount(); ++i) setLayerBelow(o->child(i), layer);
}

GameObject* panel(World& w, const std::string& name, GameObject* parent, const std::string& title) {
    GameObject* p = element(w, name, parent, Vec2(0.5f), Vec2(0.0f), Vec2(1100.0f, 720.0f));
    auto* back = p->addComponent<Image>();
    back->color = kPanelColour;
    back->cornerRadius = 36.0f;
    if (!title.empty())
        label(w, "Title", p, Vec2(0.5f, 1.0f), Vec2(0.0f, -40.0f), Vec2(1000.0f, 110.0f), title, 72.0f);
    p->setActive(false);
    return p;
}

struct PanelButton {
    const char* name;
    const char* caption;
    const char* operation;
    const char* control;
};

// Buttons in a row along the panel's foot, centred.
void panelButtons(World& w, GameObject* p, GamePlayUIController* hud,
                  const std::vector<PanelButton>& buttons) {
    const float width = 300.0f, gap = 40.0f;
    const float span = buttons.size() * width + (buttons.size() - 1) * gap;
    float x = -span * 0.5f + width * 0.5f;
    for (const auto& b : buttons) {
        clickButton(w, b.name, p, Vec2(0.5f, 0.0f), Vec2(x, 50.0f), Vec2(width, 110.0f), b.caption, hud,
                    b.operation, b.control);
        x += width + gap;
    }
}

GameObject* controlSet(World& w, const std::string& name, GameObject* canvas) {
    GameObject* set = stretched(w, name, canvas);
    set->setActive(false);
    return set;
}

// A round HUD button in the top-right row; slot 0 is the corner.
Button* cornerButton(World& w, const std::string& name, GameObject* parent, int slot,
                     const std::string& caption, Component* target, const char* operation,
                     const char* control) {
    return clickButton(w, name, parent, Vec2(1.0f, 1.0f), Vec2(-30.0f - 170.0f * slot, -30.0f),
                       Vec2(140.0f, 140.0f), caption, target, operation, control);
}

const PanelButton kRestart{"Restart", "Restart", "OnButtonRestartLevel", "RestartButton"};
const PanelButton kMainMenu{"MainMenu", "Main Menu", "OnButtonMainMenu", "MainMenuButton"};

// The bare scene: controller, timer, vehicle object with its light, level groups and markers, HUD
// with its control sets and panels, camera. The rest hangs on these.
GamePlayParts buildBase(World& w, const GamePlayLayout& layout) {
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
    lamp->color = Vec3(1.0f, 0.93f, 0.78f);
    lamp->intensity = 3.2f;
    lamp->range = 40.0f;
    lamp->spotAngle = 60.0f;
    light->setActive(false);

    parts.shark = w.createObject("PlayerShark");

    parts.levelObjects = w.createObject("Levels");
    for (int n = 1; n <= kLevelCount; ++n)
        w.createObject("Level" + std::to_string(n), parts.levelObjects)->setActive(false);

    parts.startPositions = w.createObject("StartPositions");
    for (int n = 1; n <= kLevelCount; ++n) {
        const LevelStart& s = layout.starts[n - 1];
        GameObject* marker = w.createObject("Start" + std::to_string(n), parts.startPositions);
        marker->transform().setPosition(s.position);
        marker->transform().setEulerAngles(Vec3(0.0f, s.yaw, 0.0f));
        parts.level->positions.emplace_back(marker);
    }
    return parts;
}

// The HUD canvas; it comes before the camera so the camera's introduction can hide what the HUD
// shows at level start.
// Icons beside what the player reads at a glance: the kill line, the time, the money, the
// health; and the countdown over the opening camera move.
void buildStatusIcons(World& w, GamePlayParts& parts) {
    auto icon = [&](GameObject* parent, const char* name, Vec2 anchor, Vec2 at, char32_t glyph, Vec4 colour,
                    float size) {
        GameObject* o = element(w, name, parent, anchor, at, Vec2(size * 1.2f));
        auto* t = o->addComponent<Text>();
        t->text = iconText(glyph);
        t->face = FontFace::Icons;
        t->fontSize = size;
        t->color = colour;
        return t;
    };
    const Vec4 cyan{0.25f, 0.82f, 1.0f, 1.0f}, gold{1.0f, 0.79f, 0.25f, 1.0f}, red{1.0f, 0.3f, 0.3f, 1.0f};
    if (Text* kills = parts.level->remainiingEnemies.get()) {
        kills->gameObject().getComponent<UiRect>()->anchoredPosition.x += 64.0f;
        icon(parts.status, "KillIcon", Vec2(0.0f, 1.0f), Vec2(26.0f, -30.0f), icons::kGpsFixed, red, 52.0f);
    }
    icon(parts.status, "TimeIcon", Vec2(0.5f, 1.0f), Vec2(-150.0f, -38.0f), icons::kSchedule, cyan, 54.0f);
    icon(parts.status, "HealthIcon", Vec2(0.5f, 1.0f), Vec2(-300.0f, -110.0f), icons::kFavorite, red, 50.0f);
    if (Text* cash = parts.hud->cashText.get()) {
        cash->gameObject().getComponent<UiRect>()->anchoredPosition.x += 64.0f;
        cash->color = gold;
        icon(parts.canvas, "CashIcon", Vec2(0.0f, 1.0f), Vec2(26.0f, -106.0f), icons::kMonetizationOn, gold,
             50.0f);
    }
    GameObject* count =
        element(w, "Countdown", parts.canvas, Vec2(0.5f), Vec2(0.0f, 120.0f), Vec2(600.0f, 260.0f));
    auto* text = count->addComponent<Text>();
    text->face = FontFace::Title;
    text->fontSize = 160.0f;
    text->color = Vec4(1.0f, 0.95f, 0.8f, 1.0f);
    auto* countdown = count->addComponent<IntroCountdown>();
    countdown->seconds = CameraSwitch::kIntroductionSeconds;
    countdown->text = text;
    countdown->speaker = count->addComponent<AudioSource>();
    countdown->tick = ProceduralClips::countdownTick();
    countdown->go = ProceduralClips::pickup();
}

void buildHud(World& w, GamePlayParts& parts) {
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

    // The level's badge: a small rounded chip under the cash, its hue deepening with the levels.
    GameObject* pictures =
        element(w, "LevelImages", parts.canvas, Vec2(0.0f, 1.0f), Vec2(30.0f, -180.0f), Vec2(170.0f, 58.0f));
    for (int n = 1; n <= kLevelCount; ++n) {
        GameObject* picture = stretched(w, "Level" + std::to_string(n), pictures);
        const float t = static_cast<float>(n - 1) / (kLevelCount - 1);
        auto* chip = picture->addComponent<Image>();
        chip->color = Vec4(0.1f + 0.5f * t, 0.4f, 0.8f - 0.5f * t, 0.55f);
        chip->cornerRadius = 29.0f;
        chip->raycastTarget = false;
        label(w, "Caption", picture, Vec2(0.5f), Vec2(0.0f), Vec2(160.0f, 50.0f),
              "Level " + std::to_string(n), 32.0f);
        picture->setActive(false);
    }
    hud->lvlsImages = pictures;

    parts.roboControls = controlSet(w, "RoboControls", parts.canvas);
    parts.carControls = controlSet(w, "CarControls", parts.canvas);
    parts.sharkControls = controlSet(w, "SharkControls", parts.canvas);
    clickButton(w, "Reset", parts.sharkControls, Vec2(1.0f, 0.0f), Vec2(-30.0f, 30.0f), Vec2(180.0f, 110.0f),
                "Reset", hud, "OnBtnReset", "ResetButton");

    parts.gameControls = stretched(w, "GameControls", parts.canvas);
    cornerButton(w, "Pause", parts.gameControls, 0, "II", hud, "OnButtonPause", "PauseButton");
    cornerButton(w, "Light", parts.gameControls, 1, "Light", hud, "OnBtnLightPress", "LightButton");
    cornerButton(w, "CameraView", parts.gameControls, 2, "View", level, "OnCamera", "CameraButton");
    // What the player keeps an eye on stays up through the camera's introduction and under the
    // panels: only the controls come and go.
    parts.status = stretched(w, "Status", parts.canvas);
    level->remainiingEnemies =
        label(w, "RemainingEnemies", parts.status, Vec2(0.0f, 1.0f), Vec2(30.0f, -30.0f), Vec2(640.0f, 64.0f),
              "", 44.0f, TextAnchor::UpperLeft);
    parts.timer->timeText = label(w, "TimerText", parts.status, Vec2(0.5f, 1.0f), Vec2(0.0f, -30.0f),
                                  Vec2(420.0f, 80.0f), "", 56.0f, TextAnchor::UpperCenter);

    GameObject* bar =
        element(w, "HealthBar", parts.status, Vec2(0.5f, 1.0f), Vec2(0.0f, -120.0f), Vec2(520.0f, 36.0f));
    auto* back = bar->addComponent<Image>();
    back->color = Vec4(0.05f, 0.08f, 0.12f, 0.7f);
    back->cornerRadius = 10.0f;
    back->raycastTarget = false;
    auto* fill = stretched(w, "Fill", bar)->addComponent<Image>();
    fill->color = Vec4(0.25f, 0.9f, 0.45f, 1.0f);
    fill->fillMethod = FillMethod::Horizontal;
    fill->cornerRadius = 10.0f;
    fill->raycastTarget = false;
    parts.healthBar = fill;
    parts.gameControls->setActive(false);
    buildStatusIcons(w, parts);

    // End-of-level panels, addressed by child index; drawn over everything else.
    parts.panels = stretched(w, "Panels", parts.canvas);
    GameObject* pause = panel(w, "PausePanel", parts.panels, "Paused");
    panelButtons(w, pause, hud,
                 {{"Resume", "Resume", "OnButtonResumeLevel", "ResumeButton"}, kRestart, kMainMenu});
    // The options open over the pause panel; the level stays paused under them.
    ui::button(w, pause, "Options",
               {.pos = Vec2(-90.0f, -90.0f),
                .size = Vec2(120.0f, 120.0f),
                .icon = icons::kSettings,
                .anchor = Vec2(1.0f, 1.0f)})
        ->bind(buildOptionsScreen(w), "Open");

    GameObject* fail = panel(w, "FailPanel", parts.panels, "Level Failed");
    level->failText =
        label(w, "FailText", fail, Vec2(0.5f), Vec2(0.0f, 40.0f), Vec2(1000.0f, 120.0f), "", 52.0f);
    panelButtons(w, fail, hud, {kRestart, kMainMenu});

    GameObject* win = panel(w, "WinPanel", parts.panels, "Level Complete");
    level->pointsText =
        label(w, "PointsText", win, Vec2(0.5f), Vec2(0.0f, 110.0f), Vec2(1000.0f, 80.0f), "", 48.0f);
    level->timeText =
        label(w, "TimeText", win, Vec2(0.5f), Vec2(0.0f, 20.0f), Vec2(1000.0f, 80.0f), "", 48.0f);
    // Three stars under the figures; the image behind them is clear, so only the stars show.
    GameObject* starRow = element(w, "Stars", win, Vec2(0.5f), Vec2(0.0f, -90.0f), Vec2(420.0f, 120.0f));
    auto* stars = starRow->addComponent<Image>();
    stars->color = Vec4(0.0f);
    stars->raycastTarget = false;
    for (int i = 0; i < 3; ++i) {
        GameObject* star = element(w, "Star" + std::to_string(i + 1), starRow, Vec2(0.5f),
                                   Vec2(130.0f * (i - 1), i == 1 ? 10.0f : 0.0f), Vec2(120.0f));
        auto* glyph = star->addComponent<Text>();
        glyph->text = iconText(icons::kStar);
        glyph->face = FontFace::Icons;
        glyph->fontSize = i == 1 ? 110.0f : 92.0f;
        glyph->color = Vec4(1.0f, 0.82f, 0.25f, 1.0f);
    }
    level->starsEarned = stars;
    panelButtons(w, win, hud,
                 {{"NextLevel", "Next Level", "OnButtonNextLevel", "NextLevelButton"}, kRestart, kMainMenu});

    GameObject* timeOver = panel(w, "TimeOverPanel", parts.panels, "Time Over");
    panelButtons(w, timeOver, hud, {kRestart, kMainMenu});

    panel(w, "SparePanel", parts.panels, "");

    GameObject* crash = panel(w, "CrashPanel", parts.panels, "Crashed");
    panelButtons(w, crash, hud, {kRestart, kMainMenu});

    // House adverts at the end of a level (when adverts are on); none while the game is paused.
    MediationSettings::ensureConfigured();
    win->addComponent<InterstitialPlacement>()->unit = MediationSettings::interOnModeSelection;
    for (GameObject* end : {fail, timeOver, crash})
        end->addComponent<InterstitialPlacement>()->unit = MediationSettings::interOnGpEndAdUnitId;
    pause->addComponent<HideAllAdsPlacement>();
}

void buildCamera(World& w, GamePlayParts& parts) {
    parts.camera = w.createObject("MainCamera");
    parts.camera->setTag("MainCamera");
    parts.camera->transform().setPosition(Vec3(0.0f, 5.0f, -10.0f));
    parts.camera->addComponent<Camera>();
    parts.camera->addComponent<AudioSource>();
    parts.camera->addComponent<SmoothFollow>()->target = parts.player;
}

void connect(GamePlayParts& parts) {
    GamePlayController* level = parts.level;
    GamePlayUIController* hud = parts.hud;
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
}

// ---------------------------------------------------------------- the player's forms

void makeDrivable(World& w, GameObject* form, Image* healthBar) {
    setLayerBelow(form, kPlayerLayer);
    auto* body = form->addComponent<Rigidbody>();
    body->setMass(kFormMass);
    body->setDrag(kFormDrag);
    body->setAngularDrag(5.0f);
    body->setUseGravity(false);
    body->setFreezeRotation(true);
    form->addComponent<UnderwaterWeight>();
    form->addComponent<AudioSource>();
    auto* damage = form->addComponent<HurdleDetection>();
    damage->healthBar = healthBar;
    damage->crashS = ProceduralClips::crash();
    // Water pits are triggers: a volume round the form notices it drove in.
    GameObject* sense = w.createObject("HazardSense", form);
    sense->setLayer(kPlayerLayer);
    sense->transform().setLocalPosition(Vec3(0.0f, 1.0f, 0.0f));
    auto* volume = sense->addComponent<SphereCollider>();
    volume->isTrigger = true;
    volume->radius = kSenseRadius;
}

void buildForms(World& w, GamePlayParts& parts, int chosen) {
    for (int k = 0; k < kVehicleCount; ++k) {
        GameObject* car = buildCar(w, k, parts.player);
        car->setName("Car" + std::to_string(k));
        makeDrivable(w, car, parts.healthBar);
        car->getComponent<Rigidbody>()->setMass(kVehicles[k].mass);
        car->setActive(false);
        parts.cars[k] = car;
    }
    parts.car = parts.cars[chosen];
    parts.robot = buildRobot(w, parts.player);
    makeDrivable(w, parts.robot, parts.healthBar);
    parts.transformation = buildTransformationModel(w, chosen, parts.player);
    parts.transformation->setName("Transformation");
    parts.transformation->setActive(false);
}

void buildDriveControls(World& w, GamePlayParts& parts) {
    parts.driveControls = stretched(w, "DriveControls", parts.gameControls);
    // A strip across the middle of the screen, clear of every button, steers by dragging.
    GameObject* strip = w.createObject("TouchArea", parts.driveControls);
    auto* r = strip->addComponent<UiRect>();
    r->anchorMin = Vec2(0.3f, 0.2f);
    r->anchorMax = Vec2(0.75f, 0.75f);
    r->size = Vec2(0.0f);
    parts.touchArea = strip->addComponent<DragArea>();
    parts.touchArea->touchAxis = "horizontalTouch";
    parts.touchArea->touchAxisScale = 1.0f;

    parts.joystick1 =
        joystick(w, "Joystick1", parts.driveControls, Vec2(0.0f, 0.0f), Vec2(60.0f, 60.0f), 320.0f);
    parts.joystick1->horizontal.action = AxisAction::TurnAboutUp;
    parts.joystick1->horizontal.speed = kTurnSpeed;
    parts.joystick1->vertical.action = AxisAction::MoveAlongForward;
    parts.joystick1->vertical.speed = kDriveSpeed;
    parts.joystick2 =
        joystick(w, "Joystick2", parts.driveControls, Vec2(0.0f, 0.0f), Vec2(420.0f, 60.0f), 200.0f);
    parts.joystick2->vertical.action = AxisAction::MoveAlongUp;
    parts.joystick2->vertical.speed = kClimbSpeed;
    parts.joystick1->setHorizontalTarget(parts.robot);
    parts.joystick1->setVerticalTarget(parts.robot);
    parts.joystick2->setVerticalTarget(parts.robot);
}

// Each car drives by its own entry of the vehicle table; the robot keeps the stick's own values.
void giveCarsTheirHandling(GamePlayParts& parts) {
    for (int k = 0; k < kVehicleCount; ++k) {
        auto* h = parts.cars[k]->addComponent<VehicleHandling>();
        h->stick = parts.joystick1;
        h->driveSpeed = kVehicles[k].driveSpeed;
        h->turnSpeed = kVehicles[k].turnSpeed;
        h->secondsToTop = kVehicles[k].secondsToTop;
        h->robotDriveSpeed = kDriveSpeed;
        h->robotTurnSpeed = kTurnSpeed;
    }
}

void buildMinimap(World& w, GamePlayParts& parts, const std::vector<GameObject*>& enemies) {
    const float diameter = 300.0f;
    parts.minimap =
        element(w, "Minimap", parts.status, Vec2(1.0f, 1.0f), Vec2(-30.0f, -200.0f), Vec2(diameter));
    auto* disc = parts.minimap->addComponent<Image>();
    disc->color = Vec4(0.02f, 0.12f, 0.2f, 0.65f);
    disc->cornerRadius = diameter * 0.5f;
    disc->raycastTarget = false;
    auto* view = parts.minimap->addComponent<MinimapView>();
    view->mapRadius = diameter * 0.5f - 10.0f;
    for (GameObject* f : parts.cars) view->forms.emplace_back(f);
    view->forms.emplace_back(parts.robot);

    auto* me =
        element(w, "Player", parts.minimap, Vec2(0.5f), Vec2(0.0f), Vec2(18.0f))->addComponent<Image>();
    me->color = Vec4(0.3f, 1.0f, 0.5f, 1.0f);
    me->cornerRadius = 9.0f;
    me->raycastTarget = false;
    for (GameObject* e : enemies) {
        auto* marker = e->getComponent<MinimapMarker>();
        if (!marker) continue;
        GameObject* dot = element(w, e->name(), parts.minimap, Vec2(0.5f), Vec2(0.0f), Vec2(marker->size));
        auto* image = dot->addComponent<Image>();
        image->color = marker->color;
        image->cornerRadius = marker->size * 0.5f;
        image->raycastTarget = false;
        view->blips.push_back({Ref<MinimapMarker>(marker), Ref<UiRect>(dot->getComponent<UiRect>())});
    }
}

struct Weapons {
    GameObject* bullet = nullptr;  // the chest and car guns
    GameObject* bolt = nullptr;    // the robot's arm weapon
    GameObject* impact = nullptr;
};

Weapons buildWeaponTemplates(World& w) {
    Weapons t;
    GameObject* spark = createSparkTemplate(w);
    GameObject* flash = createMuzzleFlashTemplate(w, 1.6f);
    t.bullet = createPlayerBulletTemplate(w, spark, flash);
    t.bullet->setLayer(kPlayerShotLayer);
    t.bolt = createLaserBoltTemplate(w, spark, flash);
    setLayerBelow(t.bolt, kPlayerShotLayer);
    t.impact = createImpactEffectTemplate(w);
    return t;
}

// Four guns on a turntable on the car, each aiming along its own +Z from a muzzle (its
// first child) at the end of its barrels.
GameObject* buildTurret(World& w, GameObject* car, Vec3 at) {
    GameObject* turret = w.createObject("Turret", car);
    turret->transform().setLocalPosition(at);
    const Material steel = Material::colored(Vec4(0.3f, 0.33f, 0.38f, 1.0f));
    turret->addComponent<MeshRenderer>(share(Mesh::cylinder(0.45f, 0.25f, 16)), steel);
    struct GunLook {
        const char* name;
        int barrels;
        float length, radius;
        Vec4 colour;
    };
    static constexpr GunLook kGuns[] = {{"Cannon", 1, 1.6f, 0.12f, {0.25f, 0.27f, 0.3f, 1.0f}},
                                        {"Twin", 2, 1.3f, 0.07f, {0.55f, 0.2f, 0.15f, 1.0f}},
                                        {"Rail", 1, 2.1f, 0.06f, {0.2f, 0.45f, 0.6f, 1.0f}},
                                        {"Gatling", 4, 1.1f, 0.05f, {0.5f, 0.45f, 0.2f, 1.0f}}};
    for (const GunLook& g : kGuns) {
        GameObject* gun = w.createObject(g.name, turret);
        gun->transform().setLocalPosition(Vec3(0.0f, 0.3f, 0.0f));
        std::vector<MeshPart> parts;
        parts.push_back({share(Mesh::box()), glm::scale(Mat4(1.0f), Vec3(0.45f, 0.3f, 0.6f)), g.colour});
        for (int b = 0; b < g.barrels; ++b) {
            const float side = g.barrels == 1 ? 0.0f : (b - (g.barrels - 1) * 0.5f) * g.radius * 2.4f;
            parts.push_back({share(Mesh::cylinder(g.radius, g.length, 10)),
                             glm::translate(Mat4(1.0f), Vec3(side, 0.05f, 0.3f + g.length * 0.5f)) *
                                 glm::rotate(Mat4(1.0f), glm::radians(90.0f), Vec3(1.0f, 0.0f, 0.0f)),
                             Vec4(0.15f, 0.16f, 0.18f, 1.0f)});
        }
        gun->addComponent<MeshRenderer>(share(Mesh::merge(parts)), Material::colored(Vec4(1.0f)));
        GameObject* muzzle = w.createObject("Muzzle", gun);
        muzzle->transform().setLocalPosition(Vec3(0.0f, 0.05f, 0.45f + g.length));
    }
    return turret;
}

// The gun run: the car alone, with a turret of four guns on its roof (the stored gun choice shows
// one), aimed by dragging across the middle of the screen; the weapon-select HUD runs the
// controls and the panels' buttons. The gameplay HUD stays on the same object without control sets
// of its own: the level controller and the timer read its level start and call its HideControls,
// which hides the shared sets, so the timer, the elapsed time and the end of the level work as on
// every other level.
void buildGunRun(World& w, GamePlayParts& parts, PlyerBulletController* shots) {
    GameObject* car = parts.car;
    parts.robot->setActive(false);
    car->setActive(true);
    parts.joystick1->setHorizontalTarget(car);
    parts.joystick1->setVerticalTarget(car);
    parts.joystick2->setVerticalTarget(car);
    Minimap::trackPlayer(car);
    GamePlayUIController::check = 2;

    // The turret sits on the bonnet, its guns at the height of the car's own gun.
    const Vec3 gunAt = car->child(kCarMuzzle)->transform().localPosition();
    GameObject* turret = buildTurret(w, car, gunAt + Vec3(0.0f, -0.35f, -0.9f));
    GameObject* roboGuns = w.createObject("RoboGuns", parts.playerRig);
    GameObject* muzzle = w.createObject("TurretMuzzle", turret);
    auto* follow = muzzle->addComponent<FollowActiveForm>();

    auto* hud2 = parts.hudObject->addComponent<GamePlayUIController2>();
    hud2->policeCar = car;
    hud2->CarControls = parts.carControls;
    hud2->roboControls = parts.roboControls;
    hud2->gameControls = parts.gameControls;
    hud2->allPanels = parts.panels;
    hud2->lvlsImages = parts.hud->lvlsImages;
    hud2->gpc = parts.level;
    hud2->tc = parts.timer;
    hud2->insText = parts.hud->insText;
    hud2->cashText = parts.hud->cashText;
    hud2->btnPress = ProceduralClips::buttonClick();
    hud2->touchField = parts.touchArea;
    hud2->Robot = parts.robot;
    for (int i = 0; i < GamePlayUIController2::kGunCount; ++i) {
        GameObject* gun = turret->child(static_cast<std::size_t>(i));
        hud2->GunList.emplace_back(gun);
        follow->forms.emplace_back(gun->child(0));
        GameObject* roboGun = w.createObject("RoboGun" + std::to_string(i), roboGuns);
        hud2->RoboGunList.emplace_back(roboGun);
    }
    // Shots leave from the muzzle of whichever gun is shown.
    for (auto& p : shots->carspos) p = muzzle;
    // The drag strip aims the turret here, so its keys (Q and E) swing it: the turntable turns
    // about the car's up, keeping the gun's pitch. The strip itself aims through the HUD and feeds
    // no turn of its own.
    parts.touchArea->touchAxis.clear();
    parts.playerRig->addComponent<TouchSteering>()->forms = {Ref<GameObject>(turret)};
    // However far a finger drags, the guns never aim into the seabed beside the car.
    parts.playerRig->addComponent<GunPitchLimit>()->guns = hud2->GunList;

    // The gameplay HUD keeps no control sets of its own; every button it had goes to this one.
    parts.hud->SharkControls = nullptr;
    parts.hud->roboControls = nullptr;
    std::vector<GameObject*> walk{parts.canvas};
    while (!walk.empty()) {
        GameObject* o = walk.back();
        walk.pop_back();
        if (auto* b = o->getComponent<Button>())
            for (UiBinding& binding : b->onClick)
                if (binding.target.get() == parts.hud) binding.target = hud2;
        for (std::size_t i = 0; i < o->childCount(); ++i) walk.push_back(o->child(i));
    }
    // The chase camera has no other views to offer.
    if (GameObject* view = parts.gameControls->find("CameraView")) view->setActive(false);

    const Vec2 corner(1.0f, 0.0f);
    pressButton(w, "FireButton", parts.carControls, corner, Vec2(-60.0f, 60.0f), Vec2(230.0f), "Fire", shots,
                "OnCarFireDown", nullptr, "FireButton");
    clickButton(w, "Refresh", parts.carControls, corner, Vec2(-260.0f, 320.0f), Vec2(140.0f), "Lift",
                car->getComponent<HurdleDetection>(), "OnRefreshBtn", "RefreshButton");
}

// The transformation controller, fire controls, minimap switch and the buttons bound to them.
void buildPlayerRig(World& w, GamePlayParts& parts, const Weapons& weapons) {
    parts.playerRig = w.createObject("PlayerRig");
    GameObject* rig = parts.playerRig;

    auto* minimap = rig->addComponent<MinimapController>();
    minimap->robot = parts.robot;
    minimap->car = parts.car;
    Minimap::trackPlayer(parts.robot);

    auto* shots = rig->addComponent<PlyerBulletController>();
    shots->GSound = ProceduralClips::shot();
    for (GameObject* car : parts.cars) shots->carspos.emplace_back(car->child(kCarMuzzle));
    shots->RoboBulletPos = parts.robot->child(kRobotMuzzle);
    shots->PBullet1 = weapons.bullet;

    auto* arm = rig->addComponent<BulletController>();
    arm->GSound = ProceduralClips::shot();
    arm->impactEffect = weapons.impact;
    arm->bulletPrefab = weapons.bolt;
    arm->RobobulletSpawn = robotArmMuzzle(parts.robot);
    arm->PlayerRobot = parts.robot;

    if (parts.rig == VehicleRig::GunRun) {
        buildGunRun(w, parts, shots);
        return;
    }

    Component* transformer = nullptr;
    const char* toRobot = "OnRoboClick";
    const char* toCar = nullptr;
    if (parts.rig == VehicleRig::Follow) {
        auto* t = rig->addComponent<RobotTransformation>();
        t->joystick1 = parts.joystick1;
        t->joystick2 = parts.joystick2;
        t->GamePanel = parts.driveControls;
        for (GameObject* car : parts.cars) t->cars.emplace_back(car);
        t->roboTransformation = parts.transformation;
        t->Robot = parts.robot;
        t->sharkControls = parts.sharkControls;
        t->RoboControls = parts.roboControls;
        t->CarControls = parts.carControls;
        transformer = t;
        toCar = "OncarClick";
    } else {
        auto* t = rig->addComponent<CarTransformation>();
        t->camRef = parts.transformation->child(0);
        t->playerAnim = parts.transformation->getComponent<Animator>();
        t->carTransformation = parts.transformation;
        t->Robot = parts.robot;
        t->car = parts.car;
        t->CarControls = parts.carControls;
        t->RoboControls = parts.roboControls;
        t->mccScript = minimap;
        transformer = t;
        toCar = "OnCarClick";
        auto* sticks = rig->addComponent<JoystickToActiveForm>();
        sticks->joystick1 = parts.joystick1;
        sticks->joystick2 = parts.joystick2;
        sticks->forms = {Ref<GameObject>(parts.robot), Ref<GameObject>(parts.car)};
        rig->addComponent<TouchSteering>()->forms = sticks->forms;
    }

    // Robot: the arm weapon first, so a key or pad press reaches the chest gun while the arm
    // weapon's button is hidden for its second.
    const Vec2 corner(1.0f, 0.0f);
    Button* armFire = pressButton(w, "FireButton", parts.roboControls, corner, Vec2(-60.0f, 60.0f),
                                  Vec2(230.0f), "Fire", arm, "RoboFireDown", "RoboFireUp", "FireButton");
    arm->RoboFireBtn = &armFire->gameObject();
    pressButton(w, "GunButton", parts.roboControls, corner, Vec2(-320.0f, 60.0f), Vec2(170.0f), "Gun", shots,
                "OnRoboFireDown", nullptr, "FireButton");
    clickButton(w, "Transform", parts.roboControls, corner, Vec2(-60.0f, 320.0f), Vec2(170.0f), "Car",
                transformer, toCar, "TransformButton");
    clickButton(w, "Refresh", parts.roboControls, corner, Vec2(-260.0f, 320.0f), Vec2(140.0f), "Lift",
                parts.robot->getComponent<HurdleDetection>(), "OnRefreshBtn", "RefreshButton");

    pressButton(w, "FireButton", parts.carControls, corner, Vec2(-60.0f, 60.0f), Vec2(230.0f), "Fire", shots,
                "OnCarFireDown", nullptr, "FireButton");
    clickButton(w, "Transform", parts.carControls, corner, Vec2(-60.0f, 320.0f), Vec2(170.0f), "Robot",
                transformer, toRobot, "TransformButton");
    clickButton(w, "Refresh", parts.carControls, corner, Vec2(-260.0f, 320.0f), Vec2(140.0f), "Lift",
                parts.car->getComponent<HurdleDetection>(), "OnRefreshBtn", "RefreshButton");
}

// Where the vehicle camera's views stand about the form in play, and what each looks at.
struct ViewPoint {
    Vec3 at;
    Vec3 lookAt;
};
constexpr std::array<ViewPoint, 3> kViewPoints{{
    {{7.0f, 3.0f, 1.0f}, {0.0f, 1.5f, 0.0f}},    // beside
    {{0.0f, 2.8f, 9.0f}, {0.0f, 1.5f, 0.0f}},    // ahead, looking back
    {{0.0f, 14.0f, -7.0f}, {0.0f, 0.0f, 3.0f}},  // high above
}};

// The vehicle camera's first target: a point that stays on the form in play, its second child
// holding the view points, so the views go with the car as well as the robot.
GameObject* buildViewPoints(World& w, GamePlayParts& parts) {
    GameObject* rig = w.createObject("CameraRig");
    auto* follow = rig->addComponent<FollowActiveForm>();
    follow->forms = {Ref<GameObject>(parts.robot), Ref<GameObject>(parts.car)};
    w.createObject("LookPoint", rig);
    GameObject* views = w.createObject("ViewPoints", rig);
    for (std::size_t k = 0; k < kViewPoints.size(); ++k) {
        GameObject* p = w.createObject("View" + std::to_string(k + 1), views);
        p->transform().setLocalPosition(kViewPoints[k].at);
        p->transform().setLocalRotation(lookRotation(kViewPoints[k].lookAt - kViewPoints[k].at));
    }
    return rig;
}

void rigCamera(World& w, GamePlayParts& parts) {
    GameObject* cam = parts.camera;
    auto* follow = cam->getComponent<SmoothFollow>();
    follow->target = parts.robot->child(kRobotLookPoint);
    follow->distance = 6.0f;
    follow->height = 2.2f;
    if (parts.rig != VehicleRig::GunRun) cam->addComponent<CameraSwitch>();

    if (parts.rig == VehicleRig::GunRun) {
        // A low chase camera behind the car; no introduction, and no view points to switch to.
        follow->setEnabled(false);
        auto* chase = cam->addComponent<VehicleCameraNew>();
        chase->target = parts.car;
        chase->distance = 8.5f;
        chase->height = 3.2f;
        chase->Angle = 14.0f;
        chase->lineOfSightMask = layerBit(0);
        chase->readKeys = false;
    }
    if (parts.rig == VehicleRig::Vehicle) {
        follow->setEnabled(false);
        auto* v = cam->addComponent<VehicleCamera>();
        v->target = buildViewPoints(w, parts);
        // Its C and R keys are the View and Restart buttons' through the bindings, as on the
        // follow rig: C cycles the views, R restarts only from an end-of-level panel.
        v->readKeys = false;
        v->cameraSwitchView.resize(kViewPoints.size());
        if (GameObject* view = parts.gameControls->find("CameraView")) {
            Button* b = view->getComponent<Button>();
            b->onClick.clear();
            b->bind(v, "CameraSwitch");
        }
        v->distance = 9.09f;
        v->Angle = 11.52f;
        v->height = 4.8f;
        v->lineOfSightMask = layerBit(0);
        v->lvlNo = parts.levelNo;
    }
    const Vec3 at = parts.player->transform().position();
    const Quat heading = parts.player->transform().rotation();
    cam->transform().setPosition(at + rotate(heading, Vec3(0.0f, 2.2f, -6.0f)));
    cam->transform().lookAt(at + Vec3(0.0f, 1.0f, 0.0f));
}

// Everything that belongs to the level being played, hung on the bare scene.
void buildLevel(World& w, GamePlayParts& parts, const std::vector<LevelData>& levels) {
    // Every start marker from its level's file.
    std::vector<Terrain> terrains;
    terrains.reserve(kLevelCount);
    for (int n = 1; n <= kLevelCount; ++n) {
        const LevelData& data = levels[n - 1];
        terrains.push_back(Terrain::forLevel(data));
        GameObject* marker = parts.startPositions->child(n - 1);
        marker->transform().setPosition(startMarkerPosition(data, terrains.back()));
        marker->transform().setEulerAngles(Vec3(0.0f, data.start.yaw, 0.0f));
    }

    const int lvl = Settings::getInt(kLevelNo, 0);
    // An unknown level is mended and the scene reloaded by the level controller; nothing to build.
    if (!isValidLevel(lvl)) return;
    const LevelData& data = levels[lvl - 1];
    const Terrain& terrain = terrains[lvl - 1];
    parts.levelNo = lvl;
    parts.rig = data.rig;

    PhysicsWorld& physics = PhysicsWorld::of(w);
    physics.setLayerCollision(kPlayerLayer, kPlayerShotLayer, false);
    physics.setLayerCollision(kPlayerShotLayer, kPlayerShotLayer, false);
    // Enemies are moved by their scripts as kinematic bodies: they touch, bite and hurt the
    // player, but never shove it along the seabed or down through it.
    physics.setLayerPush(kPlayerLayer, kEnemyLayer, false);
    // Nor do they shove each other: a pack of sharks closing on the player would drive the chasing
    // shark, the one enemy the physics moves, down through the seabed.
    physics.setLayerPush(kEnemyLayer, kEnemyLayer, false);
    applyUnderwaterLook(data.mood, RenderSettings::current());

    GameObject* marker = parts.startPositions->child(lvl - 1);
    parts.player->transform().setPositionAndRotation(marker->transform().position(),
                                                     marker->transform().rotation());

    const int chosen = chooseVehicleEntry(VehicleSelection::vehicle_no);
    buildForms(w, parts, chosen);
    GameObject* focus = w.createObject("PlayerFocus");
    auto* follow = focus->addComponent<FollowActiveForm>();
    follow->forms = {Ref<GameObject>(parts.robot), Ref<GameObject>(parts.car)};
    follow->offset = Vec3(0.0f, 1.0f, 0.0f);
    // What faces the player looks for these: the lamps turn to "Player", the enemies' guns aim at
    // "BulletRef", both on the form in play.
    focus->setTag("Player");
    GameObject* aim = w.createObject("BulletRef", focus);
    aim->setTag("BulletRef");
    aim->transform().setLocalPosition(Vec3(0.0f, 0.5f, 0.0f));
    auto* lamp = parts.player->child(0)->addComponent<FollowActiveForm>();
    lamp->forms = follow->forms;
    // Head high and aimed a little down, so it lights the way ahead rather than skimming over it.
    lamp->offset = Vec3(0.0f, 2.8f, 1.2f);
    lamp->tilt = Vec3(20.0f, 0.0f, 0.0f);

    EnemyTargets targets;
    targets.playerCar = parts.car;
    targets.playerRobot = parts.robot;
    for (GameObject* car : parts.cars) targets.carBitePoints.push_back(car->child(kCarBitePoint));
    targets.carAimPoint = parts.car->child(kCarBitePoint);
    targets.robotBitePoint = parts.robot->child(kRobotBitePoint);
    targets.chaseTarget = focus;
    const EnemyTemplates templates = createEnemyTemplates(w);
    LevelBuild built =
        buildLevelContent(w, data, terrain, templates, targets, parts.levelObjects->child(lvl - 1));
    parts.enemies = built.enemies;

    buildDriveControls(w, parts);
    giveCarsTheirHandling(parts);
    buildMinimap(w, parts, built.enemyObjects);
    buildCombatFeedback(w, parts, built.enemyObjects);
    buildPlayerRig(w, parts, buildWeaponTemplates(w));
}

}  // namespace

GamePlayParts buildGamePlayParts(World& w, const GamePlayLayout& layout) {
    buildError().clear();
    std::optional<std::vector<LevelData>> levels;
    if (layout.levels) {
        std::string error;
        levels = loadAllLevels(&error, layout.levelDataDir);
        // A broken level is never played: nothing of the scene is built.
        if (!levels) {
            buildError() = error;
            Log::error(error);
            Application::quit();
            return {};
        }
    }
    World::BuildScope scope(w);
    Joystick::setMover(moveThroughBody);
    GamePlayParts parts = buildBase(w, layout);
    buildHud(w, parts);
    if (levels) buildLevel(w, parts, *levels);
    buildCamera(w, parts);
    connect(parts);
    if (parts.robot) rigCamera(w, parts);
    return parts;
}

void buildGamePlayScene(World& world) {
    buildGamePlayParts(world);
}

void registerGamePlayScene(World& world) {
    world.registerScene(kGamePlaySceneName, buildGamePlayScene);
}

void registerGamePlayScene(World& world, const GamePlayLayout& layout) {
    world.registerScene(kGamePlaySceneName, [layout](World& w) { buildGamePlayParts(w, layout); });
}

const std::string& gamePlayBuildError() {
    return buildError();
}

void clearGamePlayBuildError() {
    buildError().clear();
}

// ---------------------------------------------------------------- behaviours of the player's rig

void moveThroughBody(GameObject& target, Vec3 worldVelocity, float dt) {
    Rigidbody* body = target.getComponent<Rigidbody>();
    if (!body || body->isKinematic() || !body->inSimulation()) {
        target.transform().setPosition(target.transform().position() + worldVelocity * dt);
        return;
    }
    const float speed = glm::length(worldVelocity);
    // A stick at rest leaves the glide to the water's drag.
    if (speed < 1e-4f) return;
    const Vec3 along = worldVelocity / speed;
    const Vec3 v = body->velocity();
    body->setVelocity(v - along * glm::dot(v, along) + worldVelocity);
}

}  // namespace ts
