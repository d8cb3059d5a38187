/*
 * Builds a scene that stands the game's models in a row along x and frames them with one camera.
 * The builder places each model and records it with a size, height and view direction, then hands
 * the camera to the gallery component. Show reads those records to aim at one exhibit or, for an
 * index that fits none, at the whole row. The builder never calls Show itself.
 */
#include "content/GalleryScene.h"

#include <cmath>

#include "content/ModelKit.h"
#include "content/Models.h"
#include "platform/animation/Animation.h"
#include "platform/core/World.h"
#include "platform/maths/Maths.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"

namespace ts {

namespace {

// Shared by the builder, which steps x by it, and by Show, which works out the row's length from
// it, so both stay in step.
constexpr float kSpacing = 9.0f;

// Nothing moves it about: the model swims, walks or idles where it stands.
GameObject* creature(World& w, GameObject* row, const char* name, float x, float y,
                     GameObject* (*build)(World&, GameObject*),
                     std::shared_ptr<AnimatorController> (*controller)()) {
    GameObject* o = w.createObject(name, row);
    o->transform().setLocalPosition(Vec3(x, y, 0.0f));
    build(w, o);
    kit::animate(o, controller());
    return o;
}

}  // namespace

void ModelGallery::Show(int index) {
    GameObject* cam = camera.get();
    if (!cam) return;
    Vec3 target(0.0f), eye(0.0f);
    // An index such as -1, one past the end, or an exhibit whose object is gone falls through to
    // the view of the whole row.
    if (index >= 0 && index < static_cast<int>(exhibits.size()) && exhibits[index].object.get()) {
        const Exhibit& e = exhibits[static_cast<std::size_t>(index)];
        target = e.object.get()->transform().position() + Vec3(0.0f, e.height, 0.0f);
        // Normalising makes view a pure direction, so size alone sets the distance: 3.0 puts the
        // eye 4.8 units away. A zero view or size would leave no usable direction to look along.
        eye = target + glm::normalize(e.view) * (e.size * 1.6f);
    } else {
        // The empty check keeps the unsigned size() - 1 from wrapping round. Six exhibits give 45,
        // so the target sits at x 22.5 and the eye 41.75 back.
        const float last = kSpacing * static_cast<float>(exhibits.empty() ? 0 : exhibits.size() - 1);
        target = Vec3(last * 0.5f, 1.2f, 0.0f);
        eye = target + Vec3(0.0f, 9.0f, last * 0.75f + 8.0f);
    }
    cam->transform().setPosition(eye);
    cam->transform().setRotation(lookRotation(target - eye, Vec3(0.0f, 1.0f, 0.0f)));
}

void buildGalleryScene(World& w) {
    LevelMood mood;
    mood.fogDensity = 0.008f;
    // Reset comes first, since afterwards it would wipe the underwater look.
    RenderSettings::reset();
    applyUnderwaterLook(mood, RenderSettings::current());
    buildSurfaceLight(w, mood);

    kit::part(w, "Seabed", nullptr, Vec3(0.0f, -0.05f, 0.0f),
              {kit::piece(kit::rod(), Vec4(0.62f, 0.58f, 0.46f, 1.0f), Vec3(0.0f), Vec3(0.0f),
                          Vec3(220.0f, 0.1f, 220.0f))});
    GameObject* row = w.createObject("Exhibits");
    auto* gallery = w.createObject("Gallery")->addComponent<ModelGallery>();
    float x = 0.0f;
    // Steps x on after recording, so a model must be placed at x before it is added. The order of
    // calls fixes the index Show takes.
    auto add = [&](GameObject* o, float size, float height, Vec3 view = Vec3(0.8f, 0.35f, 1.0f)) {
        gallery->exhibits.push_back({Ref<GameObject>(o), size, height, view});
        x += kSpacing;
    };
    add(creature(w, row, "EnemyShark", x, 2.0f, buildEnemySharkModel, makeEnemySharkAnimator), 3.0f, 0.0f);
    add(creature(w, row, "ChasingShark", x, 2.2f, buildChasingSharkModel, makeChasingSharkAnimator), 3.4f,
        0.0f);
    add(creature(w, row, "EnemyRobot", x, 1.06f, buildEnemyRobotModel, makeEnemyRobotAnimator), 2.6f, 0.4f);
    add(creature(w, row, "SeaMonster", x, 2.6f, buildSeaMonsterModel, makeSeaMonsterAnimator), 3.0f, 0.0f);
    GameObject* diver = buildScubaDiver(w, row);
    diver->transform().setLocalPosition(Vec3(x, 1.5f, 0.0f));
    add(diver, 2.0f, 0.0f, Vec3(1.0f, 0.6f, 0.2f));  // from the side, as it swims past
    GameObject* robot = buildRobot(w, row);
    robot->transform().setLocalPosition(Vec3(x, 0.0f, 0.0f));
    add(robot, 3.0f, 2.0f);
    for (int k = 0; k < kVehicleCount; ++k) {
        GameObject* car = buildCar(w, k, row);
        car->transform().setLocalPosition(Vec3(x, 0.0f, 0.0f));
        // Disabled so that these behaviours don't act on a car on display.
        for (auto* b : car->getComponents<Behaviour>()) b->setEnabled(false);
        add(car, 3.6f, 0.8f);
    }

    GameObject* cam = w.createObject("MainCamera");
    cam->setTag("MainCamera");
    auto* camera = cam->addComponent<Camera>();
    camera->fieldOfView = 45.0f;
    camera->backgroundColor = Vec4(mood.fogColour, 1.0f);
    // Without this reference Show returns at once.
    gallery->camera = Ref<GameObject>(cam);
    // A child of the camera, so the light follows wherever Show moves it.
    GameObject* fill = w.createObject("Fill", cam);
    auto* lamp = fill->addComponent<Light>();
    lamp->type = LightType::Point;
    lamp->range = 30.0f;
    lamp->intensity = 0.5f;
}

void registerGalleryScene(World& world) {
    world.registerScene(kGallerySceneName, buildGalleryScene);
}

}  // namespace ts
