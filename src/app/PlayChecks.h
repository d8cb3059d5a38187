#pragma once
// Play checks: what a tester watches for while a level of "Game_Play" is played, checked on every
// frame of a run whoever plays it (the autoplay, an idle or random player, a replay):
//
//   seabed     no body of the player or of an enemy sinks below the seabed
//   shove      the player's form is not pushed far while nobody steers it
//   animation  an animator state held for a while advances (its time in state grows)
//   camera     the camera in use keeps the player's form in view (or, while the form changes,
//              the model that stands in for it)
//   shot       a player shot flies the way its gun faces, not into the floor
//   flash      a player shot comes with a muzzle flash of its own, where it leaves the gun
//   attack     (idle player) each enemy kind that comes for the player goes through its attack:
//              a shark bites, retreats and holds; a robot fires; a monster attacks; the chaser
//              reaches its prey
//   overlap    an enemy robot or sea monster closing in stops at the player's form: it does not
//              walk into the form's body and stand there (the player may walk into it)
//
// A failed check is kept with the frame, the game time and the object it concerns; the first
// one ends an autoplay run as lost.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Types.h"
#include "platform/core/World.h"

namespace ts {

class Animator;
class Terrain;

struct PlayCheckFault {
    std::string check;  // "seabed", "shove", ...
    unsigned long long frame = 0;
    double seconds = 0.0;  // game time since the level's controls first showed
    std::string object;    // path of the object concerned
    std::string detail;

    // "play check 'seabed' failed at frame 812 (8.2 s): PlayerVan/Car at y -41.20, 41.5 below the seabed"
    std::string line() const;
};

class PlayChecks : public FrameSystem {
public:
    // How far below the seabed a body may reach (the collider is coarser than the shape).
    static constexpr float kSeabedTolerance = 1.5f;
    // How far the form may travel in a stretch without input, after a grace for it to come to rest.
    static constexpr float kShoveDistance = 6.0f;
    static constexpr double kQuietGraceSeconds = 1.5;
    // An animator state held this long must have advanced at least half of it.
    static constexpr double kHeldStateSeconds = 0.5;
    // The player's form may be out of view this long (a camera swinging round, a transformation).
    static constexpr double kOutOfViewSeconds = 3.0;
    // A shot is looked at once it moves; a flash must show this soon after the shot.
    static constexpr double kFlashSeconds = 0.3;
    // ... and this near where the shot was first seen (it may have flown a step from the muzzle).
    static constexpr float kFlashReach = 3.0f;
    // An enemy whose body's core (half its radius round its middle) lies inside the form's body
    // this long stands in it.
    static constexpr double kInsideSeconds = 1.0;

    // Every check by name, in the order above, with those the button player makes.
    static const std::vector<std::string>& checkNames();

    explicit PlayChecks(int level);
    ~PlayChecks() override;
    PlayChecks(const PlayChecks&) = delete;
    PlayChecks& operator=(const PlayChecks&) = delete;

    // The player gives no input at all: the enemies' attacks are then expected (checked at the end).
    void setIdlePlayer(bool idle) { idle_ = idle; }
    // A player that presses controls itself says so, so the form may move without the sticks.
    void noteInput() { inputThisFrame_ = true; }
    // A fault found by a player that probes the game itself (a button that does nothing).
    void report(const World& w, const char* check, const GameObject* o, std::string detail) {
        if (enabled(check)) fault(w, check, o, std::move(detail));
    }
    // Only these checks run (empty: all).
    void onlyChecks(std::set<std::string> names) { only_ = std::move(names); }

    void beforeUpdate(World& w) override;
    void afterLateUpdate(World& w) override;
    void sceneUnloaded(World& w) override;
    // The checks over the whole run; call once when it has ended.
    void finish(World& w);

    bool failed() const { return !faults_.empty(); }
    const std::vector<PlayCheckFault>& faults() const { return faults_; }
    // Game seconds since the level's controls first showed (0 before).
    double levelSeconds(const World& w) const;
    // Frames checked with the level in play.
    unsigned long long framesChecked() const { return framesChecked_; }

private:
    struct Body {
        Ref<GameObject> object;
        bool player = false;
    };
    struct Held {
        std::string state;
        double heldFor = 0.0;
        double startTime = 0.0;
        double lastTime = 0.0;
        bool reported = false;
    };
    enum class Kind { Shark, Robot, Monster, Chaser };
    struct EnemyWatch {
        Ref<GameObject> object;
        Kind kind = Kind::Shark;
        bool engaged = false;  // came for the player
        double engagedAt = 0.0;
        double engagedFor = 0.0;                            // seconds within its reach of the player
        bool bit = false, retreated = false, held = false;  // shark's cycle, in order
        bool attacked = false;                              // robot fired, monster attacked, chaser bit
        float lastShootTime = 1.0f;
        float homeAtBite = 0.0f;    // shark: how far its end marker was when it bit
        double insideSince = -1.0;  // robot, monster: since when its body is in the form's
        bool walkedIn = false;      // ... and whether it went in itself (not the player into it)
        Vec3 lastPosition{0.0f};
    };
    struct Shot {
        Ref<GameObject> object;
        Vec3 gunForward{0.0f, 0.0f, 1.0f};
        std::string gun;
        double spawnedAt = 0.0;
        Vec3 firedAt{0.0f};
        Vec3 leaving{0.0f, 0.0f, 1.0f};  // its velocity, or its facing while the push is to come
        bool aimChecked = false;
        bool flashChecked = false;
    };

    bool enabled(const char* check) const;
    void fault(const World& w, const char* check, const GameObject* o, std::string detail);
    void findScene(World& w);
    GameObject* activeForm() const;
    bool inputGiven() const;

    void checkSeabed(const World& w);
    void checkShove(const World& w, GameObject* form);
    void checkAnimations(const World& w);
    void checkCamera(const World& w, GameObject* form);
    void watchShots(const World& w, GameObject* form);
    void watchEnemies(const World& w);
    void checkOverlap(const World& w, GameObject* form);
    static void engage(EnemyWatch& e, double now, double dt);
    static double attackSeconds(int kind);
    float seabedAt(float x, float z) const;

    int level_;
    bool idle_ = false;
    bool inputThisFrame_ = false;
    std::set<std::string> only_;
    std::vector<PlayCheckFault> faults_;
    std::set<std::string> reported_;  // check + object, so each is named once
    std::unique_ptr<Terrain> terrain_;

    bool sceneFound_ = false;
    unsigned long long nextSearchFrame_ = 0;
    std::vector<Body> bodies_;
    std::vector<Ref<GameObject>> forms_;
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<GameObject>> models_;  // the transformation models that stand in for a form
    std::map<const Animator*, Held> held_;
    std::vector<EnemyWatch> enemies_;
    std::vector<Shot> shots_;
    std::vector<Ref<GameObject>> knownShots_;
    Ref<GameObject> muzzleCar_, muzzleRobot_;
    double levelStartedAt_ = -1.0;
    unsigned long long framesChecked_ = 0;

    // shove
    Ref<GameObject> quietForm_;
    double quietSince_ = -1.0;
    bool quietAnchored_ = false;
    Vec3 quietAnchor_{0.0f};
    float pushedFurthest_ = 0.0f;
    // overlap: where the form was on the frame before
    Ref<GameObject> overlapForm_;
    Vec3 overlapFormAt_{0.0f};
    // camera
    double outOfViewSince_ = -1.0;
};

}  // namespace ts
