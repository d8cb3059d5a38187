/*
 * Builds the garage, where the player views the vehicles on a stand, buys or selects one and
 * watches adverts for rewards, and runs the behaviours that keep that screen up to date.
 * buildGarageScene makes the stage, the orbit camera rig and the canvas inside one build scope and
 * stores what VehicleSelection needs in its fields; the buttons reach their targets through
 * operation names. From then on the stats view polls the garage for the vehicle on show, the
 * pointer control passes drags and wheel turns to the rig as wanted values, and the rewards
 * behaviour listens to the advert service while enabled and calls the garage when a reward is due.
 */
#include "content/GarageScene.h"

#include <algorithm>
#include <string>

#include "ads/MediationSettings.h"
#include "cameras/LevelOrbitCamera.h"
#include "content/ModelKit.h"
#include "content/Models.h"
#include "content/UiKit.h"
#include "content/Vehicles.h"
#include "frontend/VehicleSelection.h"
#include "platform/adservice/AdPlacements.h"
#include "platform/adservice/AdService.h"
#include "platform/core/World.h"
#include "platform/input/ControlName.h"
#include "platform/input/Input.h"
#include "platform/maths/Maths.h"
#include "platform/remoteconfig/RemoteConfig.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/NumberFormat.h"
#include "platform/ui/Widgets.h"

namespace ts {

namespace {

const Vec4 kStandColour{0.32f, 0.38f, 0.44f, 1.0f};
const Vec4 kFloorColour{0.12f, 0.2f, 0.24f, 1.0f};
const Vec4 kTrackColour{1.0f, 1.0f, 1.0f, 0.18f};
const Vec4 kFillColour{0.35f, 0.85f, 1.0f, 1.0f};
const Vec4 kLockedColour{0.28f, 0.06f, 0.1f, 0.85f};

// The render settings are shared, so they are first put back to their defaults; otherwise a value
// set by an earlier scene and not named here would carry over into the garage.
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

// Appends one car for each vehicle number in order, so a car's index in the list is its vehicle
// number; the list has to be empty on entry for that to hold. The cars are children of the stand
// and share one spot on it.
GameObject* buildStage(World& w, std::vector<Ref<GameObject>>& cars) {
    GameObject* floor =
        kit::part(w, "Floor", nullptr, Vec3(0.0f, -0.05f, 0.0f),
                  {kit::piece(kit::rod(), kFloorColour, Vec3(0.0f), Vec3(0.0f), Vec3(80.0f, 0.1f, 80.0f))});
    (void)floor;
    // The main disc is 0.4 high and centred at 0.2, so its top lies at 0.4, the height at which
    // the cars are placed below. Change one and the other must follow, or the cars sink or float.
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
        // All the cars stand in the same place, so just one may be active at a time; vehicle 0 is
        // the one left showing at the start.
        car->setActive(k == 0);
        cars.emplace_back(car);
    }

    GameObject* sun = w.createObject("Light");
    // A directional light shines the same way everywhere, so only its rotation matters; the point
    // light below is the opposite case and only needs a position.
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

// Turn, tilt and camera sit on nested objects, so yaw turns the pitch object along with it and
// neither angle disturbs the other. The root is the pivot, 1.2 above the floor and so 0.8 above
// the top of the stand.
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
    // The current and the wanted value are set to the same number, here and for the yaw and zoom,
    // so the rig has no gap to close and the scene opens on this view instead of swinging into it.
    orbit->ViewCameraRotationX = orbit->DesiredCameraRotationX = -18.0f;
    orbit->ViewCameraZoomDistance = orbit->DesiredCameraZoomDistance = 10.0f;
    // OrbitPointerControl clamps the wheel zoom to these two limits, so the starting distance of
    // 10 has to lie between them.
    orbit->ViewCameraZoomMIN = 6.0f;
    orbit->ViewCameraZoomMAX = 22.0f;
    return orbit;
}

// Makes one stat row and returns its fill image, whose fill amount the stats view sets later. The
// name doubles as the visible caption. The row hangs from the top centre of its parent, so y is
// negative going down. Inside it the caption covers -205 to -5 and the track -5 to 205, which meet
// without overlapping in a row 420 wide.
Image* bar(World& w, GameObject* parent, const std::string& name, float y) {
    GameObject* row = ui::rect(w, parent, name, Vec2(0.0f, y), Vec2(420.0f, 50.0f), Vec2(0.5f, 1.0f));
    ui::label(w, row, "Label", name, Vec2(-105.0f, 0.0f), Vec2(200.0f, 40.0f), 30.0f, TextAnchor::MiddleLeft);
    GameObject* track = ui::rect(w, row, "Track", Vec2(100.0f, 0.0f), Vec2(210.0f, 20.0f));
    auto* back = track->addComponent<Image>();
    back->color = kTrackColour;
    back->cornerRadius = 10.0f;
    back->raycastTarget = false;
    auto* f = ui::fill(w, track, "Fill")->addComponent<Image>();
    f->color = kFillColour;
    f->cornerRadius = 10.0f;
    f->fillMethod = FillMethod::Horizontal;
    f->raycastTarget = false;
    return f;
}

// The background ignores the pointer, so it does not take drags meant for the orbit area that
// fills the canvas.
Image* panelOn(GameObject* o, Vec4 colour, float radius) {
    auto* img = o->addComponent<Image>();
    img->color = colour;
    img->cornerRadius = radius;
    img->raycastTarget = false;
    return img;
}

// Places a label by another anchor of its parent than the centre.
Text* anchored(Text* t, Vec2 anchor) {
    auto* r = t->gameObject().getComponent<UiRect>();
    // Equal minimum and maximum anchors keep the label at its own size and make its position an
    // offset from that point. VideoHint, at (-270, 165) with anchor (1, 0), is placed 270 left of
    // the right edge and 165 above the bottom.
    r->anchorMin = r->anchorMax = anchor;
    return t;
}

// The operation is looked up by its text, so renaming a method on the target means changing the
// string here too; the compiler will not notice a mismatch. The control name is optional, and the
// orbit and advert buttons go without one. The same button comes back so that calls can be
// chained.
Button* bound(Button* b, Component* target, const char* operation, const char* control = nullptr) {
    b->bind(target, operation);
    if (control) b->gameObject().addComponent<ControlName>(control);
    return b;
}

}  // namespace

void buildGarageScene(World& w) {
    // Holds back the start of the new components until the scene is complete. Many fields are
    // filled in after addComponent, and GarageRewards, for one, already uses its advert unit and
    // streak text in onEnable.
    World::BuildScope scope(w);
    // The time scale is global, so a value left by another scene would still apply here.
    time::setTimeScale(1.0f);
    // Has to run before the banner, rewarded and interstitial unit ids are copied into components
    // further down.
    MediationSettings::ensureConfigured();
    garageLook();

    auto* garageObj = w.createObject("Garage");
    auto* garage = garageObj->addComponent<VehicleSelection>();
    GameObject* stand = buildStage(w, garage->cars);
    (void)stand;
    // Prices are added in vehicle order, so entry n of the price list belongs to entry n of the
    // car list.
    for (const auto& v : kVehicles) garage->xps.push_back(v.price);
    garageObj->addComponent<RemoteConfigFetch>();
    LevelOrbitCamera* orbit = buildOrbitRig(w);

    GameObject* canvas = ui::canvas(w, "Canvas");
    auto* banner = canvas->addComponent<BannerPlacement>();
    banner->unit = MediationSettings::bannerAdUnitId;
    banner->position = MediationSettings::bannerPosition;
    banner->size = MediationSettings::bannerSize;

    // The stage: dragging over it turns the camera, the wheel zooms.
    GameObject* area = ui::fill(w, canvas, "OrbitArea");
    auto* drag = area->addComponent<DragArea>();
    // The drag area only reports movement; this component turns it into wanted angles for the rig.
    auto* pointer = area->addComponent<OrbitPointerControl>();
    pointer->orbit = orbit;
    pointer->area = drag;

    Text* title = ui::label(w, canvas, "Title", "GARAGE", Vec2(0.0f, -175.0f), Vec2(900.0f, 110.0f), 96.0f,
                            TextAnchor::MiddleCenter, FontFace::Title);
    title->gameObject().getComponent<UiRect>()->anchorMin =
        title->gameObject().getComponent<UiRect>()->anchorMax = Vec2(0.5f, 1.0f);
    GameObject* badge =
        ui::rect(w, canvas, "Credit", Vec2(270.0f, -80.0f), Vec2(460.0f, 110.0f), Vec2(0.0f, 1.0f));
    panelOn(badge, ui::kPanelColor, 50.0f);
    ui::addIcon(w, badge, icons::kMonetizationOn, 60.0f, Vec2(-170.0f, 0.0f))->color = ui::kGold;
    ui::label(w, badge, "Caption", "Garage credit", Vec2(40.0f, 28.0f), Vec2(340.0f, 36.0f), 26.0f,
              TextAnchor::MiddleLeft);
    // The credit figure is a child of the canvas, not of the badge, and is laid over it by
    // position alone: the badge covers x from 40 to 500 and the text 140 to 480, to the right of
    // the icon. Moving the badge means moving this text as well.
    garage->XPText = ui::label(w, canvas, "XPText", "", Vec2(310.0f, -102.0f), Vec2(340.0f, 60.0f), 52.0f,
                               TextAnchor::MiddleLeft);
    garage->XPText->gameObject().getComponent<UiRect>()->anchorMin =
        garage->XPText->gameObject().getComponent<UiRect>()->anchorMax = Vec2(0.0f, 1.0f);
    garage->XPText->color = ui::kGold;

    // Stats of the vehicle on show.
    GameObject* stats = ui::panel(w, canvas, "Stats", Vec2(-270.0f, 80.0f), Vec2(460.0f, 400.0f), "", false,
                                  Vec2(1.0f, 0.5f));
    auto* view = garageObj->addComponent<GarageStatsView>();
    view->garage = garage;
    view->name = ui::label(w, stats, "Name", "", Vec2(0.0f, -50.0f), Vec2(420.0f, 70.0f), 50.0f,
                           TextAnchor::MiddleCenter, FontFace::Title);
    view->name->gameObject().getComponent<UiRect>()->anchorMin =
        view->name->gameObject().getComponent<UiRect>()->anchorMax = Vec2(0.5f, 1.0f);
    // The rows are 70 apart and 50 high. The last one, at -335, ends at -360 inside the 400 high
    // panel, so a fifth row would need a taller panel.
    view->strength = bar(w, stats, "Strength", -125.0f);
    view->speed = bar(w, stats, "Speed", -195.0f);
    view->handling = bar(w, stats, "Handling", -265.0f);
    view->acceleration = bar(w, stats, "Acceleration", -335.0f);

    Button* left = ui::button(w, canvas, "Left",
                              {.pos = Vec2(125.0f, 0.0f),
                               .size = Vec2(130.0f),
                               .label = "<",
                               .fontSize = 80.0f,
                               .anchor = Vec2(0.0f, 0.5f)});
    // OnBackButton here pages to the previous vehicle; the operation of the Back button at the
    // bottom left is the separate baCK. The garage keeps the button's object, not the button
    // itself.
    garage->left = &bound(left, garage, "OnBackButton", "PreviousVehicleButton")->gameObject();
    // Set far in from the right edge to clear the stats panel: the panel covers 40 to 500 from
    // that edge and this button 545 to 675.
    Button* right = ui::button(w, canvas, "Right",
                               {.pos = Vec2(-610.0f, 0.0f),
                                .size = Vec2(130.0f),
                                .label = ">",
                                .fontSize = 80.0f,
                                .anchor = Vec2(1.0f, 0.5f)});
    garage->right = &bound(right, garage, "OnNextButton", "NextVehicleButton")->gameObject();

    // Locked overlay: the price and the buy button.
    GameObject* locked = ui::panel(w, canvas, "LockedDialog", Vec2(0.0f, 130.0f), Vec2(660.0f, 180.0f), "",
                                   false, Vec2(0.5f, 0.0f));
    locked->getComponent<Image>()->color = kLockedColour;
    ui::addIcon(w, locked, icons::kLock, 64.0f, Vec2(-260.0f, 0.0f));
    garage->buyText = ui::label(w, locked, "Price", "", Vec2(-80.0f, 0.0f), Vec2(260.0f, 80.0f), 56.0f);
    garage->buyText->color = ui::kGold;
    bound(ui::button(w, locked, "BuyButton",
                     {.pos = Vec2(180.0f, 0.0f),
                      .size = Vec2(240.0f, 110.0f),
                      .icon = icons::kShoppingCart,
                      .label = "Buy",
                      .color = ui::kPrimaryColor}),
          garage, "BuyButtonClicked", "BuyVehicleButton");
    garage->Lockeddialoge = locked;

    // Shares its place at the bottom centre with the locked dialog and would overlap it, so only
    // one of the two should be active at a time; the garage holds both objects.
    Button* select = ui::button(w, canvas, "SelectButton",
                                {.pos = Vec2(0.0f, 130.0f),
                                 .size = Vec2(440.0f, 130.0f),
                                 .icon = icons::kCheckCircle,
                                 .label = "Select",
                                 .color = ui::kPrimaryColor,
                                 .fontSize = 52.0f,
                                 .anchor = Vec2(0.5f, 0.0f)});
    garage->selectButton = &bound(select, garage, "SelectButton", "SelectVehicleButton")->gameObject();
    bound(ui::button(w, canvas, "BackButton",
                     {.pos = Vec2(150.0f, 90.0f),
                      .size = Vec2(230.0f, 100.0f),
                      .icon = icons::kArrowBack,
                      .label = "Back",
                      .anchor = Vec2(0.0f, 0.0f)}),
          garage, "baCK", "GarageBackButton");

    Button* watch = ui::button(w, canvas, "WatchVideoButton",
                               {.pos = Vec2(-270.0f, 90.0f),
                                .size = Vec2(460.0f, 100.0f),
                                .icon = icons::kOndemandVideo,
                                .label = "Watch a video",
                                .anchor = Vec2(1.0f, 0.0f)});
    bound(watch, garage, "UserOptToWatchAd", "WatchVideoButton");
    watch->gameObject().addComponent<RewardedVideoPreload>()->unit = MediationSettings::rewardedAdUnitId;
    anchored(ui::label(w, canvas, "VideoHint", "credit + your winnings + 500", Vec2(-270.0f, 165.0f),
                       Vec2(460.0f, 40.0f), 28.0f),
             Vec2(1.0f, 0.0f));

    auto* rewards = garageObj->addComponent<GarageRewards>();
    rewards->garage = garage;
    rewards->advertUnit = MediationSettings::interOnSelectionAdUnitId;
    // The +200 is caption text only. No amount is passed from here, so the caption has to be kept
    // in step by hand with what the garage grants.
    Button* bonus = ui::button(w, canvas, "AdBonusButton",
                               {.pos = Vec2(-270.0f, 245.0f),
                                .size = Vec2(460.0f, 90.0f),
                                .icon = icons::kMonetizationOn,
                                .label = "Advert: +200",
                                .anchor = Vec2(1.0f, 0.0f)});
    rewards->adBonusButton = &bound(bonus, rewards, "WatchAdvert")->gameObject();
    rewards->streakText =
        anchored(ui::label(w, canvas, "StreakText", "", Vec2(-270.0f, 320.0f), Vec2(520.0f, 40.0f), 26.0f),
                 Vec2(1.0f, 0.0f));

    // The orbit camera's buttons (the keys are W A S D Q E).
    GameObject* orbitRow =
        ui::rect(w, canvas, "Orbit", Vec2(340.0f, 230.0f), Vec2(600.0f, 80.0f), Vec2(0.0f, 0.0f));
    ui::label(w, orbitRow, "Caption", "Camera: buttons, drag, mouse wheel or W A S D Q E", Vec2(0.0f, 60.0f),
              Vec2(600.0f, 36.0f), 24.0f);
    // An icon of 0 stands for a button with a caption only, and an empty caption for one with an
    // icon only. Each operation name must be one the orbit camera offers.
    const struct {
        const char* name;
        const char* caption;
        char32_t icon;
        const char* op;
    } orbitButtons[] = {
        {"TurnLeft", "Left", 0, "RotateCameraCounterClockwise"},
        {"TurnRight", "Right", 0, "RotateCameraClockwise"},
        {"TiltUp", "Up", 0, "RotateCameraUp"},
        {"TiltDown", "Down", 0, "RotateCameraDown"},
        {"ZoomIn", "+", 0, "ZoomCameraIn"},
        {"ZoomOut", "\xE2\x80\x93", 0, "ZoomCameraOut"},
        {"ResetView", "", icons::kReplay, "ResetViewCameraToDefaults"},
    };
    // Seven buttons 80 wide at steps of 86 leave gaps of 6 and run from -258 to -258 + 6 * 86 =
    // 258, so the row is centred. Adding or removing a button calls for a new starting x.
    float x = -258.0f;
    for (const auto& b : orbitButtons) {
        bound(ui::button(w, orbitRow, b.name,
                         {.pos = Vec2(x, 0.0f),
                          .size = Vec2(80.0f, 70.0f),
                          .icon = b.icon,
                          .label = b.caption,
                          .fontSize = 28.0f}),
              orbit, b.op);
        x += 86.0f;
    }

    GameObject* notice = ui::panel(w, canvas, "NotEnoughCash", Vec2(0.0f, -60.0f), Vec2(860.0f, 150.0f));
    notice->getComponent<Image>()->color = Vec4(0.45f, 0.08f, 0.08f, 0.92f);
    ui::label(w, notice, "Text", "Not enough garage credit", Vec2(0.0f), Vec2(800.0f, 120.0f), 52.0f);
    // Built hidden; the garage is given the object so that it can show the notice when it is
    // needed.
    notice->setActive(false);
    garage->notEnoughCash = notice;
}

void registerGarageScene(World& world) {
    world.registerScene(kGarageSceneName, buildGarageScene);
}

// ---------------------------------------------------------------- garage behaviours

void GarageStatsView::onUpdate() {
    VehicleSelection* g = garage.get();
    // The garage is polled every frame, so paging to another vehicle needs no call to this view.
    // The number is checked because it indexes the vehicle table; when it is out of range or the
    // garage is gone, the last values stay on screen.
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
    // An id of 0 means not registered, so enabling again cannot add a second listener that would
    // count each video twice. The listeners hold a plain pointer to this object, which is why
    // onDisable must remove them.
    if (ids_.video == 0)
        ids_.video = ads.addRewardedVideoCompletedListener([this] {
            ++videosWatched;
            // Testing for equality makes the unlock happen on the one video that reaches the
            // target; later videos only raise the count.
            if (videosWatched == videosForAllVehicles)
                if (VehicleSelection* g = garage.get()) g->car_Rewawd();
            showStreak();
        });
    if (ids_.advert == 0)
        ids_.advert = ads.addInterstitialSeenListener([this] {
            // An advert seen to the end of this path is credited through the garage's own handler,
            // the same object that owns the credit text.
            if (VehicleSelection* g = garage.get()) g->onRewardedVideoAdShownEvent();
        });
    // Requested ahead of time, so an advert has a chance to be ready before the button is pressed.
    ads.loadInterstitial(advertUnit);
    showStreak();
}

void GarageRewards::onUpdate() {
    // The advert offer exists only while adverts are switched on.
    if (GameObject* b = adBonusButton.get()) {
        const bool on = AdService::adsSwitchedOn();
        // Switches the button only when its state differs, not every frame. This behaviour lives
        // on the garage object and not on the button, so it keeps running while the button is
        // hidden and can bring it back.
        if (b->activeSelf() != on) b->setActive(on);
        if (on) AdService::instance().loadInterstitial(advertUnit);
    }
}

void GarageRewards::onDisable() {
    AdService& ads = AdService::instance();
    if (ids_.video) ads.removeRewardedVideoCompletedListener(ids_.video);
    if (ids_.advert) ads.removeInterstitialSeenListener(ids_.advert);
    // Clearing the ids lets the next onEnable register again; with the old values left in place
    // its checks for 0 would skip both listeners. The count of watched videos is not touched.
    ids_ = Ids{};
}

// Only asks for the advert to be shown. The reward comes later, through the interstitial listener
// added in onEnable, so nothing is credited here.
void GarageRewards::WatchAdvert() {
    AdService& ads = AdService::instance();
    ads.loadInterstitial(advertUnit);
    ads.showInterstitial(advertUnit);
}

void GarageRewards::showStreak() {
    if (!streakText) return;
    // The count can go past the target, so this compares with >= to keep the final message up.
    // Below it, 1 video with a target of 3 would read "1 of 3 videos in a row unlock every
    // vehicle".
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
        // Yaw has no limit, so the player can circle the car freely. Pitch is clamped as it is
        // stored; otherwise dragging past the limit would build up an excess that had to be
        // dragged back before the view moved again.
        o->DesiredCameraTargetRotationY += d.x * kDegreesPerUnit;
        o->DesiredCameraRotationX = std::clamp(o->DesiredCameraRotationX - d.y * kDegreesPerUnit,
                                               -LevelOrbitCamera::kPitchLimit, LevelOrbitCamera::kPitchLimit);
    }
    const float wheel = Input::mouseWheel();
    // Read apart from the drag area, so the wheel works without one. A positive turn shortens the
    // distance, and the clamp holds it: at 6 a further turn inwards leaves it at 6.
    if (wheel != 0.0f)
        o->DesiredCameraZoomDistance = std::clamp(o->DesiredCameraZoomDistance - wheel * kZoomPerNotch,
                                                  o->ViewCameraZoomMIN, o->ViewCameraZoomMAX);
}

}  // namespace ts
