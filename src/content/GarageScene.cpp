#include "content/GarageScene.h"

#include <algorithm>
#include <string>

#include "ads/MediationSettings.h"
#include "cameras/LevelOrbitCamera.h"
#include "content/GamePlayHud.h"
#include "content/ModelKit.h"
#include "content/Models.h"
#include "content/Vehicles.h"
#include "frontend/VehicleSelection.h"
#include "platform/adservice/AdPlacements.h"
#include "platform/adservice/AdService.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/maths/Maths.h"
#include "platform/remoteconfig/RemoteConfig.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/NumberFormat.h"

namespace ts {

using namespace hudkit;

namespace {

const Vec4 kStandColour{0.32f, 0.38f, 0.44f, 1.0f};
const Vec4 kFloorColour{0.12f, 0.2f, 0.24f, 1.0f};
const Vec4 kTrackColour{1.0f, 1.0f, 1.0f, 0.18f};
const Vec4 kFillColour{0.35f, 0.85f, 1.0f, 1.0f};
const Vec4 kLockedColour{0.25f, 0.05f, 0.08f, 0.9f};

void garageLook() {
    RenderSettings& r = RenderSettings::current();
    r = RenderSettings{};
    r.specular = 0.18f;
    r.rim = 0.4f;
    r.ambient = Vec3(0.35f, 0.42f, 0.48f);
    r.fogMode = FogMode::Exponential;
    r.fogColor = Vec3(0.04f, 0.2f, 0.3f);
    r.fogDensity = 0.025f;
    r.deepColor = Vec3(0.01f, 0.06f, 0.1f);
    r.surfaceColor = Vec3(0.2f, 0.5f, 0.62f);
}

GameObject* buildStage(World& w, std::vector<Ref<GameObject>>& cars) {
    GameObject* floor =
        kit::part(w, "Floor", nullptr, Vec3(0.0f, -0.05f, 0.0f),
                  {kit::piece(kit::rod(), kFloorColour, Vec3(0.0f), Vec3(0.0f), Vec3(80.0f, 0.1f, 80.0f))});
    (void)floor;
    GameObject* stand = kit::part(
        w, "Stand", nullptr, Vec3(0.0f),
        {kit::piece(kit::rod(), kStandColour, Vec3(0.0f, 0.2f, 0.0f), Vec3(0.0f), Vec3(9.0f, 0.4f, 9.0f)),
         kit::piece(kit::rod(), Vec4(0.35f, 0.85f, 1.0f, 1.0f), Vec3(0.0f, 0.05f, 0.0f), Vec3(0.0f),
                    Vec3(9.4f, 0.1f, 9.4f))});
    for (int k = 0; k < kVehicleCount; ++k) {
        GameObject* car = buildCar(w, k, stand);
        car->setName("Car" + std::to_string(k));
        car->transform().setLocalPosition(Vec3(0.0f, 0.4f, 0.0f));
        car->transform().setLocalEulerAngles(Vec3(0.0f, VehicleSelection::kShowYaw, 0.0f));
        // On show only: nothing drives it and nothing collides with it.
        for (auto* b : car->getComponents<Behaviour>()) b->setEnabled(false);
        car->setActive(k == 0);
        cars.emplace_back(car);
    }

    GameObject* sun = w.createObject("Light");
    sun->transform().setLocalRotation(eulerToQuat(Vec3(55.0f, -30.0f, 0.0f)));
    auto* light = sun->addComponent<Light>();
    light->type = LightType::Directional;
    light->color = Vec3(0.85f, 0.95f, 1.0f);
    light->intensity = 1.1f;
    GameObject* spot = w.createObject("Spot");
    spot->transform().setPosition(Vec3(0.0f, 9.0f, 0.0f));
    auto* lamp = spot->addComponent<Light>();
    lamp->type = LightType::Point;
    lamp->range = 20.0f;
    lamp->intensity = 1.2f;
    lamp->color = Vec3(0.7f, 0.95f, 1.0f);
    return stand;
}

LevelOrbitCamera* buildOrbitRig(World& w) {
    GameObject* root = w.createObject("OrbitRig");
    root->transform().setPosition(Vec3(0.0f, 1.2f, 0.0f));
    GameObject* yaw = w.createObject("Yaw", root);
    GameObject* pitch = w.createObject("Pitch", yaw);
    GameObject* cam = w.createObject("MainCamera", pitch);
    cam->setTag("MainCamera");
    auto* camera = cam->addComponent<Camera>();
    camera->fieldOfView = 50.0f;
    camera->backgroundColor = Vec4(0.02f, 0.14f, 0.22f, 1.0f);
    auto* orbit = root->addComponent<LevelOrbitCamera>();
    orbit->ViewCameraTargetTransform = yaw;
    orbit->ViewCameraHeightTransform = pitch;
    orbit->ViewCameraTransform = cam;
    // A three-quarter view of the front of the car on show; the rest is the rig's defaults.
    orbit->ViewCameraTargetRotationY = orbit->DesiredCameraTargetRotationY = -105.0f;
    orbit->ViewCameraRotationX = orbit->DesiredCameraRotationX = -18.0f;
    orbit->ViewCameraZoomDistance = orbit->DesiredCameraZoomDistance = 10.0f;
    orbit->ViewCameraZoomMIN = 6.0f;
    orbit->ViewCameraZoomMAX = 22.0f;
    return orbit;
}

Image* bar(World& w, GameObject* parent, const std::string& name, float y) {
    GameObject* row = element(w, name, parent, Vec2(0.0f, 1.0f), Vec2(20.0f, y), Vec2(420.0f, 60.0f));
    row->getComponent<UiRect>()->pivot = Vec2(0.0f, 1.0f);
    label(w, "Label", row, Vec2(0.0f, 1.0f), Vec2(0.0f, 0.0f), Vec2(170.0f, 40.0f), name, 30.0f,
          TextAnchor::MiddleLeft)
        ->gameObject()
        .getComponent<UiRect>()
        ->pivot = Vec2(0.0f, 1.0f);
    GameObject* track = element(w, "Track", row, Vec2(0.0f, 1.0f), Vec2(175.0f, -10.0f), Vec2(220.0f, 20.0f));
    track->getComponent<UiRect>()->pivot = Vec2(0.0f, 1.0f);
    auto* back = track->addComponent<Image>();
    back->color = kTrackColour;
    back->cornerRadius = 10.0f;
    back->raycastTarget = false;
    GameObject* fill = stretched(w, "Fill", track);
    auto* f = fill->addComponent<Image>();
    f->color = kFillColour;
    f->cornerRadius = 10.0f;
    f->fillMethod = FillMethod::Horizontal;
    f->raycastTarget = false;
    return f;
}

Image* panelOn(GameObject* o, Vec4 colour, float radius) {
    auto* img = o->addComponent<Image>();
    img->color = colour;
    img->cornerRadius = radius;
    img->raycastTarget = false;
    return img;
}

}  // namespace

void buildGarageScene(World& w) {
    World::BuildScope scope(w);
    time::setTimeScale(1.0f);
    MediationSettings::ensureConfigured();
    garageLook();

    auto* garageObj = w.createObject("Garage");
    auto* garage = garageObj->addComponent<VehicleSelection>();
    GameObject* stand = buildStage(w, garage->cars);
    (void)stand;
    for (const auto& v : kVehicles) garage->xps.push_back(v.price);
    garageObj->addComponent<RemoteConfigFetch>();
    LevelOrbitCamera* orbit = buildOrbitRig(w);

    GameObject* canvas = w.createObject("Canvas");
    canvas->addComponent<Canvas>();
    auto* full = canvas->addComponent<UiRect>();
    full->anchorMin = Vec2(0.0f);
    full->anchorMax = Vec2(1.0f);
    full->size = Vec2(0.0f);
    auto* banner = canvas->addComponent<BannerPlacement>();
    banner->unit = MediationSettings::bannerAdUnitId;
    banner->position = MediationSettings::bannerPosition;
    banner->size = MediationSettings::bannerSize;

    // The stage: dragging over it turns the camera, the wheel zooms.
    GameObject* area = stretched(w, "OrbitArea", canvas);
    auto* drag = area->addComponent<DragArea>();
    auto* pointer = area->addComponent<OrbitPointerControl>();
    pointer->orbit = orbit;
    pointer->area = drag;

    label(w, "Title", canvas, Vec2(0.5f, 1.0f), Vec2(0.0f, -130.0f), Vec2(900.0f, 90.0f), "GARAGE", 72.0f);
    label(w, "XPLabel", canvas, Vec2(0.0f, 1.0f), Vec2(60.0f, -40.0f), Vec2(420.0f, 50.0f), "Garage credit",
          32.0f, TextAnchor::MiddleLeft);
    garage->XPText = label(w, "XPText", canvas, Vec2(0.0f, 1.0f), Vec2(60.0f, -95.0f), Vec2(420.0f, 70.0f),
                           "", 52.0f, TextAnchor::MiddleLeft);
    garage->XPText->bold = true;

    // Stats of the vehicle on show.
    GameObject* stats =
        element(w, "Stats", canvas, Vec2(1.0f, 0.5f), Vec2(-40.0f, 80.0f), Vec2(460.0f, 380.0f));
    panelOn(stats, kPanelColour, 24.0f);
    auto* view = garageObj->addComponent<GarageStatsView>();
    view->garage = garage;
    view->name =
        label(w, "Name", stats, Vec2(0.5f, 1.0f), Vec2(0.0f, -45.0f), Vec2(420.0f, 60.0f), "", 44.0f);
    view->name->bold = true;
    view->strength = bar(w, stats, "Strength", -100.0f);
    view->speed = bar(w, stats, "Speed", -170.0f);
    view->handling = bar(w, stats, "Handling", -240.0f);
    view->acceleration = bar(w, stats, "Acceleration", -310.0f);

    garage->left = &clickButton(w, "Left", canvas, Vec2(0.0f, 0.5f), Vec2(60.0f, 0.0f), Vec2(130.0f), "<",
                                garage, "OnBackButton", "PreviousVehicleButton")
                        ->gameObject();
    garage->right = &clickButton(w, "Right", canvas, Vec2(1.0f, 0.5f), Vec2(-540.0f, 0.0f), Vec2(130.0f), ">",
                                 garage, "OnNextButton", "NextVehicleButton")
                         ->gameObject();

    // Locked overlay: the price and the buy button.
    GameObject* locked =
        element(w, "LockedDialog", canvas, Vec2(0.5f, 0.0f), Vec2(0.0f, 40.0f), Vec2(620.0f, 180.0f));
    panelOn(locked, kLockedColour, 28.0f);
    label(w, "Lock", locked, Vec2(0.5f, 1.0f), Vec2(0.0f, -10.0f), Vec2(560.0f, 50.0f), "Locked", 36.0f);
    garage->buyText =
        label(w, "Price", locked, Vec2(0.0f, 0.0f), Vec2(30.0f, 30.0f), Vec2(300.0f, 80.0f), "", 52.0f);
    garage->buyText->bold = true;
    clickButton(w, "BuyButton", locked, Vec2(1.0f, 0.0f), Vec2(-30.0f, 30.0f), Vec2(240.0f, 90.0f), "Buy",
                garage, "BuyButtonClicked", "BuyVehicleButton");
    garage->Lockeddialoge = locked;

    garage->selectButton =
        &clickButton(w, "SelectButton", canvas, Vec2(0.5f, 0.0f), Vec2(0.0f, 60.0f), Vec2(420.0f, 120.0f),
                     "Select", garage, "SelectButton", "SelectVehicleButton")
             ->gameObject();
    clickButton(w, "BackButton", canvas, Vec2(0.0f, 0.0f), Vec2(40.0f, 40.0f), Vec2(220.0f, 100.0f), "Back",
                garage, "baCK", "BackButton");

    Button* watch =
        clickButton(w, "WatchVideoButton", canvas, Vec2(1.0f, 0.0f), Vec2(-40.0f, 40.0f),
                    Vec2(440.0f, 100.0f), "Watch a video", garage, "UserOptToWatchAd", "WatchVideoButton");
    watch->gameObject().addComponent<RewardedVideoPreload>()->unit = MediationSettings::rewardedAdUnitId;
    label(w, "VideoHint", canvas, Vec2(1.0f, 0.0f), Vec2(-40.0f, 150.0f), Vec2(440.0f, 40.0f),
          "credit + your winnings + 500", 28.0f);

    auto* rewards = garageObj->addComponent<GarageRewards>();
    rewards->garage = garage;
    rewards->advertUnit = MediationSettings::interOnSelectionAdUnitId;
    Button* bonus = clickButton(w, "AdBonusButton", canvas, Vec2(1.0f, 0.0f), Vec2(-40.0f, 210.0f),
                                Vec2(440.0f, 90.0f), "Advert: +200", rewards, "WatchAdvert");
    rewards->adBonusButton = &bonus->gameObject();
    rewards->streakText = label(w, "StreakText", canvas, Vec2(1.0f, 0.0f), Vec2(-40.0f, 310.0f),
                                Vec2(440.0f, 40.0f), "", 26.0f);

    // The orbit camera's buttons (the keys are W A S D Q E).
    GameObject* orbitRow =
        element(w, "Orbit", canvas, Vec2(0.0f, 0.0f), Vec2(40.0f, 170.0f), Vec2(600.0f, 80.0f));
    const struct {
        const char* name;
        const char* caption;
        const char* op;
    } orbitButtons[] = {
        {"TurnLeft", "Left", "RotateCameraCounterClockwise"},
        {"TurnRight", "Right", "RotateCameraClockwise"},
        {"TiltUp", "Up", "RotateCameraUp"},
        {"TiltDown", "Down", "RotateCameraDown"},
        {"ZoomIn", "+", "ZoomCameraIn"},
        {"ZoomOut", "\xE2\x80\x93", "ZoomCameraOut"},
        {"ResetView", "Reset", "ResetViewCameraToDefaults"},
    };
    label(w, "Caption", orbitRow, Vec2(0.0f, 1.0f), Vec2(0.0f, 30.0f), Vec2(600.0f, 36.0f),
          "Camera (or drag the stage, mouse wheel, W A S D Q E)", 24.0f, TextAnchor::MiddleLeft);
    float x = 0.0f;
    for (const auto& b : orbitButtons) {
        clickButton(w, b.name, orbitRow, Vec2(0.0f, 0.5f), Vec2(x, 0.0f), Vec2(80.0f, 70.0f), b.caption,
                    orbit, b.op);
        x += 86.0f;
    }

    GameObject* notice =
        element(w, "NotEnoughCash", canvas, Vec2(0.5f), Vec2(0.0f, -60.0f), Vec2(820.0f, 140.0f));
    panelOn(notice, Vec4(0.45f, 0.08f, 0.08f, 0.92f), 28.0f);
    label(w, "Text", notice, Vec2(0.5f), Vec2(0.0f), Vec2(780.0f, 120.0f), "Not enough garage credit", 52.0f);
    notice->setActive(false);
    garage->notEnoughCash = notice;
}

void registerGarageScene(World& world) {
    world.registerScene(kGarageSceneName, buildGarageScene);
}

// ---------------------------------------------------------------- garage behaviours

void GarageStatsView::onUpdate() {
    VehicleSelection* g = garage.get();
    if (!g || g->carNo < 0 || g->carNo >= kVehicleCount) return;
    const VehicleSpec& v = kVehicles[g->carNo];
    const VehicleStats s = vehicleStats(v);
    if (name) name->text = std::string(v.name);
    if (strength) strength->setFillAmount(s.strength);
    if (speed) speed->setFillAmount(s.speed);
    if (handling) handling->setFillAmount(s.handling);
    if (acceleration) acceleration->setFillAmount(s.acceleration);
}

void GarageRewards::onEnable() {
    AdService& ads = AdService::instance();
    if (ids_.video == 0)
        ids_.video = ads.addRewardedVideoCompletedListener([this] {
            ++videosWatched;
            if (videosWatched == videosForAllVehicles)
                if (VehicleSelection* g = garage.get()) g->car_Rewawd();
            showStreak();
        });
    if (ids_.advert == 0)
        ids_.advert = ads.addInterstitialSeenListener([this] {
            if (VehicleSelection* g = garage.get()) g->onRewardedVideoAdShownEvent();
        });
    ads.loadInterstitial(advertUnit);
    showStreak();
}

void GarageRewards::onUpdate() {
    // The advert offer exists only while adverts are switched on.
    if (GameObject* b = adBonusButton.get()) {
        const bool on = AdService::adsSwitchedOn();
        if (b->activeSelf() != on) b->setActive(on);
        if (on) AdService::instance().loadInterstitial(advertUnit);
    }
}

void GarageRewards::onDisable() {
    AdService& ads = AdService::instance();
    if (ids_.video) ads.removeRewardedVideoCompletedListener(ids_.video);
    if (ids_.advert) ads.removeInterstitialSeenListener(ids_.advert);
    ids_ = Ids{};
}

void GarageRewards::WatchAdvert() {
    AdService& ads = AdService::instance();
    ads.loadInterstitial(advertUnit);
    ads.showInterstitial(advertUnit);
}

void GarageRewards::showStreak() {
    if (!streakText) return;
    if (videosWatched >= videosForAllVehicles)
        streakText->text = "Every vehicle unlocked";
    else
        streakText->text = std::to_string(videosWatched) + " of " + std::to_string(videosForAllVehicles) +
                           " videos in a row unlock every vehicle";
}

void OrbitPointerControl::onUpdate() {
    LevelOrbitCamera* o = orbit.get();
    if (!o) return;
    if (DragArea* a = area.get()) {
        const Vec2 d = a->dragAmount();
        o->DesiredCameraTargetRotationY += d.x * kDegreesPerUnit;
        o->DesiredCameraRotationX = std::clamp(o->DesiredCameraRotationX - d.y * kDegreesPerUnit,
                                               -LevelOrbitCamera::kPitchLimit, LevelOrbitCamera::kPitchLimit);
    }
    const float wheel = Input::mouseWheel();
    if (wheel != 0.0f)
        o->DesiredCameraZoomDistance = std::clamp(o->DesiredCameraZoomDistance - wheel * kZoomPerNotch,
                                                  o->ViewCameraZoomMIN, o->ViewCameraZoomMAX);
}

}  // namespace ts
