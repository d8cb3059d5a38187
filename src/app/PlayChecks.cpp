#include "app/PlayChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/LevelData.h"
#include "content/Terrain.h"
#include "enemies/EnemyBody.h"
#include "enemies/EnemyRobotScript.h"
#include "enemies/SharkChaseAttackScript.h"
#include "enemies/SimpleSharkEnemyScript.h"
#include "enemies/enemymonster.h"
#include "platform/animation/Animation.h"
#include "platform/input/Input.h"
#include "platform/joystick/Joystick.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Screen.h"
#include "platform/touch/TouchInput.h"
#include "platform/ui/Ui.h"
#include "vehicle/CarTransformation.h"
#include "vehicle/HurdleDetection.h"
#include "vehicle/RobotTransformation.h"
#include "weapons/MuzzleFlash.h"

namespace ts {

namespace {

constexpr const char* kTouchAxis = "horizontalTouch";
constexpr const char* kPlayerShotTag = "PlayerBullet";

std::string fixed(double v, int digits = 2) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

std::string vec(Vec3 v) {
    return "(" + fixed(v.x, 1) + ", " + fixed(v.y, 1) + ", " + fixed(v.z, 1) + ")";
}

// Height is left out on purpose, so a form that only sinks or rises in place does not count as
// pushed.
float flatDistance(Vec3 a, Vec3 b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

// The names are indexed by the value of Kind, so their order must follow that enum, and kind must
// be 0 to 3: 2 gives "sea monster".
const char* kindName(int kind) {
    static const char* const kNames[] = {"shark", "enemy robot", "sea monster", "chasing shark"};
    return kNames[kind];
}

}  // namespace

std::string PlayCheckFault::line() const {
    return "play check '" + check + "' failed at frame " + std::to_string(frame) + " (" + fixed(seconds, 1) +
           " s): " + (object.empty() ? "" : object + ": ") + detail;
}

// "button" and "key" have no check in this class; such faults come in through report(), which also
// asks enabled(). The list is built on first use and the reference stays valid for the rest of the
// run.
const std::vector<std::string>& PlayChecks::checkNames() {
    static const std::vector<std::string> kNames{"seabed", "shove",  "animation", "camera", "shot",
                                                 "flash",  "attack", "overlap",   "button", "key"};
    return kNames;
}

// If the level's data does not load, terrain_ stays null and the message is dropped: checkSeabed()
// then does nothing while the other checks still run.
PlayChecks::PlayChecks(int level) : level_(level) {
    std::string error;
    if (auto data = loadLevel(level, &error)) terrain_ = std::make_unique<Terrain>(Terrain::forLevel(*data));
}

// Defined here because the header only forward-declares Terrain, and the unique_ptr needs the
// complete type to delete it.
PlayChecks::~PlayChecks() = default;

bool PlayChecks::enabled(const char* check) const {
    return only_.empty() || only_.count(check) != 0;
}

// A negative levelStartedAt_ means that no level is in play yet, which reads as 0 seconds.
double PlayChecks::levelSeconds(const World& w) const {
    return levelStartedAt_ < 0.0 ? 0.0 : w.gameTime() - levelStartedAt_;
}

// The key is the check plus the object's path, as in "seabed|PlayerVan/Car", or plus the detail
// when there is no object. Objects that share a path therefore share one report per check. The key
// has to be built before detail is moved into the fault.
void PlayChecks::fault(const World& w, const char* check, const GameObject* o, std::string detail) {
    const std::string object = o ? o->path() : std::string();
    // Each check names an object once; the first frame it failed is the one that matters.
    if (!reported_.insert(std::string(check) + "|" + (object.empty() ? detail : object)).second) return;
    faults_.push_back({check, w.frameCount(), levelSeconds(w), object, std::move(detail)});
}

// ---------------------------------------------------------------- finding things

void PlayChecks::findScene(World& w) {
    // A search at frame 100 puts the next one at frame 130, so a new enemy or animator can go
    // unwatched for up to 30 frames. The counter starts at 0, and sceneUnloaded() sets it back to
    // 0, so a new scene is searched at once.
    if (w.frameCount() < nextSearchFrame_) return;
    // The scene changes as it plays (enemies die, shots come and go): look again now and then.
    nextSearchFrame_ = w.frameCount() + 30;
    // These lists are rebuilt from nothing and swapped in after the walk. enemies_ is only added
    // to, because its entries hold evidence gathered over the whole level that a rebuild would
    // lose.
    std::vector<Body> bodies;
    std::vector<Ref<GameObject>> forms;
    std::vector<Ref<Animator>> animators;
    std::vector<Ref<GameObject>> models;
    auto watch = [&](GameObject& o, Kind kind) {
        for (EnemyWatch& e : enemies_)
            if (e.object.get() == &o) return;
        EnemyWatch e;
        e.object = &o;
        e.kind = kind;
        enemies_.push_back(e);
    };
    w.forEachObject(
        [&](GameObject& o) {
            if (o.destroyed()) return;
            if (o.getComponent<HurdleDetection>()) {
                forms.emplace_back(&o);
                bodies.push_back({Ref<GameObject>(&o), true});
            }
            // The else-if chain files an object under one kind at most, the first that matches, so
            // its evidence is not split over two entries.
            if (o.getComponent<SimpleSharkEnemyScript>()) {
                watch(o, Kind::Shark);
                bodies.push_back({Ref<GameObject>(&o), false});
            } else if (o.getComponent<EnemyRobotScript>()) {
                watch(o, Kind::Robot);
                bodies.push_back({Ref<GameObject>(&o), false});
            } else if (o.getComponent<enemymonster>()) {
                watch(o, Kind::Monster);
                bodies.push_back({Ref<GameObject>(&o), false});
            } else if (o.getComponent<SharkChaseAttackScript>()) {
                watch(o, Kind::Chaser);
                bodies.push_back({Ref<GameObject>(&o), false});
            }
            for (Animator* a : o.getComponents<Animator>()) animators.emplace_back(a);
            if (auto* t = o.getComponent<RobotTransformation>()) models.push_back(t->roboTransformation);
            if (auto* t = o.getComponent<CarTransformation>()) models.push_back(t->carTransformation);
        },
        false);
    // Set once a form has been found and left set when a later search finds none, so shots are
    // still judged between two forms and finish() still gives its verdict.
    if (!forms.empty()) sceneFound_ = true;
    bodies_ = std::move(bodies);
    forms_ = std::move(forms);
    animators_ = std::move(animators);
    models_ = std::move(models);
    // held_ is keyed by bare pointers that do not keep an animator alive. Entries whose animator
    // was not found again are dropped, so the map does not grow with dead ones.
    std::erase_if(held_, [&](const auto& entry) {
        return std::none_of(animators_.begin(), animators_.end(),
                            [&](const Ref<Animator>& a) { return a.get() == entry.first; });
    });
}

// Returns the first form active in the hierarchy, or null while neither is in play, as in the
// middle of a transformation. The references are tested because a form may have been destroyed
// since the last search.
GameObject* PlayChecks::activeForm() const {
    for (const Ref<GameObject>& f : forms_)
        if (f && f->activeInHierarchy()) return f.get();
    return nullptr;
}

// Asks the cheap sources first and walks the scene's objects for joysticks and buttons only when
// those are silent. The joystick threshold is on the squared length, so 1e-6 means a deflection of
// more than 0.001.
bool PlayChecks::inputGiven() const {
    if (inputThisFrame_) return true;
    if (TouchInput::getAxis(kTouchAxis) != 0.0f) return true;
    for (int k = 1; k < static_cast<int>(Key::Count); ++k)
        if (Input::getKey(static_cast<Key>(k))) return true;
    for (DragArea* d : DragArea::all())
        if (d->isActiveAndEnabled() && d->touching()) return true;
    bool given = false;
    World::current().forEachObject(
        [&](GameObject& o) {
            // The callback cannot stop the walk, so once input is found the remaining objects are
            // passed over here.
            if (given) return;
            for (Joystick* j : o.getComponents<Joystick>())
                if (j->isActiveAndEnabled() && glm::dot(j->value(), j->value()) > 1e-6f) given = true;
            if (auto* b = o.getComponent<Button>(); b && b->held()) given = true;
        },
        false);
    return given;
}

// ---------------------------------------------------------------- the frame

void PlayChecks::beforeUpdate(World&) {}

// Runs after the late updates so that positions and the camera are those of the finished frame.
// The lists are refreshed before activeForm() reads them, and inputThisFrame_ is cleared on both
// ways out, so a noteInput() call counts for a single frame.
void PlayChecks::afterLateUpdate(World& w) {
    findScene(w);
    GameObject* form = activeForm();
    if (!form || w.timeScale() <= 0.0f || w.frameTime() <= 0.0f) {
        // Shots fired just before a change of form fly on while neither form is in play: they are
        // judged as they leave the gun, not when the next form shows.
        if (sceneFound_ && w.frameTime() > 0.0f && (enabled("shot") || enabled("flash"))) watchShots(w, form);
        inputThisFrame_ = false;
        // Time spent paused or without a form must not count towards the camera's out-of-view
        // limit, so that timer starts afresh.
        outOfViewSince_ = -1.0;
        return;
    }
    // The level's clock starts at the first frame with an active form and time running, not when
    // the scene loads.
    if (levelStartedAt_ < 0.0) levelStartedAt_ = w.gameTime();
    ++framesChecked_;
    if (enabled("seabed")) checkSeabed(w);
    if (enabled("shove")) checkShove(w, form);
    if (enabled("animation")) checkAnimations(w);
    if (enabled("camera")) checkCamera(w, form);
    if (enabled("shot") || enabled("flash")) watchShots(w, form);
    // Runs whichever checks are chosen, since it only collects what finish() judges later.
    watchEnemies(w);
    if (enabled("overlap")) checkOverlap(w, form);
    inputThisFrame_ = false;
}

// Finds the grid cell under the point and blends its four corner heights, along x first and then
// along z. With half 50 and cell 10, x = 23 gives gx = 7.3, hence column 7 and fx = 0.3: the
// height is three tenths of the way from sample 7 to sample 8.
float PlayChecks::seabedAt(float x, float z) const {
    // The seabed drawn and collided with is the shape sampled on a grid, flat between samples; a
    // body may rest on either the shape or the grid, whichever is lower.
    const float smooth = terrain_->terrainHeight(x, z);
    const float half = terrain_->halfSize();
    // The cell count is rounded to a whole number of at least 1 and the cell size is then derived
    // from it, so the cells fill the terrain exactly. A size of 104 with a default cell of 10
    // would give 10 cells of 10.4.
    const float cells = std::max(1.0f, std::round(terrain_->shape().size / Terrain::kDefaultCell));
    const float cell = terrain_->shape().size / cells;
    // Points beyond the terrain take the height of its edge.
    const float gx = std::clamp((x + half) / cell, 0.0f, cells),
                gz = std::clamp((z + half) / cell, 0.0f, cells);
    // On the far edge gx equals cells; holding the index at cells - 1 makes fx 1 there, so cx + 1
    // still names the last sample rather than one past it.
    const float cx = std::min(std::floor(gx), cells - 1.0f), cz = std::min(std::floor(gz), cells - 1.0f);
    const float fx = gx - cx, fz = gz - cz;
    auto at = [&](float i, float j) { return terrain_->terrainHeight(-half + i * cell, -half + j * cell); };
    const float grid = glm::mix(glm::mix(at(cx, cz), at(cx + 1.0f, cz), fx),
                                glm::mix(at(cx, cz + 1.0f), at(cx + 1.0f, cz + 1.0f), fx), fz);
    return std::min(smooth, grid);
}

void PlayChecks::checkSeabed(const World& w) {
    if (!terrain_) return;
    for (const Body& b : bodies_) {
        GameObject* o = b.object.get();
        if (!o || !o->activeInHierarchy()) continue;
        const Vec3 p = o->transform().position();
        const float ground = seabedAt(p.x, p.z);
        // The fault begins beyond the tolerance: with the ground at -40 and a tolerance of 1.5, a
        // body at -41 passes and one at -42 does not.
        if (p.y < ground - kSeabedTolerance)
            fault(w, "seabed", o,
                  std::string(b.player ? "the player's form" : "an enemy") + " at " + vec(p) + " is " +
                      fixed(ground - p.y, 1) + " below the seabed (" + fixed(ground, 1) + ")");
    }
}

void PlayChecks::checkShove(const World& w, GameObject* form) {
    const double now = w.gameTime();
    // quietForm_ is null at the start and after an unload, so the first frame with a form always
    // takes this branch and starts the spell.
    if (inputGiven() || form != quietForm_.get()) {
        quietForm_ = form;
        quietSince_ = now;
        quietAnchored_ = false;
        return;
    }
    const Vec3 p = form->transform().position();
    // The form coasts and settles a moment after the sticks are let go.
    if (!quietAnchored_) {
        if (now - quietSince_ < kQuietGraceSeconds) return;
        quietAnchor_ = p;
        quietAnchored_ = true;
        return;
    }
    const float pushed = flatDistance(p, quietAnchor_);
    pushedFurthest_ = std::max(pushedFurthest_, pushed);
    if (pushed > kShoveDistance)
        fault(w, "shove", form,
              "pushed " + fixed(pushed, 1) + " units in " + fixed(now - quietSince_ - kQuietGraceSeconds, 1) +
                  " s with no input, from " + vec(quietAnchor_) + " to " + vec(p));
}

// Compares the game time a state was held with how far its own clock moved over the same window.
// At speed 1 a window of 0.5 s must show at least 0.25 s of advance, at speed 2 at least 0.5 s.
void PlayChecks::checkAnimations(const World& w) {
    const double dt = w.frameTime();
    for (const Ref<Animator>& ref : animators_) {
        Animator* a = ref.get();
        if (!a) continue;
        Held& h = held_[a];
        // An animator that is off, stopped or without a controller is not expected to advance.
        // Clearing its entry also keeps the time before the stop out of the next window.
        if (!a->isActiveAndEnabled() || a->speed <= 0.0f || !a->controller) {
            h = Held{};
            continue;
        }
        // A new state, or the same one entered again (its time went back): a fresh window.
        if (a->state() != h.state || a->timeInState() < h.lastTime - 1e-9) {
            h.state = a->state();
            h.heldFor = 0.0;
            h.startTime = a->timeInState();
            h.lastTime = a->timeInState();
            continue;
        }
        h.lastTime = a->timeInState();
        h.heldFor += dt;
        if (h.heldFor >= kHeldStateSeconds) {
            const double advanced = a->timeInState() - h.startTime;
            if (advanced < h.heldFor * 0.5 * a->speed && !h.reported) {
                h.reported = true;
                fault(w, "animation", &a->gameObject(),
                      "state \"" + h.state + "\" held " + fixed(h.heldFor, 1) +
                          " s but its time advanced only " + fixed(advanced, 2) + " s");
            }
            // A fresh window, so a state that freezes later is caught too.
            h.heldFor = 0.0;
            h.startTime = a->timeInState();
        }
    }
}

// The form must be out of sight without a break for the whole limit: one frame in view clears the
// timer. Lost at 20.0 s, it is a fault on the first frame after 23.0 s. Having no camera at all
// counts as out of sight too.
void PlayChecks::checkCamera(const World& w, GameObject* form) {
    Camera* cam = Camera::main();
    if (!cam) {
        w.forEachObject(
            [&](GameObject& o) {
                // With no main camera, the active one with the greatest depth stands in.
                for (Camera* c : o.getComponents<Camera>())
                    if (c->isActiveAndEnabled() && (!cam || c->depth > cam->depth)) cam = c;
            },
            false);
    }
    bool seen = false;
    std::string why = "no camera is on";
    if (cam) {
        const float width = static_cast<float>(Screen::width()),
                    height = static_cast<float>(Screen::height());
        auto inView = [&](const GameObject& o, Vec3* screen) {
            // The point tested lies one unit along the object's own up axis, so it turns with the
            // object when that tilts or rolls.
            const Vec3 centre = o.transform().position() + o.transform().up() * 1.0f;
            const Vec3 s = cam->worldToScreenPoint(centre);
            if (screen) *screen = s;
            // A view from inside the vehicle sees it too.
            return glm::length(centre - cam->transform().position()) < 3.0f ||
                   (s.z > cam->nearClip && s.z < cam->farClip && s.x >= 0.0f && s.x <= width && s.y >= 0.0f &&
                    s.y <= height);
        };
        Vec3 s(0.0f);
        // Only the form's test fills s; the models below pass null, so the message keeps
        // describing the form.
        seen = inView(*form, &s);
        // While the form changes, the camera frames the model that stands in for it, and the form
        // being left may drift off on its own until the change hides it.
        for (const Ref<GameObject>& m : models_)
            if (!seen && m && m->activeInHierarchy()) seen = inView(*m, nullptr);
        const Vec3 centre = form->transform().position() + form->transform().up() * 1.0f;
        why = "the camera " + cam->gameObject().path() + " at " + vec(cam->transform().position()) +
              " does not see the form at " + vec(centre) + " (screen " + fixed(s.x, 0) + ", " +
              fixed(s.y, 0) + ", depth " + fixed(s.z, 1) + ")";
    }
    if (seen) {
        outOfViewSince_ = -1.0;
        return;
    }
    if (outOfViewSince_ < 0.0) outOfViewSince_ = w.gameTime();
    if (w.gameTime() - outOfViewSince_ > kOutOfViewSeconds)
        fault(w, "camera", form, why + " for " + fixed(kOutOfViewSeconds, 0) + " s");
}

// Registers new shots, gathers the lit muzzle flashes, then judges the shots still pending. form
// may be null here, since the caller goes on watching shots while neither form is in play.
void PlayChecks::watchShots(const World& w, GameObject* form) {
    const double now = w.gameTime();
    // New player shots, with the way the player's form faced when each left.
    w.forEachObject(
        [&](GameObject& o) {
            if (o.destroyed() || !o.compareTag(kPlayerShotTag)) return;
            // knownShots_ outlasts shots_: a shot leaves shots_ once judged but stays known while
            // its object lives, otherwise the next frame would register it again as new.
            for (const Ref<GameObject>& k : knownShots_)
                if (k.get() == &o) return;
            knownShots_.emplace_back(&o);
            Shot s;
            s.object = &o;
            if (form) {
                s.gunForward = form->transform().forward();
                s.gun = form->path();
            } else {
                s.gun = "the player, changing form,";
            }
            s.spawnedAt = now;
            s.firedAt = o.transform().position();
            // The way it leaves, seen in the frame it was fired, before any physics step: a gun
            // pushes its shot along the shot's own facing (or has already set it going). A step
            // later it may have glanced off an enemy crowding the gun.
            const auto* body = o.getComponent<Rigidbody>();
            const Vec3 v = body ? body->velocity() : Vec3(0.0f);
            // Below a speed of 1 the velocity tells too little about direction, so the shot's
            // facing is used. This also keeps a zero velocity away from the normalize further
            // down.
            s.leaving = glm::length(v) > 1.0f ? v : o.transform().forward();
            shots_.push_back(s);
        },
        false);
    // Where muzzle flashes shine now: each shot's own must be among them, by the gun it left.
    std::vector<Vec3> flashes;
    if (enabled("flash")) {
        w.forEachObject(
            [&](GameObject& o) {
                if (!o.getComponent<MuzzleFlash>()) return;
                if (auto* l = o.getComponent<Light>(); l && l->shining())
                    flashes.push_back(o.transform().position());
            },
            false);
    }
    for (Shot& s : shots_) {
        GameObject* o = s.object.get();
        if (enabled("shot") && !s.aimChecked && o) {
            s.aimChecked = true;
            // Aimed shots may climb or swing with the camera; into the floor is wrong.
            if (glm::normalize(s.leaving).y < -0.6f)
                fault(w, "shot", o,
                      "a shot fired by " + s.gun + " leaves along " + vec(s.leaving) +
                          " while the form faces " + vec(s.gunForward) + ": into the floor");
        }
        if (enabled("flash") && !s.flashChecked) {
            // A flash is matched by place alone, so one flash can answer for several shots fired
            // close together.
            const bool ownFlash = std::any_of(flashes.begin(), flashes.end(), [&](Vec3 f) {
                return glm::distance(f, s.firedAt) <= kFlashReach;
            });
            if (ownFlash) {
                // A shot first seen at 5.0 s is tried on each watched frame until a flash turns
                // up; the first frame after 5.3 s without one makes the fault. Either way the mark
                // ends the search for this shot.
                s.flashChecked = true;
            } else if (now - s.spawnedAt > kFlashSeconds) {
                s.flashChecked = true;
                fault(w, "flash", form ? form : o,
                      "a shot left the gun at " + vec(s.firedAt) +
                          " and no muzzle flash shone there within " + fixed(kFlashSeconds, 1) + " s");
            }
        }
    }
    // A shot whose object is gone is dropped even if its flash was still awaited. When only one of
    // the two checks is on, the other mark is never set, so the shot stays listed until its object
    // goes.
    std::erase_if(shots_, [](const Shot& s) { return !s.object || (s.aimChecked && s.flashChecked); });
    std::erase_if(knownShots_, [](const Ref<GameObject>& r) { return !r; });
}

// engagedAt keeps the first contact, while engagedFor sums the time in reach over separate spells:
// 3 s near, a break and 2.5 s more make 5.5 s.
void PlayChecks::engage(EnemyWatch& e, double now, double dt) {
    if (!e.engaged) e.engagedAt = now;
    e.engaged = true;
    e.engagedFor += dt;
}

// The cases are Kind values: 0 is Shark and 3 is Chaser, while Robot and Monster take the default.
// A change in the order of Kind must be carried over here and to kindName().
double PlayChecks::attackSeconds(int kind) {
    // How long an enemy must have been after the player for its attack to be due: a shark's bite
    // waits 10 s before the retreat and the hold; the others attack a second after closing in.
    switch (kind) {
        case 0:
            return 45.0;
        case 3:
            return 30.0;
        default:
            return 5.0;
    }
}

void PlayChecks::watchEnemies(const World& w) {
    const double now = w.gameTime();
    for (EnemyWatch& e : enemies_) {
        GameObject* o = e.object.get();
        // Inactive enemies gather no engaged time, so they are not held to an attack they had no
        // chance to make.
        if (!o || !o->activeInHierarchy()) continue;
        switch (e.kind) {
            case Kind::Shark: {
                auto* s = o->getComponent<SimpleSharkEnemyScript>();
                // Before its first aim it has no target and no distance.
                if (!s || s->isDead || !s->target) break;
                if (s->dist <= SimpleSharkEnemyScript::kSightDistance) engage(e, now, w.frameTime());
                const bool biting = s->dist <= SimpleSharkEnemyScript::kBiteDistance ||
                                    (s->anim && s->anim->state() == "AttackUp");
                // The retreat is seen in the shark's way back to its end marker, not in its flag alone.
                GameObject* home = s->endMarker.get();
                const float toHome =
                    home ? glm::length(home->transform().position() - o->transform().position()) : 0.0f;
                // The distance is taken on the first biting frame only, so this must come before
                // bit is set. A shark 30 units from its marker at that moment counts as retreated
                // once its attack flag is on and it is nearer than 29.
                if (biting && !e.bit) e.homeAtBite = toHome;
                if (biting) e.bit = true;
                if (e.bit && s->attack && home && toHome < e.homeAtBite - 1.0f) e.retreated = true;
                if (e.retreated && !s->translateCheck) e.held = true;
                // The three marks are never cleared for a watched shark, so one complete cycle
                // settles the matter.
                e.attacked = e.bit && e.retreated && e.held;
                break;
            }
            case Kind::Robot: {
                auto* r = o->getComponent<EnemyRobotScript>();
                if (!r || r->isDead || !r->target) break;
                if (r->dist <= EnemyRobotScript::kEngageDistance) engage(e, now, w.frameTime());
                // Each shot winds the countdown back up.
                if (e.engaged && r->shootTime > e.lastShootTime + 0.5f) e.attacked = true;
                e.lastShootTime = r->shootTime;
                break;
            }
            case Kind::Monster: {
                auto* m = o->getComponent<enemymonster>();
                if (!m || m->isDead || !m->target) break;
                if (m->dist <= enemymonster::kEngageDistance) engage(e, now, w.frameTime());
                if (m->anim && m->anim->getBool("attack")) e.attacked = true;
                break;
            }
            case Kind::Chaser: {
                auto* c = o->getComponent<SharkChaseAttackScript>();
                GameObject* prey = c ? c->chaseTarget.get() : nullptr;
                if (!prey || !prey->activeInHierarchy()) break;
                engage(e, now, w.frameTime());
                const Vec3 d = prey->transform().position() - o->transform().position();
                // Both sides are squared distances, so the factor 1.5 allows about 1.22 times the
                // bite distance.
                if (glm::dot(d, d) < SharkChaseAttackScript::kBiteSquaredDistance * 1.5f) e.attacked = true;
                break;
            }
        }
    }
}

void PlayChecks::checkOverlap(const World& w, GameObject* form) {
    const double now = w.gameTime();
    const Vec3 formAt = form->transform().position();
    // The player moved its form (or changed it) this frame, so a meeting may be of its making.
    const bool sameForm = overlapForm_.get() == form;
    // After a change of form there is no earlier place to compare with. Infinity makes the form
    // count as the one that moved more, so the enemy is not blamed for that meeting.
    const float formMoved = sameForm ? glm::distance(formAt, overlapFormAt_) : kInfinity;
    for (EnemyWatch& e : enemies_) {
        GameObject* o = e.object.get();
        if (!o || (e.kind != Kind::Robot && e.kind != Kind::Monster)) continue;
        const auto* robot = o->getComponent<EnemyRobotScript>();
        const auto* monster = o->getComponent<enemymonster>();
        const bool alive = (robot && !robot->isDead) || (monster && !monster->isDead);
        const Vec3 at = o->transform().position();
        const float moved = glm::distance(at, e.lastPosition);
        // Updated before the checks below can skip the enemy, so that moved covers one step even
        // after frames in which it was dead or outside the form.
        e.lastPosition = at;
        const std::optional<BodyCore> core = alive && o->activeInHierarchy() ? bodyCore(*o) : std::nullopt;
        bool inside = false;
        if (core) {
            // The sphere has half the core's radius, so bodies that merely touch or graze do not
            // count. The layer narrows the query and sameBody() picks out the form's own
            // colliders.
            for (Collider* c :
                 Physics::overlapSphere(core->centre, core->radius * 0.5f, layerBit(form->layer())))
                if (sameBody(c->gameObject(), *form)) inside = true;
        }
        if (!inside) {
            e.insideSince = -1.0;
            continue;
        }
        if (e.insideSince < 0.0) {
            e.insideSince = now;
            // Blame is settled on the frame of entry and kept for the whole stay: if the enemy
            // moved 0.10 and the form 0.04, the enemy walked in. On a tie it did not.
            e.walkedIn = moved > formMoved;
        }
        if (e.walkedIn && now - e.insideSince > kInsideSeconds)
            fault(w, "overlap", o,
                  std::string("the ") + kindName(static_cast<int>(e.kind)) + " at " + vec(at) +
                      " walked into the player's form at " + vec(formAt) + " and has stood inside it for " +
                      fixed(kInsideSeconds, 1) + " s (" + fixed(glm::distance(at, formAt), 2) +
                      " between their origins)");
    }
    // Stored after the loop, because the enemies above are compared with the form's place on the
    // frame before.
    overlapForm_ = form;
    overlapFormAt_ = formAt;
}

// ---------------------------------------------------------------- the whole run

void PlayChecks::finish(World& w) {
    if (!idle_ || !enabled("attack") || !sceneFound_) return;
    // Each kind that came for the player must have attacked at least once.
    for (int kind = 0; kind < 4; ++kind) {
        const EnemyWatch* first = nullptr;
        bool attacked = false;
        for (const EnemyWatch& e : enemies_) {
            // Only enemies after the player for long enough are counted, for blame and for credit
            // alike: a robot engaged for 4 s is ignored, one engaged for 6 s is judged. A kind
            // with no such enemy gets no verdict, and one attack clears its whole kind.
            if (static_cast<int>(e.kind) != kind || !e.engaged || e.engagedFor < attackSeconds(kind))
                continue;
            if (!first || e.engagedAt < first->engagedAt) first = &e;
            attacked = attacked || e.attacked;
        }
        if (!first || attacked) continue;
        std::string detail = std::string("no ") + kindName(kind) + " went through its attack";
        if (first->kind == Kind::Shark) {
            detail += " (the first to come: bit " + std::string(first->bit ? "yes" : "no") + ", retreated " +
                      (first->retreated ? "yes" : "no") + ", held " + (first->held ? "yes" : "no") + ")";
        }
        detail += "; the first came for the player at " +
                  fixed(first->engagedAt - std::max(levelStartedAt_, 0.0), 1) + " s and kept after it for " +
                  fixed(first->engagedFor, 1) + " s";
        // The enemy may have been destroyed by now; fault() then gets null and names the kind
        // through the detail alone.
        fault(w, "attack", first->object.get(), detail);
    }
}

// Drops what refers to the old scene and rewinds the timers. faults_ and reported_ are kept, so
// failed() still answers for the whole run.
void PlayChecks::sceneUnloaded(World&) {
    sceneFound_ = false;
    nextSearchFrame_ = 0;
    bodies_.clear();
    forms_.clear();
    animators_.clear();
    models_.clear();
    held_.clear();
    shots_.clear();
    knownShots_.clear();
    quietForm_ = nullptr;
    quietAnchored_ = false;
    overlapForm_ = nullptr;
    outOfViewSince_ = -1.0;
    levelStartedAt_ = -1.0;
}

}  // namespace ts
