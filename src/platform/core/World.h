#pragma once
// The runtime: the scene that is loaded, its objects and templates, time, the frame loop, spawning
// and destruction, lookups, timed sequences and the scene registry.
//
// One frame, in this order:
//  1. a requested scene load is applied (old scene torn down, new one built);
//  2. onStart for behaviours that have not started;
//  3. physics steps of 0.02 s of game time while the accumulator holds one: onPhysicsStep for
//     all, one simulation step, then contact and trigger notifications;
//  4. onUpdate for all; 5. sequences resume; 6. onLateUpdate for all;
//  7. end-of-frame and due delayed destroys.
// Rendering and presenting happen after the frame, on the real platform only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Sequence.h"

namespace ts {

// The physics layer plugs in here so the runtime can step it without depending on it.
class PhysicsHost {
public:
    virtual ~PhysicsHost() = default;
    virtual void simulate(double dt) = 0;  // one fixed step
    virtual void dispatchContacts() = 0;   // notifications gathered during the step
    virtual void sceneUnloaded() {}
};

// Services that act at fixed points of the frame (UI input, animation, audio, rendering).
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void beforeUpdate(World&) {}     // after physics, before onUpdate
    virtual void afterLateUpdate(World&) {}  // after onLateUpdate, before end-of-frame destroys
    virtual void sceneUnloaded(World&) {}
};

struct SequenceEntry {
    World* world = nullptr;
    Sequence::Handle handle;
    Behaviour* owner = nullptr;
    std::weak_ptr<char> ownerLife;
    WaitSpec wait;
    double wakeAt = 0.0;  // game or real time
    unsigned long long wakeFrame = 0;
    unsigned long long suspendedFrame = 0;
    bool running = false;
    bool cancelled = false;
    bool finished = false;
};

class World {
public:
    using SceneBuilder = std::function<void(World&)>;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world scripts talk to through the free functions below: the newest one alive.
    static World& current() {
        if (!current_) [[unlikely]]
            noCurrentWorld();
        return *current_;
    }
    static World* currentOrNull() { return current_; }
    void makeCurrent();

    // ---- scenes
    void registerScene(std::string name, SceneBuilder builder);
    bool hasScene(std::string_view name) const;
    std::vector<std::string> sceneNames() const;
    // Deferred to the start of the next frame; the rest of this frame still runs.
    void loadScene(std::string_view name);
    void reloadScene();
    const std::string& activeSceneName() const { return sceneName_; }
    bool sceneLoadPending() const { return !pendingScene_.empty(); }
    unsigned long long sceneLoadCount() const { return sceneLoads_; }

    // ---- objects
    // Outside a build scope an object (and each component added to it) comes to life at once.
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    // A template never runs; spawn() makes live copies of it. Templates go with the scene.
    GameObject* createTemplate(std::string name);
    // While a build scope is open, new objects and components wait; when the outermost scope
    // closes, every active one comes to life in scene order (so fields can be set first).
    class BuildScope {
    public:
        explicit BuildScope(World& w) : w_(w) { ++w_.buildDepth_; }
        ~BuildScope() { w_.endBuild(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        World& w_;
    };
    bool building() const { return buildDepth_ > 0; }

    GameObject* spawn(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent = nullptr);
    GameObject* spawn(const GameObject& original, GameObject* parent = nullptr);
    void destroy(GameObject* obj);
    void destroy(GameObject* obj, double delaySeconds);
    void destroyAtEndOfFrame(GameObject* obj);
    void destroyComponent(Component* c);

    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    GameObject* findByName(std::string_view name) const;
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // The scene's templates (never live, never walked by forEachObject).
    const std::vector<std::unique_ptr<GameObject>>& templates() const { return templates_; }
    // Depth-first, in scene order.
    void forEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive = true) const;
    template <class T>
    T* findComponent() const {
        T* found = nullptr;
        forEachObject(
            [&](GameObject& o) {
                if (!found && o.activeInHierarchy()) found = o.getComponent<T>();
            },
            false);
        return found;
    }

    // ---- time
    static constexpr double kPhysicsStep = 0.02;
    static constexpr double kMaxFrameTime = 1.0 / 3.0;
    static constexpr int kMaxStepsPerFrame = 20;
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s);
    // Game-time step of this frame (the fixed step inside physics).
    float frameTime() const { return stepTime_; }
    float unscaledFrameTime() const { return static_cast<float>(unscaledFrameTime_); }
    double gameTime() const { return gameTime_; }
    double realTime() const { return realTime_; }
    unsigned long long frameCount() const { return frameCount_; }
    unsigned long long physicsStepCount() const { return physicsSteps_; }
    bool inPhysicsStep() const { return inPhysics_; }

    // ---- loop
    void runFrame(double realDt);
    void setPhysics(PhysicsHost* host) { physics_ = host; }
    // Like setPhysics, and the world keeps the host until it goes, after its last scene.
    void adoptPhysics(std::unique_ptr<PhysicsHost> host) {
        ownedPhysics_ = std::move(host);
        physics_ = ownedPhysics_.get();
    }
    PhysicsHost* physics() const { return physics_; }
    void addSystem(FrameSystem* system);
    void removeSystem(FrameSystem* system);

    // ---- sequences (used through Behaviour)
    void startSequence(Behaviour& owner, Sequence seq);
    void stopSequences(const Behaviour& owner);
    void suspendCurrent(Sequence::Handle h, const WaitSpec& wait);
    std::size_t sequenceCount() const;

    // How many behaviours each per-frame walk holds now (idle ones are in none).
    struct WalkSizes {
        std::size_t update = 0, lateUpdate = 0, physicsStep = 0;
    };
    WalkSizes walkSizes() const;

    // ---- internals used by GameObject and Component
    void objectActivationChanged(GameObject& obj, bool wasActive);
    void componentAttached(Component& c);
    void componentEnabledChanged(Component& c);
    void tagChanged(GameObject& obj, const std::string& oldTag);
    void adoptRoot(std::unique_ptr<GameObject> obj);
    std::unique_ptr<GameObject> releaseRoot(GameObject* obj);

private:
    enum Hook { kUpdate = 0, kLate = 1, kPhysics = 2 };
    // A walk's behaviours in the order they went live, and that order cut into stretches of one
    // concrete type (each walked by its type's HookRun).
    struct HookList {
        struct Stretch {
            std::size_t begin = 0, end = 0;
            HookRun run = nullptr;
        };
        std::vector<Behaviour*> items;
        std::vector<Stretch> stretches;
        bool walking = false;
        bool dirty = false;
        // Counts items[at] (just placed) into the stretches.
        void extend(std::size_t at, HookRun run) {
            if (!stretches.empty() && stretches.back().run == run && stretches.back().end == at)
                ++stretches.back().end;
            else
                stretches.push_back({at, at + 1, run});
        }
    };

    void endBuild();
    void bringToLife(GameObject& root);
    void goLive(Component& c);
    void goDormant(Component& c);
    void listAdd(Hook hook, Behaviour& b);
    void listRemove(Hook hook, Behaviour& b);
    void compact(Hook hook);
    void walk(Hook hook);
    void runStarts();
    void runPhysics();
    void resumeSequences();
    void endOfFrame();
    void applySceneLoad();
    void teardownScene();
    void markDestroyed(GameObject& obj);
    void freeGraveyard();
    void cancelEntry(SequenceEntry& e);

    [[noreturn]] static void noCurrentWorld();
    static World* current_;
    World* previous_ = nullptr;

    std::map<std::string, SceneBuilder, std::less<>> scenes_;
    std::string sceneName_;
    std::string pendingScene_;
    unsigned long long sceneLoads_ = 0;

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<std::unique_ptr<GameObject>> templates_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    std::unordered_map<std::string, std::vector<GameObject*>> tags_;
    int buildDepth_ = 0;
    std::vector<Ref<GameObject>> builtWhileBuilding_;

    HookList lists_[3];
    std::vector<Ref<Behaviour>> startQueue_;

    std::vector<std::unique_ptr<SequenceEntry>> sequences_;
    bool resuming_ = false;
    SequenceEntry* runningEntry_ = nullptr;

    std::vector<Ref<GameObject>> endOfFrame_;
    std::vector<std::pair<Ref<GameObject>, double>> delayed_;

    std::vector<FrameSystem*> systems_;
    PhysicsHost* physics_ = nullptr;
    std::unique_ptr<PhysicsHost> ownedPhysics_;

    float timeScale_ = 1.0f;
    double frameTime_ = 0.0;
    double unscaledFrameTime_ = 0.0;
    double gameTime_ = 0.0;
    double realTime_ = 0.0;
    double physicsAccum_ = 0.0;
    unsigned long long frameCount_ = 0;
    unsigned long long physicsSteps_ = 0;
    bool inPhysics_ = false;
    float stepTime_ = 0.0f;  // what frameTime() reads: the fixed step inside physics, else frameTime_
};

// ---- what scripts call
namespace time {
inline float deltaTime() {
    return World::current().frameTime();
}
inline float unscaledDeltaTime() {
    return World::current().unscaledFrameTime();
}
inline double gameTime() {
    return World::current().gameTime();
}
inline double realtimeSinceStartup() {
    return World::current().realTime();
}
inline float timeScale() {
    return World::current().timeScale();
}
inline void setTimeScale(float s) {
    World::current().setTimeScale(s);
}
inline unsigned long long frameCount() {
    return World::current().frameCount();
}
}  // namespace time

inline GameObject* spawn(const GameObject& t, Vec3 p, Quat r, GameObject* parent = nullptr) {
    return World::current().spawn(t, p, r, parent);
}
inline void destroy(GameObject* obj) {
    World::current().destroy(obj);
}
inline void destroy(GameObject* obj, double delay) {
    World::current().destroy(obj, delay);
}
inline void destroyAtEndOfFrame(GameObject* obj) {
    World::current().destroyAtEndOfFrame(obj);
}
inline GameObject* findWithTag(std::string_view tag) {
    return World::current().findWithTag(tag);
}
inline GameObject* findByName(std::string_view name) {
    return World::current().findByName(name);
}
inline void loadScene(std::string_view name) {
    World::current().loadScene(name);
}
inline void reloadScene() {
    World::current().reloadScene();
}
inline const std::string& activeSceneName() {
    return World::current().activeSceneName();
}

}  // namespace ts
