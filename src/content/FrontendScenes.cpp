/*
 * Builds the scenes outside the levels from code: consent, start menu, main menu, level selection
 * and mission briefing. registerFrontendScenes ties each builder to a scene name. A builder opens
 * a build scope, sets up the camera and backdrop, creates the scene's script object, and then lays
 * out widgets whose buttons call that script's operations by name. Objects the script has to show,
 * hide or fill are handed to it through its fields as they are made. The small behaviours at the
 * top move the backdrop and cover button states the scripts do not handle.
 */
#include "content/FrontendScenes.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ads/ingame_handlerf.h"
#include "cameras/CameraTarget.h"
#include "cameras/SmoothFollow.h"
#include "content/HouseAds.h"
#include "content/LevelData.h"
#include "content/Models.h"
#include "content/OptionsScreen.h"
#include "content/Terrain.h"
#include "frontend/AnimSceneController.h"
#include "frontend/ConsentScreen.h"
#include "frontend/LevelSelection.h"
#include "frontend/OptionsMenu.h"
#include "frontend/mainmenu.h"
#include "frontend/mm_handler.h"
#include "platform/animation/Animation.h"
#include "platform/audio/Audio.h"
#include "platform/audio/ProceduralClips.h"
#include "platform/core/World.h"
#include "platform/maths/Maths.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Widgets.h"
#include "progress/ProgressKeys.h"

namespace ts {

namespace {

// ---------------------------------------------------------------- backdrop behaviours

// Circles a point slowly, looking at it: the menus' drifting view of the seabed.
class OrbitDrift : public Behaviour {
    TS_COMPONENT(OrbitDrift)
public:
    Vec3 centre{0.0f};
    float radius = 30.0f;
    float height = 9.0f;
    float degreesPerSecond = 4.0f;
    // In degrees, measured from +Z towards +X round the centre. At 4 degrees per second a full
    // circle takes 90 seconds.
    float angle = 0.0f;

    void onStart() override { place(); }
    void onUpdate() override {
        // Real time: the view keeps drifting whatever the game's time scale.
        angle += degreesPerSecond * time::unscaledDeltaTime();
        place();
    }
    // Sets the view from the current angle without advancing it, so it can also be called while
    // the component is disabled, as buildBackdropScenery does for the shark-riding view. The
    // camera looks 2 units above the centre, not at the ground itself.
    void place() {
        float a = glm::radians(angle);
        Vec3 at = centre + Vec3(std::sin(a) * radius, height, std::cos(a) * radius);
        transform().setPosition(at);
        transform().lookAt(centre + Vec3(0.0f, 2.0f, 0.0f));
    }
};

// Swims round a circle, facing along it.
class CircleSwim : public Behaviour {
    TS_COMPONENT(CircleSwim)
public:
    Vec3 centre{0.0f};
    float radius = 12.0f;
    float degreesPerSecond = 12.0f;
    float angle = 0.0f;

    void onUpdate() override {
        // Unscaled time again, so the sharks keep pace with the drifting camera when the game's
        // time scale changes.
        angle += degreesPerSecond * time::unscaledDeltaTime();
        float a = glm::radians(angle);
        // The doubled angle makes the shark rise and sink twice in each lap, by 0.6 units either
        // way.
        Vec3 at = centre + Vec3(std::sin(a) * radius, 0.6f * std::sin(a * 2.0f), std::cos(a) * radius);
        // The direction of travel along the circle: at angle 0 the shark is on the +Z side and
        // heads for +X. The rise and fall is left out, so the body stays level.
        Vec3 ahead(std::cos(a), 0.0f, -std::sin(a));
        // A negative speed runs the circle the other way; without the flip the shark would swim
        // tail first.
        if (degreesPerSecond < 0.0f) ahead = -ahead;
        transform().setPosition(at);
        transform().lookAt(at + ahead);
    }
};

// Activates or hides an object from a button: panels without an operation of their own.
class ShowHide : public Behaviour {
    TS_COMPONENT(ShowHide)
public:
    Ref<GameObject> target;
    void Show() {
        if (GameObject* t = target.get()) t->setActive(true);
    }
    void Hide() {
        if (GameObject* t = target.get()) t->setActive(false);
    }
    // Publishes both methods by name, which is how a button's bind call reaches them.
    void operations(Operations& ops) override {
        TS_OP(ops, Show);
        TS_OP(ops, Hide);
    }
};

// A level button shows its number while it can be pressed and a lock while it cannot.
class LevelButtonFace : public Behaviour {
    TS_COMPONENT(LevelButtonFace)
public:
    Ref<Button> button;
    Ref<GameObject> number;
    Ref<GameObject> lock;
    // Follows the button's state each frame, so a script that opens or locks a level has only to
    // set interactable. Done in the late update to pick up changes made by scripts in the same
    // frame.
    void onLateUpdate() override {
        Button* b = button.get();
        if (!b) return;
        if (GameObject* n = number.get()) n->setActive(b->interactable);
        if (GameObject* l = lock.get()) l->setActive(!b->interactable);
    }
};

// ---------------------------------------------------------------- pieces

// Runs a piece of a scene's building on the scene's second frame, after its first is on screen.
class BuildOnSecondFrame : public Behaviour {
    TS_COMPONENT(BuildOnSecondFrame)
public:
    // Set by whoever adds the component; it may stay empty, and then nothing is built.
    std::function<void(World&)> build;

    void onUpdate() override {
        if (!firstFrameSeen_) {
            firstFrameSeen_ = true;
            return;
        }
        // Switched off before the work starts, so the build runs once.
        setEnabled(false);
        // Moved into a local, so the function stays alive while it runs even if the build touches
        // this component, and whatever it captured is released at the end. A moved-from
        // std::function has no guaranteed state, hence the explicit null.
        auto run = std::move(build);
        build = nullptr;
        if (!run) return;
        // The scene's own build scope has closed by now, so the late part opens another.
        World::BuildScope scope(world());
        run(world());
    }

private:
    bool firstFrameSeen_ = false;
};

// Where a shark-riding backdrop camera looks, in the shark's own frame: to its left and above it.
constexpr Vec3 kSharkLookOffset{-4.5f, 2.3f, 0.0f};

// The level's seabed with its scenery, extra kelp, a few sharks circling: the living background
// of every menu, seen by the drifting camera, or by one that rides behind the sharks.
void buildBackdropScenery(World& w, const LevelData& data, OrbitDrift& orbit) {
    // Needs the camera's OrbitDrift to exist already, and for the shark-riding view its
    // SmoothFollow and CameraTarget too, because the sharks are wired to them at the end.
    Terrain terrain = Terrain::forLevel(data);
    GameObject* root = w.createObject("Backdrop");
    buildLevelScenery(w, data, terrain, root);
    Vec3 centre = terrain.onGround(data.start.position);
    orbit.centre = centre;
    // Places the camera now, since its component may be disabled and would then not do so itself.
    orbit.place();
    for (int i = 0; i < 9; ++i) {
        float a = static_cast<float>(i) * 2.399f;  // golden angle: an even scatter
        // The nine plants stand from 9 to 26.6 units out, so they fill the space between the
        // centre and the default camera circle at 34.
        float r = 9.0f + 2.2f * static_cast<float>(i);
        Vec3 p = centre + Vec3(std::sin(a) * r, 0.0f, std::cos(a) * r);
        GameObject* kelp =
            buildKelp(w, root, 1.2f + 0.1f * static_cast<float>(i % 3), static_cast<unsigned>(i));
        // The ground height is read again at each plant, because the height at the centre does not
        // hold 20 units away.
        kelp->transform().setPosition(Vec3(p.x, terrain.terrainHeight(p.x, p.z), p.z));
    }
    std::vector<GameObject*> sharks;
    for (int i = 0; i < 3; ++i) {
        GameObject* fish = w.createObject("Shark" + std::to_string(i + 1), root);
        buildEnemySharkModel(w, fish);
        fish->addComponent<Animator>()->controller = makeEnemySharkAnimator();
        auto* swim = fish->addComponent<CircleSwim>();
        // Each shark gets a circle of its own: heights 5, 7.5 and 10 above the ground, radii 14,
        // 21 and 28. The speeds come out as 10, -8 and 8 degrees per second, so the middle one
        // swims against the others.
        swim->centre = centre + Vec3(0.0f, 5.0f + 2.5f * static_cast<float>(i), 0.0f);
        swim->radius = 14.0f + 7.0f * static_cast<float>(i);
        swim->degreesPerSecond = i % 2 == 0 ? 10.0f - static_cast<float>(i) : -8.0f;
        swim->angle = 120.0f * static_cast<float>(i);
        sharks.push_back(fish);
    }
    // The CameraTarget is there only for the shark-riding view, so its presence decides whether
    // the look points are made.
    if (auto* director = orbit.gameObject().getComponent<CameraTarget>()) {
        // The camera rides behind a point beside the shark, so the shark swims clear of the panel
        // in the middle of the screen.
        for (std::size_t k = 0; k < 2 && k < sharks.size(); ++k) {
            // A child of the shark, so the point moves and turns with it and the camera follows
            // without further code.
            GameObject* look = w.createObject("CameraLook", sharks[k]);
            look->transform().setLocalPosition(kSharkLookOffset);
            director->targets.push_back(look);
        }
        // Gives the follow camera something to trail from the start, before the director makes a
        // choice of its own.
        if (auto* follow = orbit.gameObject().getComponent<SmoothFollow>();
            follow && !director->targets.empty())
            follow->target = director->targets.front();
    }
}

// The menu camera and its backdrop. In the scene the game opens with, the seabed is built on the
// second frame: the window shows the menu over open water at once, and the scenery a frame later.
enum class BackdropView {
    Drift,       // circles the level's start
    RideSharks,  // follows one of two sharks, a new pick every few seconds
};

// Makes the camera first and the scenery second, so that a level file that fails to load still
// leaves a working view. A level number that is not valid falls back to level 1.
void buildBackdrop(World& w, int level, float orbitRadius = 34.0f, float orbitHeight = 10.0f,
                   BackdropView view = BackdropView::Drift) {
    std::string error;
    std::optional<LevelData> data = loadLevel(isValidLevel(level) ? level : 1, &error);
    GameObject* cam = w.createObject("MainCamera");
    cam->setTag("MainCamera");
    auto* camera = cam->addComponent<Camera>();
    camera->fieldOfView = 55.0f;
    auto* orbit = cam->addComponent<OrbitDrift>();
    orbit->radius = orbitRadius;
    orbit->height = orbitHeight;
    if (view == BackdropView::RideSharks) {
        // The drift only gives the first view; then the follow camera trails a shark.
        orbit->setEnabled(false);
        auto* follow = cam->addComponent<SmoothFollow>();
        follow->distance = 8.0f;
        follow->height = 1.2f;
        // Starts without targets; buildBackdropScenery adds them once the sharks exist.
        cam->addComponent<CameraTarget>();
    }
    if (!data) return;  // the level file said why; the menu still works over plain water
    // Applied at once even when the scenery waits, so the first frame already has the water's
    // look.
    applyUnderwaterLook(data->mood, RenderSettings::current());
    // Past the first frame the game is already running and there is no opening window to fill
    // quickly, so the scenery is built straight away.
    if (w.frameCount() > 1) {
        buildBackdropScenery(w, *data, *orbit);
        return;
    }
    Ref<OrbitDrift> orbitRef(orbit);
    // The level is captured by value because the local data is gone when the function returns. The
    // camera's drift is held through a Ref and checked, in case it no longer exists by the second
    // frame.
    cam->addComponent<BuildOnSecondFrame>()->build = [level = *data, orbitRef](World& world) {
        if (OrbitDrift* o = orbitRef.get()) buildBackdropScenery(world, level, *o);
    };
}

// The menu's script object, with the sound source its clicks play on.
template <class T>
T* scriptObject(World& w, const char* name) {
    // The AudioSource goes on before T, so the sound source is already there when the script is
    // added.
    GameObject* o = w.createObject(name);
    o->addComponent<AudioSource>();
    return o->addComponent<T>();
}

// The gear in a menu's top left corner that opens the options over it.
void optionsButton(World& w, GameObject* canvas) {
    // Each call builds a new options screen along with the gear, so a scene should call this once.
    ui::button(w, canvas, "Options",
               {.pos = Vec2(110.0f, -90.0f),
                .size = Vec2(150.0f, 110.0f),
                .icon = icons::kSettings,
                .anchor = Vec2(0.0f, 1.0f)})
        ->bind(buildOptionsScreen(w), "Open");
}

// Returned hidden. The calling scene hands it to its script, which holds the reference for showing
// it when a load begins.
GameObject* loadingScreen(World& w, GameObject* parent) {
    GameObject* o = ui::fill(w, parent, "Loading");
    auto* img = o->addComponent<Image>();
    img->color = Vec4(0.01f, 0.05f, 0.09f, 0.94f);
    ui::label(w, o, "Title", "Loading", Vec2(0.0f, 30.0f), Vec2(900.0f, 140.0f), 96.0f,
              TextAnchor::MiddleCenter, FontFace::Title);
    ui::label(w, o, "Hint", "Diving in...", Vec2(0.0f, -70.0f), Vec2(900.0f, 70.0f), 40.0f)->color =
        ui::kAccent;
    o->setActive(false);
    return o;
}

// A yes/no question over the whole screen; "No" holds the focus first.
GameObject* confirmPanel(World& w, GameObject* parent, const char* name, const std::string& question,
                         Component* target, const char* yesOp, const char* noOp) {
    // The shade holds the panel and is the object returned, so one setActive shows or hides the
    // dimming and the question together.
    GameObject* shade = ui::fill(w, parent, name);
    auto* dim = shade->addComponent<Image>();
    dim->color = Vec4(0.0f, 0.0f, 0.0f, 0.45f);  // also keeps taps off the menu under it
    GameObject* p = ui::panel(w, shade, "Panel", Vec2(0.0f), Vec2(900.0f, 460.0f), question, true);
    ui::label(w, p, "Text", "Your progress is saved.", Vec2(0.0f, 20.0f), Vec2(800.0f, 80.0f), 40.0f);
    Button* yes = ui::button(w, p, "Yes",
                             {.pos = Vec2(-200.0f, -130.0f),
                              .size = Vec2(320.0f, 110.0f),
                              .icon = icons::kLogout,
                              .label = "Yes",
                              .color = ui::kDangerColor});
    // Operations are looked up by text, so yesOp and noOp must match names the target publishes:
    // "yes" and "no" in the start menu, "OnBtnYes" and "OnBtnNo" in the main menu.
    yes->bind(target, yesOp);
    Button* no = ui::button(
        w, p, "No",
        {.pos = Vec2(200.0f, -130.0f), .size = Vec2(320.0f, 110.0f), .icon = icons::kClose, .label = "No"});
    no->bind(target, noOp);
    // Nothing here adds a FocusScope, so this relies on ui::panel having put one on the panel.
    p->getComponent<FocusScope>()->firstFocus = no;
    shade->setActive(false);
    return shade;
}

// A money readout: a gold coin and the label the script fills.
Text* moneyBadge(World& w, GameObject* parent, const char* name, Vec2 pos) {
    // Anchored to the top right corner, so callers pass negative offsets to bring the badge into
    // the screen.
    GameObject* o = ui::rect(w, parent, name, pos, Vec2(440.0f, 100.0f), Vec2(1.0f, 1.0f));
    auto* img = o->addComponent<Image>();
    img->color = ui::kPanelColor;
    img->cornerRadius = 50.0f;
    // The badge is only for reading, so it does not catch taps.
    img->raycastTarget = false;
    ui::addIcon(w, o, icons::kMonetizationOn, 60.0f, Vec2(-160.0f, 0.0f))->color = ui::kGold;
    Text* t =
        ui::label(w, o, "Amount", "", Vec2(60.0f, 0.0f), Vec2(300.0f, 90.0f), 52.0f, TextAnchor::MiddleLeft);
    t->color = ui::kGold;
    return t;
}

// Large heading text anchored to the top centre, where a negative y moves it down. The level
// selection uses it for its heading as well, at a smaller size.
Text* gameTitle(World& w, GameObject* parent, const std::string& text, Vec2 pos, float size = 150.0f) {
    GameObject* o = ui::rect(w, parent, "Title", pos, Vec2(1400.0f, 200.0f), Vec2(0.5f, 1.0f));
    auto* t = o->addComponent<Text>();
    t->text = text;
    t->face = FontFace::Title;
    t->fontSize = size;
    t->color = ui::kTextColor;
    return t;
}

// ---------------------------------------------------------------- scenes

void buildConsentScene(World& w) {
    World::BuildScope scope(w);
    buildBackdrop(w, 2);
    auto* consent = scriptObject<ConsentScreen>(w, "Consent");
    GameObject* canvas = ui::canvas(w, "Canvas");
    GameObject* terms =
        ui::panel(w, canvas, "TermsPanel", Vec2(0.0f), Vec2(1300.0f, 720.0f), "Before you dive in", true);
    ui::label(w, terms, "Text",
              "Tideshift shows adverts for our own games between levels\n"
              "and offers videos that pay garage currency.\n\n"
              "With your agreement the adverts may be chosen for you.\n"
              "You can play the whole game either way.",
              Vec2(0.0f, 80.0f), Vec2(1180.0f, 300.0f), 40.0f);
    Button* agree = ui::button(w, terms, "Agree",
                               {.pos = Vec2(220.0f, -250.0f),
                                .size = Vec2(400.0f, 120.0f),
                                .icon = icons::kCheckCircle,
                                .label = "I agree",
                                .color = ui::kPrimaryColor});
    agree->bind(consent, "Agree");
    Button* decline = ui::button(w, terms, "Decline",
                                 {.pos = Vec2(-220.0f, -250.0f),
                                  .size = Vec2(400.0f, 120.0f),
                                  .icon = icons::kClose,
                                  .label = "No, thanks"});
    decline->bind(consent, "Decline");
    // A fully transparent face leaves just the icon and the text, so this reads as a link beside
    // the two real choices.
    ui::button(w, terms, "Privacy",
               {.pos = Vec2(0.0f, -125.0f),
                .size = Vec2(420.0f, 80.0f),
                .icon = icons::kPolicy,
                .label = "Privacy policy",
                .color = Vec4(0.0f),
                .fontSize = 34.0f})
        ->bind(consent, "OpenPrivacy");
    terms->getComponent<FocusScope>()->firstFocus = agree;
    // Hidden only after its contents are complete; the script receives it through termsPanel and
    // decides when to show it.
    terms->setActive(false);
    consent->termsPanel = terms;
}

// Wires one exit panel to two owners: the ShowHide on the canvas opens it for the Quit button, and
// mm_handler answers its Yes and No.
void buildStartMenu(World& w) {
    World::BuildScope scope(w);
    buildBackdrop(w, 1);
    auto* menu = scriptObject<mm_handler>(w, "MenuController");
    menu->btnPressed = ProceduralClips::buttonClick();
    GameObject* canvas = ui::canvas(w, "Canvas");
    canvas->addComponent<FocusScope>();
    gameTitle(w, canvas, "TIDESHIFT", Vec2(0.0f, -150.0f), 170.0f);
    ui::label(w, canvas, "Tagline", "Drive. Transform. Fight beneath the waves.", Vec2(0.0f, 300.0f),
              Vec2(1400.0f, 70.0f), 42.0f)
        ->color = ui::kAccent;
    menu->XPText = moneyBadge(w, canvas, "XP", Vec2(-250.0f, -80.0f));

    Button* play = ui::button(w, canvas, "Play",
                              {.pos = Vec2(0.0f, 60.0f),
                               .size = Vec2(520.0f, 150.0f),
                               .icon = icons::kPlay,
                               .label = "Play",
                               .color = ui::kPrimaryColor,
                               .fontSize = 60.0f});
    play->bind(menu, "play");
    // One row per button of the strip under Play. Centres 380 apart with a width of 340 leave gaps
    // of 40, and op must be an operation that mm_handler publishes.
    struct Side {
        const char* name;
        char32_t icon;
        const char* label;
        const char* op;
        float x;
    };
    for (const Side& s : {Side{"MoreGames", icons::kApps, "More games", "moreGame", -380.0f},
                          Side{"Privacy", icons::kPolicy, "Privacy", "privacy", 0.0f},
                          Side{"RateUs", icons::kStar, "Rate us", "Rateus", 380.0f}}) {
        ui::button(
            w, canvas, s.name,
            {.pos = Vec2(s.x, -160.0f), .size = Vec2(340.0f, 110.0f), .icon = s.icon, .label = s.label})
            ->bind(menu, s.op);
    }
    // The back key opens the exit panel; this button is the way there for a mouse or a finger.
    auto* opener = canvas->addComponent<ShowHide>();
    // Bound before the exit panel exists. That works because Show reads its target when pressed,
    // and the target is filled in further down.
    ui::button(w, canvas, "Quit",
               {.pos = Vec2(110.0f, 90.0f),
                .size = Vec2(150.0f, 110.0f),
                .icon = icons::kLogout,
                .anchor = Vec2(0.0f, 0.0f)})
        ->bind(opener, "Show");
    // Made before the promotion row and the Showcase button, which both need the handler.
    ingame_handlerf* ads = buildAdHandler(w);
    buildPromotionCarousel(w, canvas, Vec2(-300.0f, 220.0f), Vec2(1.0f, 0.0f));
    buildCrossPromotionRow(w, canvas, ads, Vec2(0.0f, 70.0f), Vec2(0.5f, 0.0f));
    ui::button(w, canvas, "Showcase",
               {.pos = Vec2(200.0f, 230.0f),
                .size = Vec2(330.0f, 100.0f),
                .icon = icons::kOndemandVideo,
                .label = "Our games",
                .anchor = Vec2(0.0f, 0.0f)})
        ->bind(ads, "ads1");
    GameObject* exit = confirmPanel(w, canvas, "ExitPanel", "Leave the game?", menu, "yes", "no");
    // Without this the Quit button would do nothing, as Show ignores an empty target.
    opener->target = exit;
    canvas->getComponent<FocusScope>()->firstFocus = play;
    menu->exit = exit;
    menu->load = loadingScreen(w, canvas);
    optionsButton(w, canvas);
}

// Has the same frame as the start menu but is driven by the mainmenu script, with its buttons
// grouped in a titled panel.
void buildMainMenu(World& w) {
    World::BuildScope scope(w);
    buildBackdrop(w, 5, 40.0f, 12.0f);
    auto* menu = scriptObject<mainmenu>(w, "MenuController");
    menu->btnPressed = ProceduralClips::buttonClick();
    GameObject* canvas = ui::canvas(w, "Canvas");
    canvas->addComponent<FocusScope>();
    gameTitle(w, canvas, "TIDESHIFT", Vec2(0.0f, -150.0f), 150.0f);
    menu->coinText = moneyBadge(w, canvas, "Coins", Vec2(-250.0f, -80.0f));
    GameObject* panel = ui::panel(w, canvas, "Panel", Vec2(0.0f, -70.0f), Vec2(760.0f, 600.0f), "Main menu");
    Button* play = ui::button(w, panel, "Play",
                              {.pos = Vec2(0.0f, 90.0f),
                               .size = Vec2(560.0f, 130.0f),
                               .icon = icons::kPlay,
                               .label = "Play",
                               .color = ui::kPrimaryColor,
                               .fontSize = 56.0f});
    play->bind(menu, "OnBtnPlay");
    // The two half buttons line up with Play above: centres at -142 and 142 with a width of 276
    // span 560 units and leave a gap of 8.
    ui::button(w, panel, "MoreApps",
               {.pos = Vec2(-142.0f, -70.0f),
                .size = Vec2(276.0f, 110.0f),
                .icon = icons::kApps,
                .label = "More",
                .fontSize = 34.0f})
        ->bind(menu, "OnBtnMoreApps");
    ui::button(w, panel, "Feedback",
               {.pos = Vec2(142.0f, -70.0f),
                .size = Vec2(276.0f, 110.0f),
                .icon = icons::kFeedback,
                .label = "Feedback",
                .fontSize = 34.0f})
        ->bind(menu, "OnBtnFeedBack");
    ui::button(
        w, panel, "Exit",
        {.pos = Vec2(0.0f, -210.0f), .size = Vec2(560.0f, 100.0f), .icon = icons::kLogout, .label = "Exit"})
        ->bind(menu, "OnBtnExitApp");
    // The focus scope sits on the canvas, so the first focus is set there although Play is inside
    // the panel.
    canvas->getComponent<FocusScope>()->firstFocus = play;
    ingame_handlerf* ads = buildAdHandler(w);
    buildPromotionCarousel(w, canvas, Vec2(-300.0f, 220.0f), Vec2(1.0f, 0.0f));
    buildCrossPromotionRow(w, canvas, ads, Vec2(0.0f, 70.0f), Vec2(0.5f, 0.0f));
    ui::button(w, canvas, "Showcase",
               {.pos = Vec2(200.0f, 230.0f),
                .size = Vec2(330.0f, 100.0f),
                .icon = icons::kOndemandVideo,
                .label = "Our games",
                .anchor = Vec2(0.0f, 0.0f)})
        ->bind(ads, "ads2");
    // There is no ShowHide here as in the start menu: the Exit button calls the script, which
    // holds the panel.
    menu->exitPanel = confirmPanel(w, canvas, "ExitPanel", "Leave the game?", menu, "OnBtnYes", "OnBtnNo");
    optionsButton(w, canvas);
}

// Builds a scrolling row of mission cards and, for each mission, a hidden panel with its level
// buttons. Cards and level buttons both start locked; LevelSelection receives them in its lists
// and opens them. Mission and level numbers passed to the script start at 1, while the lists start
// at 0.
void buildLevelSelection(World& w) {
    World::BuildScope scope(w);
    buildBackdrop(w, 7, 40.0f, 14.0f);
    auto* sel = scriptObject<LevelSelection>(w, "LevelSelection");
    sel->bsound = ProceduralClips::buttonClick();
    // Set to the number of missions, so no card stays shut and progress is held back level by
    // level instead.
    sel->missionOpen = static_cast<int>(std::size(kMissions));
    GameObject* canvas = ui::canvas(w, "Canvas");
    GameObject* bg = ui::fill(w, canvas, "Selection");
    bg->addComponent<FocusScope>();
    sel->bg = bg;
    gameTitle(w, bg, "Choose a mission", Vec2(0.0f, -110.0f), 110.0f);

    // The mission list scrolls sideways under a finger or the mouse, and follows the focus.
    // As wide as the window less a margin: on narrow windows the cards scroll.
    GameObject* viewport = ui::rect(w, bg, "Missions", Vec2(0.0f, -20.0f), Vec2(-120.0f, 560.0f));
    // With the anchors at both sides, the width given above is added to the parent's: on a canvas
    // 1920 wide, -120 gives 1800. The height stays 560, centred.
    auto* viewRect = viewport->getComponent<UiRect>();
    viewRect->anchorMin = Vec2(0.0f, 0.5f);
    viewRect->anchorMax = Vec2(1.0f, 0.5f);
    // Invisible, but still there to be hit, so a drag that starts between two cards has something
    // to land on.
    auto* drag = viewport->addComponent<Image>();
    drag->color = Vec4(0.0f);
    GameObject* content = ui::rect(w, viewport, "Content", Vec2(0.0f), Vec2(1800.0f, 560.0f));
    auto* scroller = viewport->addComponent<ScrollList>();
    scroller->area = viewport->addComponent<DragArea>();
    scroller->content = content->getComponent<UiRect>();
    sel->scroll = viewport;

    const float cardW = 560.0f, gap = 40.0f;
    const int missions = static_cast<int>(std::size(kMissions));
    // Gaps lie between cards only, hence one fewer than the cards: three missions give 560 * 3 +
    // 40 * 2 = 1760.
    const float span = cardW * static_cast<float>(missions) + gap * static_cast<float>(missions - 1);
    scroller->contentWidth = span;
    for (int m = 0; m < missions; ++m) {
        const MissionInfo& info = kMissions[m];
        // The centre of card m, with the row centred on 0. For three missions that gives -600, 0
        // and 600.
        float x = -span * 0.5f + cardW * 0.5f + static_cast<float>(m) * (cardW + gap);
        Button* card = ui::button(w, content, "Mission" + std::to_string(m + 1),
                                  {.pos = Vec2(x, 0.0f), .size = Vec2(cardW, 480.0f), .radius = 28.0f});
        GameObject* c = &card->gameObject();
        // First child: the ring that blinks.
        GameObject* ring = ui::fill(w, c, "Ring", -10.0f);
        auto* ringImg = ring->addComponent<Image>();
        // No fill, so only the outline shows and the card stays visible through the ring.
        ringImg->color = Vec4(0.0f);
        // The card's radius of 28 plus the 10 units the ring stands outside it, which keeps the
        // two curves parallel.
        ringImg->cornerRadius = 38.0f;
        ringImg->outlineWidth = 5.0f;
        ringImg->outlineColor = Vec4(ui::kGold.r, ui::kGold.g, ui::kGold.b, 0.9f);
        ringImg->raycastTarget = false;
        // The third icon serves each mission after the second, so a longer mission table still
        // gets one.
        ui::addIcon(w, c,
                    m == 0   ? icons::kFlag
                    : m == 1 ? icons::kMap
                             : icons::kSportsEsports,
                    130.0f, Vec2(0.0f, 110.0f));
        ui::label(w, c, "Number", "Mission " + std::to_string(m + 1), Vec2(0.0f, -20.0f), Vec2(600.0f, 90.0f),
                  70.0f, TextAnchor::MiddleCenter, FontFace::Title);
        ui::label(w, c, "Name", info.title, Vec2(0.0f, -100.0f), Vec2(600.0f, 60.0f), 42.0f)->color =
            ui::kAccent;
        ui::label(w, c, "Levels",
                  "Levels " + std::to_string(info.firstLevel) + " - " + std::to_string(info.lastLevel),
                  Vec2(0.0f, -170.0f), Vec2(600.0f, 60.0f), 36.0f);
        card->interactable = false;  // the script opens the first missionOpen of them
        card->bind(sel, "onBtnMission", OpArg::ofInt(m + 1));
        // Pushed in mission order, so entry m belongs to mission m + 1; missionPanels below is
        // filled in the same order.
        sel->missionBtnContent.push_back(Ref<GameObject>(c));
    }

    // A holder without size in the bottom left corner. Its button is placed from that corner, and
    // the script can show or hide it as a group.
    GameObject* buttons = ui::rect(w, bg, "Buttons", Vec2(0.0f), Vec2(0.0f), Vec2(0.0f));
    ui::button(w, buttons, "Back",
               {.pos = Vec2(200.0f, 110.0f),
                .size = Vec2(300.0f, 110.0f),
                .icon = icons::kArrowBack,
                .label = "Back"})
        ->bind(sel, "OnBtnBack");
    sel->buttons = buttons;

    // Sized in advance because the buttons are stored by level number. Mission ranges must stay
    // within 1 to kLevelCount, or the write below would fall outside the list; a level that no
    // mission covers keeps an empty reference.
    sel->levelBtn.resize(kLevelCount);
    for (int m = 0; m < missions; ++m) {
        const MissionInfo& info = kMissions[m];
        GameObject* panel =
            ui::panel(w, bg, "Mission" + std::to_string(m + 1) + "Panel", Vec2(0.0f, -40.0f),
                      Vec2(1500.0f, 640.0f), "Mission " + std::to_string(m + 1) + ": " + info.title, true);
        // Both ends belong to the mission, so levels 1 to 5 make 5 buttons.
        const int count = info.lastLevel - info.firstLevel + 1;
        const float size = 220.0f, spacing = 60.0f;
        const float rowW = size * static_cast<float>(count) + spacing * static_cast<float>(count - 1);
        for (int n = info.firstLevel; n <= info.lastLevel; ++n) {
            // Same centring as for the cards: five levels make a row of 1340, with the first
            // button at -560 and the next at -280.
            float x = -rowW * 0.5f + size * 0.5f + static_cast<float>(n - info.firstLevel) * (size + spacing);
            // A radius of half the size turns the square button into a disc.
            Button* b = ui::button(w, panel, "Level" + std::to_string(n),
                                   {.pos = Vec2(x, 10.0f),
                                    .size = Vec2(size),
                                    .color = ui::kPrimaryColor,
                                    .radius = size * 0.5f});
            GameObject* o = &b->gameObject();
            GameObject* ring = ui::fill(w, o, "Ring", -12.0f);
            auto* ringImg = ring->addComponent<Image>();
            ringImg->color = Vec4(0.0f);
            ringImg->cornerRadius = size * 0.5f + 12.0f;
            ringImg->outlineWidth = 6.0f;
            ringImg->outlineColor = ui::kGold;
            ringImg->raycastTarget = false;
            ringImg->setEnabled(false);  // a locked level shows no ring; the script lights open ones
            // Number and lock share the middle of the button; LevelButtonFace keeps one of them
            // active according to whether the button can be pressed.
            GameObject* number = &ui::label(w, o, "Number", std::to_string(n), Vec2(0.0f), Vec2(size), 96.0f,
                                            TextAnchor::MiddleCenter, FontFace::Title)
                                      ->gameObject();
            GameObject* lock = &ui::addIcon(w, o, icons::kLock, 90.0f)->gameObject();
            auto* face = o->addComponent<LevelButtonFace>();
            face->button = b;
            face->number = number;
            face->lock = lock;
            b->interactable = false;  // opened by the script up to "LevelOpen"
            b->bind(sel, "OnBtnLevel", OpArg::ofInt(n));
            // Left empty here and named after its level, so the loop at the end can find it and
            // fill in the name.
            ui::label(w, panel, "Name" + std::to_string(n), "", Vec2(x, -150.0f), Vec2(size + 40.0f, 50.0f),
                      30.0f);
            sel->levelBtn[static_cast<std::size_t>(n - 1)] = Ref<GameObject>(o);
        }
        // The last child, shown whenever the panel opens: the way back to the mission list.
        GameObject* back = ui::rect(w, panel, "BackRow", Vec2(0.0f, 0.0f), Vec2(0.0f), Vec2(0.5f, 0.0f));
        ui::button(w, back, "BackLevels",
                   {.pos = Vec2(0.0f, 90.0f),
                    .size = Vec2(360.0f, 100.0f),
                    .icon = icons::kArrowBack,
                    .label = "Missions"})
            ->bind(sel, "OnBtnBackLevels");
        // Hidden after everything is in it, so the scene opens on the mission list with no panel
        // over it.
        panel->setActive(false);
        sel->missionPanels.push_back(Ref<GameObject>(panel));
    }
    // Level names under their buttons, from the level files.
    for (int n = 1; n <= kLevelCount; ++n) {
        std::string error;
        auto data = loadLevel(n, &error);
        GameObject* b = sel->levelBtn[static_cast<std::size_t>(n - 1)].get();
        // A level file that fails to load leaves its label blank; the button itself is kept.
        if (!data || !b) continue;
        // The button and its label were both made directly on the mission panel, so the label is
        // found through the button's parent.
        if (GameObject* name = b->parent()->find("Name" + std::to_string(n)))
            name->getComponent<Text>()->text = data->name;
    }
    // On the canvas and not inside bg, so it can still be shown if the script hides the selection.
    sel->loading = loadingScreen(w, canvas);
}

void buildBriefing(World& w) {
    World::BuildScope scope(w);
    // The chosen level reaches this scene through the settings. If the number is missing or not
    // valid, the backdrop uses level 1 and the place name stays blank.
    const int level = Settings::getInt(kLevelNo, 0);
    // While the mission is typed, the camera swims with the sharks the player is about to hunt.
    buildBackdrop(w, level, 26.0f, 8.0f, BackdropView::RideSharks);
    auto* brief = scriptObject<AnimSceneController>(w, "AnimSceneController");
    brief->clip = ProceduralClips::typingClick();
    brief->btnPress = ProceduralClips::buttonClick();
    GameObject* canvas = ui::canvas(w, "Canvas");
    canvas->addComponent<FocusScope>();

    GameObject* panel =
        ui::panel(w, canvas, "MissionPanel", Vec2(0.0f, 60.0f), Vec2(1240.0f, 520.0f), "Mission briefing");
    std::string place;
    if (isValidLevel(level)) {
        std::string error;
        if (auto data = loadLevel(level, &error)) place = data->name;
    }
    ui::label(w, panel, "Place", place, Vec2(0.0f, 130.0f), Vec2(1100.0f, 60.0f), 44.0f)->color = ui::kAccent;
    // Starts empty for the script to type into. Aligning to the top keeps the first line in place
    // while further lines appear below it.
    Text* text = ui::label(w, panel, "MissionText", "", Vec2(0.0f, -90.0f), Vec2(1100.0f, 300.0f), 56.0f,
                           TextAnchor::UpperCenter);
    brief->missionPanel = panel;
    brief->missionText = text;

    Button* ok = ui::button(w, canvas, "OkButton",
                            {.pos = Vec2(0.0f, -330.0f),
                             .size = Vec2(420.0f, 130.0f),
                             .icon = icons::kCheck,
                             .label = "OK",
                             .color = ui::kPrimaryColor,
                             .fontSize = 56.0f});
    ok->bind(brief, "OnButtonOK");
    // OK is the one button in this scene, so a key or a pad can confirm without moving the focus
    // first.
    canvas->getComponent<FocusScope>()->firstFocus = ok;

    // Opaque at first, clearing over the first frames; taps pass through it.
    GameObject* fade = ui::fill(w, canvas, "FadePanel");
    // Covers the whole screen, so if it caught taps the OK button under it could not be pressed
    // during the fade.
    auto* fadeImg = fade->addComponent<Image>();
    fadeImg->color = Vec4(0.0f, 0.02f, 0.04f, 1.0f);
    fadeImg->raycastTarget = false;
    brief->fadePanel = fade;
    brief->loadingPanel = loadingScreen(w, canvas);
}

}  // namespace

// Records the builders under their names; they are passed as functions and not called here. The
// names are plain text, so renaming one means changing each place that loads the scene by it.
void registerFrontendScenes(World& world) {
    world.registerScene(kConsentSceneName, buildConsentScene);
    world.registerScene("Start_menu", buildStartMenu);
    world.registerScene("Main_Menu", buildMainMenu);
    world.registerScene("Level_Selection", buildLevelSelection);
    world.registerScene("Objective_Scene", buildBriefing);
}

}  // namespace ts
