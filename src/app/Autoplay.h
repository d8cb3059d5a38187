#pragma once
// The autopilot behind --autoplay: plays one level of "Game_Play" through the controls a player
// has (the joysticks' axes, the "horizontalTouch" axis, the fire and transform buttons, pressed
// only when a finger could press them) and reports how the level ended. It reads the scene to
// decide (where the player's form and the enemies are, which panel is up) but never moves an
// object or calls a script itself.
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Types.h"
#include "platform/core/World.h"

namespace ts {

class Button;
class Image;
class GamePlayController;
class Joystick;
class GamePlayUIController2;
class PlayChecks;
class PlyerBulletController;
class RobotTransformation;
class TimeController;

enum class AutoplayOutcome { Playing, Won, Failed, Crashed, TimeOver, Unfinished, CheckFailed };

struct AutoplayReport {
    std::string player = "autoplay";  // who played: autoplay, idle, random, buttons, replay
    int level = 0;
    AutoplayOutcome outcome = AutoplayOutcome::Playing;
    std::string reason;  // the fail panel's first line, the failed play check, or why the run stopped
    int kills = 0;
    int quota = 0;
    double seconds = 0.0;  // game time the level ran
    int health = 0;
    long long shots = 0;  // fire-button presses

    // "autoplay level 3: won kills=3/3 time=74.2s health=88"
    std::string line() const;
    bool won() const { return outcome == AutoplayOutcome::Won; }
};

class Autoplay : public FrameSystem {
public:
    // Fire presses at most this often; the car's muzzle has no cooldown of its own.
    static constexpr double kFireInterval = 0.25;
    // A projectile flies 20 u/s for 3 s; shots beyond this rarely arrive.
    static constexpr float kFireRange = 45.0f;

    explicit Autoplay(int level);
    ~Autoplay() override;
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // Real seconds the end-of-level panel stays up before the run quits (0: at once).
    void setLingerSeconds(double s) { lingerSeconds_ = s; }
    // Keep pressing fire whenever the button can be pressed, aligned or not (for load tests).
    void setFireAtWill(bool on) { fireAtWill_ = on; }
    void setFireInterval(double seconds) { fireInterval_ = seconds; }
    // false: only watch and report how the level ends (another player, or a replay, plays).
    void setDriving(bool on) { driving_ = on; }
    void setPlayerName(std::string name) { report_.player = std::move(name); }
    // A failed play check ends the run as lost.
    void setChecks(const PlayChecks* checks) { checks_ = checks; }
    // The run ends, unfinished, after this many game seconds of the level (0: no limit).
    void setSecondsLimit(double s) { secondsLimit_ = s; }

    void beforeUpdate(World& w) override;
    void afterLateUpdate(World& w) override;
    void sceneUnloaded(World& w) override;

    bool finished() const { return report_.outcome != AutoplayOutcome::Playing; }
    // The run ended before the level did (frame limit, closed window).
    void stop(const std::string& why);
    const AutoplayReport& report() const { return report_; }
    int exitCode() const { return report_.won() ? 0 : 1; }
    // After the checks over the whole run: a fault they found loses the run too.
    void endWithChecks();
    // Whether the run hit its seconds limit with the level still in play.
    bool stoppedAtLimit() const { return stoppedAtLimit_; }

private:
    struct Enemy {
        Ref<GameObject> object;
        Ref<Behaviour> script;
        const bool* isDead = nullptr;  // the script's own flag, valid while `script` is
        Vec3 lastPosition{0.0f};
        Vec3 velocity{0.0f};
        bool seen = false;
        bool walks = false;  // a robot on the seabed, below the robot form's chest gun
        Ref<Image> bar;      // its health bar
    };
    struct Look {
        float distance = 0.0f;  // to the nearest wall or water, else the length looked
        bool water = false;
    };

    void findScene(World& w);
    void findControls(World& w);
    void findEnemies(World& w);
    GameObject* activeForm() const;
    Enemy* pickTarget(Vec3 from);
    Vec3 aimPoint(const Enemy& e) const;
    GameObject* muzzle(GameObject* form) const;
    void drive(World& w, GameObject& form);
    Look look(GameObject& form, Vec3 origin, Vec3 dir, float length) const;
    float groundBelow(GameObject& form, Vec3 pos) const;
    void fire(World& w);
    void releaseControls();
    void aimTurret(Vec3 toTarget);
    bool isRobot(GameObject* form) const;
    void updateReport(World& w);
    void finish(AutoplayOutcome outcome, std::string reason);

    int level_;
    AutoplayReport report_;
    bool driving_ = true;
    const PlayChecks* checks_ = nullptr;
    double secondsLimit_ = 0.0;
    bool stoppedAtLimit_ = false;
    double lingerSeconds_ = 0.0;
    double finishedAt_ = -1.0;  // real time
    bool fireAtWill_ = false;
    double fireInterval_ = kFireInterval;
    bool wantCar_ = false;
    double nextTransformAt_ = 0.0;

    Ref<GamePlayController> controller_;
    Ref<TimeController> timer_;
    Ref<RobotTransformation> driver_;
    Ref<PlyerBulletController> guns_;
    Ref<GamePlayUIController2> turret_;   // the gun run's HUD, whose drag aims the turret
    std::vector<Ref<GameObject>> forms_;  // car and robot forms of the player's vehicle
    std::vector<Ref<Button>> fireButtons_;
    std::vector<Ref<Button>> transformButtons_;
    std::vector<Ref<Joystick>> sticks_;
    std::vector<Enemy> enemies_;
    Ref<GameObject> target_;
    unsigned long long nextSearchFrame_ = 0;
    double nextEnemySearchAt_ = 0.0;
    double nextFireAt_ = 0.0;
    double frozenSince_ = -1.0;
    double levelStartedAt_ = -1.0;  // game time when controls first showed

    // Unsticking: where the form was when we last made progress, and a reverse manoeuvre.
    Vec3 progressPoint_{0.0f};
    double progressAt_ = 0.0;
    double reverseUntil_ = -1.0;
    double detourUntil_ = -1.0;
    float reverseTurn_ = 1.0f;
    // The target and its health when it was last seen to take a hit.
    Ref<GameObject> lastHitTarget_;
    float lastHitFill_ = 1.0f;
    double lastHitAt_ = 0.0;
};

}  // namespace ts
