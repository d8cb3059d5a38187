#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/PlayChecks.h"
#include "content/EnemyTemplates.h"
#include "enemies/EnemyRobotScript.h"
#include "enemies/SimpleSharkEnemyScript.h"
#include "enemies/enemymonster.h"
#include "hud/GamePlayUIController.h"
#include "hud/GamePlayUIController2.h"
#include "level/GamePlayController.h"
#include "level/Levels.h"
#include "level/TimeController.h"
#include "platform/application/Application.h"
#include "platform/input/ControlName.h"
#include "platform/joystick/Joystick.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/touch/TouchInput.h"
#include "platform/ui/Ui.h"
#include "vehicle/HurdleDetection.h"
#include "vehicle/RobotTransformation.h"
#include "weapons/PlyerBulletController.h"

namespace ts {

namespace {

constexpr const char* kTouchAxis = "horizontalTouch";
constexpr float kTouchDegreesPerUnit = RobotTransformation::kTouchTurn;  // per frame
constexpr float kTouchMax = 10.0f;

// Panels under the level controller's allPanels, by child index.
constexpr std::size_t kFailPanel = 1, kWinPanel = 2, kTimeOverPanel = 3, kCrashPanel = 5;

// Steering: the share of the heading error corrected per frame, and how near to stay.
constexpr float kTurnGain = 0.25f;
constexpr float kHoldDistance = 14.0f;  // closer than this there is no need to drive on
constexpr float kBackOffDistance = 6.0f;
constexpr float kLookAhead = 7.0f;
constexpr float kLookBehind = 5.0f;
constexpr double kStuckSeconds = 1.5;
constexpr double kReverseSeconds = 1.0;
constexpr double kDetourSeconds = 2.0;
constexpr double kNoHitSeconds = 12.0;
constexpr float kCruiseHeight = 3.0f;  // above the seabed, on the way to a far target
constexpr double kEnemySearchSeconds = 1.0;
// A switch of forms takes the driver 3.5 to 6 s; after that, a press that did not take is retried.
constexpr double kTransformRetrySeconds = 10.0;

// How long a level may appear frozen (no panel, no game time) before we call it stuck.
constexpr double kFrozenRealSeconds = 20.0;

float flatAngle(Vec3 from, Vec3 to) {
    // Signed degrees to turn `from` onto `to` about +Y (positive turns +Z toward +X).
    Vec2 a(from.x, from.z), b(to.x, to.z);
    if (glm::dot(a, a) < 1e-8f || glm::dot(b, b) < 1e-8f) return 0.0f;
    const float cross = a.y * b.x - a.x * b.y;
    const float dot = glm::dot(a, b);
    return glm::degrees(std::atan2(cross, dot));
}

bool isUnder(const GameObject* o, const GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

// Every enemy kind keeps its own public isDead flag.
template <class Script, class Add>
bool addEnemy(GameObject& o, Add& add, bool walks) {
    auto* s = o.getComponent<Script>();
    if (!s) return false;
    add(o, s, &s->isDead, walks, s->roboHealthbar.get());
    return true;
}

std::string firstLine(const std::string& s) {
    const auto end = s.find('\n');
    return s.substr(0, end);
}

}  // namespace

std::string AutoplayReport::line() const {
    std::string head = player + " level " + std::to_string(level) + ": ";
    switch (outcome) {
        case AutoplayOutcome::Won:
            head += "won";
            break;
        case AutoplayOutcome::Failed:
            head += "failed (" + reason + ")";
            break;
        case AutoplayOutcome::Crashed:
            head += "crashed";
            break;
        case AutoplayOutcome::CheckFailed:
            head += "lost (" + reason + ")";
            break;
        case AutoplayOutcome::TimeOver:
            head += "time over";
            break;
        case AutoplayOutcome::Unfinished:
        case AutoplayOutcome::Playing:
            head += "unfinished (" + (reason.empty() ? std::string("the run stopped first") : reason) + ")";
            break;
    }
    char tail[96];
    std::snprintf(tail, sizeof tail, " kills=%d/%d time=%.1fs health=%d", kills, quota, seconds, health);
    return head + tail;
}

Autoplay::Autoplay(int level) : level_(level) {
    report_.level = level;
    report_.quota = levelQuota(level);
}

Autoplay::~Autoplay() {
    releaseControls();
}

void Autoplay::stop(const std::string& why) {
    if (!finished()) finish(AutoplayOutcome::Unfinished, why);
}

// ---------------------------------------------------------------- finding things

void Autoplay::findScene(World& w) {
    if (controller_ && timer_ && !forms_.empty()) return;
    if (w.frameCount() < nextSearchFrame_) return;
    nextSearchFrame_ = w.frameCount() + 30;
    if (!controller_) controller_ = w.findComponent<GamePlayController>();
    if (!timer_) timer_ = w.findComponent<TimeController>();
    if (!driver_) driver_ = w.findComponent<RobotTransformation>();
    if (!guns_) guns_ = w.findComponent<PlyerBulletController>();
    if (!turret_) turret_ = w.findComponent<GamePlayUIController2>();
    findControls(w);
}

void Autoplay::findControls(World& w) {
    fireButtons_.clear();
    transformButtons_.clear();
    sticks_.clear();
    forms_.clear();
    w.forEachObject([&](GameObject& o) {
        // Every form of the player's vehicle keeps the shared health.
        if (o.getComponent<HurdleDetection>()) forms_.emplace_back(&o);
        if (auto* b = o.getComponent<Button>()) {
            const std::string& name = ControlName::of(o);
            if (name == "FireButton") fireButtons_.emplace_back(b);
            if (name == "TransformButton") transformButtons_.emplace_back(b);
        }
        for (Joystick* j : o.getComponents<Joystick>()) sticks_.emplace_back(j);
    });
}

// The enemies that count toward the quota. The chasing shark has none of these scripts and is
// never hunted; a shot that meets it on the way to a target still hits it.
void Autoplay::findEnemies(World& w) {
    std::vector<Enemy> found;
    auto add = [&](GameObject& o, Behaviour* script, const bool* dead, bool walks, Image* bar) {
        for (Enemy& e : enemies_) {
            if (e.object.get() == &o) {
                found.push_back(e);
                return;
            }
        }
        Enemy e;
        e.object = &o;
        e.script = script;
        e.isDead = dead;
        e.walks = walks;
        e.bar = bar;
        e.lastPosition = o.transform().position();
        found.push_back(e);
    };
    w.forEachObject(
        [&](GameObject& o) {
            addEnemy<SimpleSharkEnemyScript>(o, add, false) || addEnemy<EnemyRobotScript>(o, add, true) ||
                addEnemy<enemymonster>(o, add, false);
        },
        false);
    enemies_ = std::move(found);
}

GameObject* Autoplay::activeForm() const {
    if (driver_) {
        // This driver names the form in use itself, also while the old one is still shown.
        GameObject* form = GamePlayUIController::check == 1 ? driver_->Robot.get() : driver_->Car.get();
        return form && form->activeInHierarchy() ? form : nullptr;
    }
    for (const Ref<GameObject>& f : forms_)
        if (f && f->activeInHierarchy()) return f.get();
    return nullptr;
}

Autoplay::Enemy* Autoplay::pickTarget(Vec3 from) {
    Enemy* best = nullptr;
    float bestDist = 0.0f;
    for (Enemy& e : enemies_) {
        GameObject* o = e.object.get();
        if (!o || !e.script || *e.isDead || !o->activeInHierarchy()) continue;
        // Where it is this frame: drive() has just read it (world positions walk the parents).
        float d = glm::length(e.lastPosition - from);
        // Stay on the current target unless another is clearly nearer, so the aim does not dither.
        if (o == target_.get()) d *= 0.7f;
        if (!best || d < bestDist) {
            best = &e;
            bestDist = d;
        }
    }
    target_ = best ? best->object.get() : nullptr;
    return best;
}

Vec3 Autoplay::aimPoint(const Enemy& e) const {
    const GameObject& o = *e.object;
    const Transform& t = o.transform();
    if (auto* c = o.getComponent<CapsuleCollider>()) return t.transformPoint(c->center);
    if (auto* c = o.getComponent<SphereCollider>()) return t.transformPoint(c->center);
    if (auto* c = o.getComponent<BoxCollider>()) return t.transformPoint(c->center);
    return t.position();
}

GameObject* Autoplay::muzzle(GameObject* form) const {
    if (guns_) {
        for (GameObject* m : {guns_->RoboBulletPos.get(), guns_->carbulletpos.get()})
            if (m && isUnder(m, form)) return m;
    }
    return form;
}

// ---------------------------------------------------------------- the frame

void Autoplay::beforeUpdate(World& w) {
    if (finished()) {
        releaseControls();
        return;
    }
    findScene(w);
    if (!driving_) {
        if (levelStartedAt_ < 0.0 && w.timeScale() > 0.0f && activeForm()) levelStartedAt_ = w.gameTime();
        return;
    }
    if (w.timeScale() <= 0.0f) {
        releaseControls();
        return;
    }
    GameObject* form = activeForm();
    if (!form) {
        releaseControls();
        return;
    }
    if (levelStartedAt_ < 0.0) levelStartedAt_ = w.gameTime();
    if (w.gameTime() >= nextEnemySearchAt_) {
        findEnemies(w);
        nextEnemySearchAt_ = w.gameTime() + kEnemySearchSeconds;
    }
    if (wantCar_ && isRobot(form) && w.gameTime() >= nextTransformAt_) {
        for (const Ref<Button>& ref : transformButtons_) {
            Button* b = ref.get();
            if (b && b->canPress() && b->click()) {
                nextTransformAt_ = w.gameTime() + kTransformRetrySeconds;
                releaseControls();
                return;
            }
        }
    }
    drive(w, *form);
}

// The gun run's turret turns by dragging across the screen: drag the way that brings its gun onto
// the target, a share of the error each frame.
void Autoplay::aimTurret(Vec3 toTarget) {
    GamePlayUIController2* hud = turret_.get();
    GameObject* gun = hud ? hud->Gun.get() : nullptr;
    DragArea* field = hud ? hud->touchField.get() : nullptr;
    if (!gun || !field || !field->isActiveAndEnabled() || glm::length(toTarget) < 1e-3f) return;
    const Vec3 f = gun->transform().forward();
    Vec3 t = glm::normalize(toTarget);
    // Never steeper than a shot may leave the gun: a target right below is left to the backing off.
    t.y = std::max(t.y, -0.45f);
    t = glm::normalize(t);
    const float yawError = flatAngle(f, t);
    const float pitchError =
        glm::degrees(std::asin(std::clamp(t.y, -1.0f, 1.0f)) - std::asin(std::clamp(f.y, -1.0f, 1.0f)));
    const float per = GamePlayUIController2::kAimDegreesPerDrag;
    field->addDrag(Vec2(yawError * kTurnGain / per, pitchError * kTurnGain / per));
}

bool Autoplay::isRobot(GameObject* form) const {
    GameObject* chest = guns_ ? guns_->RoboBulletPos.get() : nullptr;
    return chest && isUnder(chest, form);
}

void Autoplay::drive(World& w, GameObject& form) {
    const float dt = std::max(w.frameTime(), 1e-4f);
    const double now = w.gameTime();
    const Transform& ft = form.transform();
    const Vec3 pos = ft.position();
    GameObject* gun = muzzle(&form);
    const Vec3 gunPos = gun->transform().position();

    // Enemy motion from frame to frame, for leading the shots.
    for (Enemy& e : enemies_) {
        if (!e.object || !e.script || *e.isDead) continue;
        const Vec3 p = e.object->transform().position();
        if (e.seen) e.velocity = glm::mix(e.velocity, (p - e.lastPosition) / dt, 0.2f);
        e.lastPosition = p;
        e.seen = true;
    }

    float turn = 0.0f;     // degrees this frame, + turns +Z toward +X
    float forward = 0.0f;  // -1..1
    float rise = 0.0f;     // -1..1
    Enemy* target = pickTarget(pos);
    // Firing at a target that takes no hit (a rock or a rise of the seabed in the way): find
    // another line to it.
    if (target) {
        const float fill = target->bar ? target->bar->fillAmount() : 0.0f;
        if (target->object.get() != lastHitTarget_.get() || fill < lastHitFill_) {
            lastHitTarget_ = target->object.get();
            lastHitFill_ = fill;
            lastHitAt_ = now;
        } else if (now - lastHitAt_ > kNoHitSeconds && now >= detourUntil_) {
            reverseUntil_ = now + kReverseSeconds;
            detourUntil_ = reverseUntil_ + kDetourSeconds * 2.0;
            reverseTurn_ = -reverseTurn_;
            lastHitAt_ = detourUntil_;
        }
    }
    // The robot's chest gun fires over a walking robot's head; the car's muzzle sits low.
    if (target && target->walks) wantCar_ = true;
    Vec3 aim{0.0f};
    float distance = 0.0f;
    if (target) {
        aim = aimPoint(*target);
        distance = glm::length(aim - gunPos);
        const float flight = std::min(distance / 20.0f, 2.0f);
        aim += target->velocity * flight;
        const float error = flatAngle(ft.forward(), aim - gunPos);
        turn = error * kTurnGain;
        const float facing = std::cos(glm::radians(std::min(std::abs(error), 90.0f)));
        if (distance > kHoldDistance) {
            forward = facing * std::clamp((distance - kHoldDistance) / 6.0f + 0.4f, 0.0f, 1.0f);
        } else if (distance < kBackOffDistance) {
            forward = -0.8f;
        }
        // Cruise clear of the rocks and ridges on the way; near the target, hold its height.
        float wantY = aim.y - (gunPos.y - pos.y);
        if (distance > kHoldDistance + 6.0f) wantY = std::max(wantY, groundBelow(form, pos) + kCruiseHeight);
        rise = std::clamp((wantY - pos.y) / 2.0f, -1.0f, 1.0f);
    }

    // Obstacles and water: a short look along the way the form is about to go.
    const Vec3 up = ft.up();
    const Vec3 origin = pos + up * 0.8f;
    const Vec3 ahead = ft.forward();
    if (now < reverseUntil_) {
        forward = -1.0f;
        turn = reverseTurn_ * 2.0f;
        rise = 1.0f;
    } else if (now < detourUntil_) {
        // Off to one side and upward for a moment, so the way back to the target is a new one.
        forward = 1.0f;
        turn = reverseTurn_ * 1.0f;
        rise = 1.0f;
    }
    if (forward > 0.1f) {
        const Look mid = look(form, origin, ahead, kLookAhead);
        // Something short of the target is in the way; the target itself is not.
        if (mid.distance < kLookAhead && (mid.water || !(target && mid.distance >= distance - 1.5f))) {
            const Look l = look(form, origin, glm::angleAxis(glm::radians(-35.0f), up) * ahead, kLookAhead);
            const Look r = look(form, origin, glm::angleAxis(glm::radians(35.0f), up) * ahead, kLookAhead);
            turn += (r.distance >= l.distance ? 1.0f : -1.0f) * (mid.water ? 6.0f : 4.0f);
            if (!mid.water) rise = 1.0f;  // and over it, where the form can swim
            forward *= mid.water ? std::clamp((mid.distance - 2.0f) / kLookAhead, 0.0f, 0.5f)
                                 : std::clamp(mid.distance / kLookAhead, 0.2f, 1.0f);
        }
    } else if (forward < -0.1f) {
        // Backing off never backs into a wall or a water hole.
        const Look back = look(form, origin, -ahead, kLookBehind);
        if (back.distance < kLookBehind) {
            forward = 0.0f;
            reverseUntil_ = -1.0;
        }
    }

    // Unsticking: driving on without getting anywhere means backing out on a turn.
    if (now >= detourUntil_ && forward > 0.3f) {
        if (glm::length(pos - progressPoint_) > 1.0f) {
            progressPoint_ = pos;
            progressAt_ = now;
        } else if (now - progressAt_ > kStuckSeconds) {
            reverseUntil_ = now + kReverseSeconds;
            detourUntil_ = reverseUntil_ + kDetourSeconds;
            reverseTurn_ = -reverseTurn_;
            progressAt_ = detourUntil_;
        }
    } else if (now >= detourUntil_) {
        progressPoint_ = pos;
        progressAt_ = now;
    }

    // The sticks: each axis does what the scene set it to do to the form it drives.
    bool turned = false, moved = false, lifted = false;
    for (const Ref<Joystick>& ref : sticks_) {
        Joystick* stick = ref.get();
        if (!stick || !stick->isActiveAndEnabled()) continue;
        Vec2 value(0.0f);
        auto axisValue = [&](const JoystickAxis& axis) -> float {
            if (axis.target.get() != &form || axis.speed == 0.0f) return 0.0f;
            const float sign = axis.invert ? -1.0f : 1.0f;
            switch (axis.action) {
                case AxisAction::TurnAboutUp: {
                    if (turned) return 0.0f;
                    turned = true;
                    const float perFrame = axis.speed * dt * sign;
                    const float v = std::clamp(turn / perFrame, -1.0f, 1.0f);
                    turn -= v * perFrame;
                    return v;
                }
                case AxisAction::MoveAlongForward:
                    if (moved) return 0.0f;
                    moved = true;
                    return forward * sign * (axis.speed > 0.0f ? 1.0f : -1.0f);
                case AxisAction::MoveAlongUp:
                    if (lifted) return 0.0f;
                    lifted = true;
                    return rise * sign * (axis.speed > 0.0f ? 1.0f : -1.0f);
                default:
                    return 0.0f;
            }
        };
        value.x = axisValue(stick->horizontal);
        value.y = axisValue(stick->vertical);
        stick->setValue(value);
    }
    // What the sticks could not turn, the touch strip does (a fixed amount per frame); on the gun
    // run the strip's turn swings the turret, which is aimed below.
    if (!turret_)
        TouchInput::setAxis(kTouchAxis, std::clamp(turn / kTouchDegreesPerUnit, -kTouchMax, kTouchMax));

    if (!target) return;
    aimTurret(aim - gunPos);
    bool lined = fireAtWill_;
    if (!lined) {
        const Vec3 dir = gun->transform().forward();
        const Vec3 to = aim - gunPos;
        const float along = glm::dot(to, dir);
        const float lateral = glm::length(to - dir * along);
        lined = along > 0.5f && along < kFireRange && lateral < 1.0f + along * 0.03f;
    }
    if (lined) fire(w);
}

float Autoplay::groundBelow(GameObject& form, Vec3 pos) const {
    const std::uint32_t mask = kAllLayers & ~layerBit(kEnemyLayer) & ~layerBit(kEnemyShotLayer);
    float ground = pos.y - 50.0f;
    for (const RaycastHit& hit :
         Physics::raycastAll(Ray{pos + Vec3(0.0f, 1.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f)}, 51.0f, mask)) {
        if (isUnder(hit.gameObject, &form) || (hit.rigidbody && isUnder(&hit.rigidbody->gameObject(), &form)))
            continue;
        ground = std::max(ground, hit.point.y);
    }
    return ground;
}

Autoplay::Look Autoplay::look(GameObject& form, Vec3 origin, Vec3 dir, float length) const {
    const std::uint32_t mask = kAllLayers & ~layerBit(kEnemyLayer) & ~layerBit(kEnemyShotLayer);
    Look nearest{length, false};
    for (const RaycastHit& hit : Physics::raycastAll(Ray{origin, glm::normalize(dir)}, length, mask, true)) {
        if (hit.distance >= nearest.distance) continue;
        const GameObject* o = hit.rigidbody ? &hit.rigidbody->gameObject() : hit.gameObject;
        if (!o || isUnder(o, &form) || isUnder(hit.gameObject, &form)) continue;
        const bool water = hit.gameObject && hit.gameObject->compareTag("Water");
        if (hit.collider && hit.collider->isTrigger && !water) continue;
        if (!water && o->compareTag("PlayerBullet")) continue;
        if (!water && hit.normal.y > 0.7f) continue;  // a slope to drive up, not a wall
        nearest = {hit.distance, water};
    }
    return nearest;
}

void Autoplay::fire(World& w) {
    if (w.gameTime() < nextFireAt_) return;
    bool pressed = false;
    for (const Ref<Button>& ref : fireButtons_) {
        Button* b = ref.get();
        if (b && b->canPress() && b->click()) {
            pressed = true;
            ++report_.shots;
        }
    }
    if (pressed) nextFireAt_ = w.gameTime() + fireInterval_;
}

void Autoplay::releaseControls() {
    if (!driving_) return;
    for (const Ref<Joystick>& ref : sticks_)
        if (Joystick* s = ref.get()) s->setValue(Vec2(0.0f));
    if (TouchInput::getAxis(kTouchAxis) != 0.0f) TouchInput::setAxis(kTouchAxis, 0.0f);
}

// ---------------------------------------------------------------- how it ends

void Autoplay::afterLateUpdate(World& w) {
    if (finished()) {
        if (w.realTime() - finishedAt_ >= lingerSeconds_) Application::quit();
        return;
    }
    updateReport(w);
    if (finished()) {
        finishedAt_ = w.realTime();
        if (lingerSeconds_ <= 0.0) Application::quit();
    }
}

void Autoplay::updateReport(World& w) {
    report_.kills = std::max(report_.kills, EnemyRobotScript::enemyDead);
    report_.health = HurdleDetection::health;
    TimeController* timer = timer_.get();
    if (timer && timer->timeToCompleteLevels.size() >= static_cast<std::size_t>(level_) && level_ >= 1) {
        const float limit = static_cast<float>(timer->timeToCompleteLevels[level_ - 1]);
        report_.seconds = std::max(0.0, static_cast<double>(limit - TimeController::timeToCompleteLevel));
    } else if (levelStartedAt_ >= 0.0) {
        report_.seconds = w.gameTime() - levelStartedAt_;
    }

    if (checks_ && checks_->failed()) {
        finish(AutoplayOutcome::CheckFailed, checks_->faults().front().line());
        return;
    }

    GamePlayController* level = controller_.get();
    GameObject* panels = level ? level->allPanels.get() : nullptr;
    auto shown = [&](std::size_t i) {
        GameObject* p = panels ? panels->child(i) : nullptr;
        return p && p->activeSelf();
    };
    if (shown(kWinPanel)) {
        // The win resets the shared kill counter in the same call, so the count seen before stands.
        finish(AutoplayOutcome::Won, "");
    } else if (shown(kFailPanel)) {
        Text* text = level->failText.get();
        finish(AutoplayOutcome::Failed, text ? firstLine(text->text) : "level failed");
    } else if (shown(kTimeOverPanel) || TimeController::isTimeOver) {
        finish(AutoplayOutcome::TimeOver, "");
    } else if (shown(kCrashPanel)) {
        finish(AutoplayOutcome::Crashed, "");
    } else if (w.timeScale() <= 0.0f) {
        if (frozenSince_ < 0.0) frozenSince_ = w.realTime();
        if (w.realTime() - frozenSince_ > kFrozenRealSeconds)
            finish(AutoplayOutcome::Unfinished, "game time stopped without an end-of-level panel");
    } else {
        frozenSince_ = -1.0;
        if (!level && w.frameCount() > 600)
            finish(AutoplayOutcome::Unfinished, "the scene has no level controller");
    }
    if (!finished() && secondsLimit_ > 0.0 && levelStartedAt_ >= 0.0 &&
        w.gameTime() - levelStartedAt_ >= secondsLimit_) {
        stoppedAtLimit_ = true;
        char why[64];
        std::snprintf(why, sizeof why, "stopped at the run's limit of %.0f s", secondsLimit_);
        finish(AutoplayOutcome::Unfinished, why);
    }
}

void Autoplay::endWithChecks() {
    if (checks_ && checks_->failed() && report_.outcome != AutoplayOutcome::CheckFailed)
        finish(AutoplayOutcome::CheckFailed, checks_->faults().front().line());
}

void Autoplay::finish(AutoplayOutcome outcome, std::string reason) {
    report_.outcome = outcome;
    report_.reason = std::move(reason);
    releaseControls();
}

void Autoplay::sceneUnloaded(World&) {
    releaseControls();
    controller_ = nullptr;
    timer_ = nullptr;
    driver_ = nullptr;
    guns_ = nullptr;
    turret_ = nullptr;
    forms_.clear();
    fireButtons_.clear();
    transformButtons_.clear();
    sticks_.clear();
    enemies_.clear();
    nextTransformAt_ = 0.0;
    wantCar_ = false;
    target_ = nullptr;
    nextSearchFrame_ = 0;
    nextEnemySearchAt_ = 0.0;
    levelStartedAt_ = -1.0;
}

}  // namespace ts
