/*
 * Steps a World frame by frame and checks the life of objects and behaviours: hook order,
 * per-frame walks, time, sequences, scene loads, spawning, destruction and transforms. Small
 * behaviours act as probes that either write a line to a shared trace or count their calls, and
 * the tests compare those with what a number of frames should give. The trace is reached through a
 * global pointer, set by the fixture for the length of a test. Changes happen in frames, so most
 * tests run one frame first to let behaviours start, then act, then run more.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace ts {
namespace {

// Points at the running fixture's trace. It is null outside such a test, so hooks that run while
// the world is being destroyed write nothing.
std::vector<std::string>* gTrace = nullptr;
void note(const std::string& s) {
    if (gTrace) gTrace->push_back(s);
}

// Records which hooks ran, with its object's name.
class Probe : public Behaviour {
    TS_COMPONENT(Probe)
public:
    void onCreate() override { note(gameObject().name() + ".create"); }
    void onEnable() override { note(gameObject().name() + ".enable"); }
    void onStart() override { note(gameObject().name() + ".start"); }
    void onUpdate() override { note(gameObject().name() + ".update"); }
    void onLateUpdate() override { note(gameObject().name() + ".late"); }
    void onPhysicsStep() override { note(gameObject().name() + ".physics"); }
    void onDisable() override { note(gameObject().name() + ".disable"); }
    void onDestroy() override { note(gameObject().name() + ".destroy"); }
};

// Only overrides onUpdate; counts its calls.
class Counter : public Behaviour {
    TS_COMPONENT(Counter)
public:
    int updates = 0;
    int steps = 0;
    void onUpdate() override { ++updates; }
};

// Overrides onUpdate and, as many scripts do, calls the base hook too.
class BaseCaller : public Counter {
    TS_COMPONENT(BaseCaller)
public:
    void onUpdate() override {
        Counter::onUpdate();
        // This call must not be taken as a sign that the type has no update of its own, which
        // would drop it from the walk after one frame.
        Behaviour::onUpdate();
    }
};

// Overrides nothing per frame.
class Idle : public Behaviour {
    TS_COMPONENT(Idle)
public:
    // onStart runs once and is no per-frame hook, so overriding it must not put the type in a
    // walk.
    void onStart() override {}
};

// Inherits Counter's onUpdate without declaring its own.
class CounterHeir : public Counter {
    TS_COMPONENT(CounterHeir)
};

// Keeps its late hook out of view.
class HiddenLate : public Behaviour {
    TS_COMPONENT(HiddenLate)
public:
    int lates = 0;

private:
    // Access rules do not limit virtual calls, so the world must find and run this override
    // although outside code cannot name it.
    void onLateUpdate() override { ++lates; }
};

class StepCounter : public Behaviour {
    TS_COMPONENT(StepCounter)
public:
    int steps = 0;
    void onPhysicsStep() override { ++steps; }
};

// Runs a scripted sequence and notes its progress.
class Sequencer : public Behaviour {
    TS_COMPONENT(Sequencer)
public:
    // Shows how far run() has come: 1 while it waits, 2 once the wait is over, 3 one frame later.
    int stage = 0;
    double resumedAt = -1;
    Sequence run(double wait) {
        stage = 1;
        co_await waitSeconds(wait);
        stage = 2;
        resumedAt = time::gameTime();
        co_await nextFrame();
        stage = 3;
    }
    // Runs the sequence at once up to its first co_await, so stage is already 1 when this returns.
    void Begin() { startSequence(run(1.0)); }
    void operations(Operations& ops) override { TS_OP(ops, Begin); }
};

// Holds references to objects and components, to check deep copies point at their own parts.
class Holder : public Behaviour {
    TS_COMPONENT(Holder)
public:
    // In the copy test child and counter point inside the template, outside points beyond it, and
    // list mixes both. A copy must redirect the first kind and keep the second.
    Ref<GameObject> child;
    Ref<GameObject> outside;
    Ref<Counter> counter;
    std::vector<Ref<GameObject>> list;
};

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { gTrace = &trace; }
    void TearDown() override { gTrace = nullptr; }
    void frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) world.runFrame(dt);
    }
    // Declared before world, so it is destroyed after it.
    std::vector<std::string> trace;
    World world;
};

TEST_F(WorldTest, FrameRunsHooksInDocumentedOrder) {
    world.registerScene("s", [](World& w) {
        w.createObject("a")->addComponent<Probe>();
        w.createObject("b")->addComponent<Probe>();
    });
    world.loadScene("s");
    // One fixed physics step is 0.02 s, so this frame holds exactly one and each physics hook
    // appears once.
    world.runFrame(0.02);
    // Creating and enabling go object by object, while every later phase finishes for all objects
    // before the next begins. Starts come before the first physics step, and physics before
    // updates.
    EXPECT_EQ(trace, (std::vector<std::string>{"a.create", "a.enable", "b.create", "b.enable", "a.start",
                                               "b.start", "a.physics", "b.physics", "a.update", "b.update",
                                               "a.late", "b.late"}));
}

TEST_F(WorldTest, BuildScopeDefersLifeUntilFieldsAreSet) {
    Holder* h = nullptr;
    {
        // While the scope lives, new components get no hooks; create and enable run when it
        // closes. That leaves room to fill in fields the hooks may read.
        World::BuildScope scope(world);
        GameObject* o = world.createObject("o");
        o->addComponent<Probe>();
        h = o->addComponent<Holder>();
        EXPECT_TRUE(trace.empty());
    }
    EXPECT_EQ(trace, (std::vector<std::string>{"o.create", "o.enable"}));
    EXPECT_NE(h, nullptr);
}

TEST_F(WorldTest, ActivationAndDestructionHooks) {
    GameObject* parent = world.createObject("p");
    GameObject* child = world.createObject("c", parent);
    child->addComponent<Probe>();
    trace.clear();

    // Only the parent is switched, yet the child's behaviour must be disabled, since what counts
    // is whether the whole chain above it is active.
    parent->setActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(trace, std::vector<std::string>{"c.disable"});
    parent->setActive(true);
    EXPECT_EQ(trace.back(), "c.enable");
    trace.clear();

    Ref<GameObject> ref(child);
    world.destroy(parent);
    // The hooks run inside destroy() and the Ref reads null right after it, before the memory is
    // freed.
    EXPECT_EQ(trace, (std::vector<std::string>{"c.disable", "c.destroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
    frames(1);  // frees memory; the Ref keeps reading null
    EXPECT_FALSE(ref);
}

TEST_F(WorldTest, ComponentsOfInactiveObjectsWaitUntilActivated) {
    GameObject* o = world.createObject("o");
    // Switched off before the component is added, so even onCreate has to wait for the first
    // activation.
    o->setActive(false);
    o->addComponent<Probe>();
    EXPECT_TRUE(trace.empty());
    o->setActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"o.create", "o.enable"}));
}

TEST_F(WorldTest, DisabledBehaviourGetsNoFrameHooksAndIdleOnesLeaveTheWalk) {
    GameObject* o = world.createObject("o");
    auto* c = o->addComponent<Counter>();
    frames(2);
    // Two frames give two updates, so a behaviour is updated in the same frame that starts it.
    EXPECT_EQ(c->updates, 2);
    c->setEnabled(false);
    frames(3);
    EXPECT_EQ(c->updates, 2);
    c->setEnabled(true);
    frames(1);
    EXPECT_EQ(c->updates, 3);
}

TEST_F(WorldTest, ABehaviourThatCallsTheBaseHookKeepsUpdating) {
    auto* b = world.createObject("o")->addComponent<BaseCaller>();
    frames(6);
    EXPECT_EQ(b->updates, 6);
    // Its copies too.
    GameObject* original = world.createTemplate("t");
    original->addComponent<BaseCaller>();
    // The quaternion is written with w first, so (1, 0, 0, 0) means no rotation.
    auto* copy = world.spawn(*original, Vec3(0.0f), Quat(1, 0, 0, 0))->getComponent<BaseCaller>();
    frames(4);
    EXPECT_EQ(copy->updates, 4);
}

// The expected sizes are listed in the order update, late update, physics step. Adding goes
// through a function because each case needs its own component type.
struct WalkCase {
    const char* name;
    std::function<void(GameObject&)> add;
    World::WalkSizes expected;
};

class WalkMembership : public WorldTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(WalkMembership, JoinsExactlyTheWalksItsTypeOverrides) {
    GetParam().add(*world.createObject("o"));
    frames(3);  // a walk that dropped a member after calling it would show here
    const World::WalkSizes got = world.walkSizes();
    EXPECT_EQ(got.update, GetParam().expected.update);
    EXPECT_EQ(got.lateUpdate, GetParam().expected.lateUpdate);
    EXPECT_EQ(got.physicsStep, GetParam().expected.physicsStep);
}

// The closing lambda turns the case name into the test name, so names must be unique and made of
// letters, digits or underscores. The last case starts enabled and is then disabled, so it checks
// leaving the walks rather than never joining them.
INSTANTIATE_TEST_SUITE_P(
    Types, WalkMembership,
    ::testing::Values(
        WalkCase{"OverridesNone", [](GameObject& o) { o.addComponent<Idle>(); }, {0, 0, 0}},
        WalkCase{"UpdateOnly", [](GameObject& o) { o.addComponent<Counter>(); }, {1, 0, 0}},
        WalkCase{"CallsTheBaseHook", [](GameObject& o) { o.addComponent<BaseCaller>(); }, {1, 0, 0}},
        WalkCase{
            "InheritsItsParentsOverride", [](GameObject& o) { o.addComponent<CounterHeir>(); }, {1, 0, 0}},
        WalkCase{"PrivateOverride", [](GameObject& o) { o.addComponent<HiddenLate>(); }, {0, 1, 0}},
        WalkCase{"StepOnly", [](GameObject& o) { o.addComponent<StepCounter>(); }, {0, 0, 1}},
        WalkCase{"EveryHook", [](GameObject& o) { o.addComponent<Probe>(); }, {1, 1, 1}},
        WalkCase{"DisabledLeavesItsWalks",
                 [](GameObject& o) { o.addComponent<Probe>()->setEnabled(false); },
                 {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldTest, TimeScaleZeroFreezesPhysicsAndWaitsButNotFrames) {
    GameObject* o = world.createObject("o");
    auto* c = o->addComponent<Counter>();
    auto* s = o->addComponent<StepCounter>();
    auto* q = o->addComponent<Sequencer>();
    // Starts the behaviours, so the counts below are not disturbed by the first frame.
    frames(1);
    q->Begin();
    world.setTimeScale(0.0f);
    int stepsBefore = s->steps;
    // Ten seconds of real time, far beyond the one-second wait; with game time stopped the wait
    // must not advance at all.
    frames(600);
    EXPECT_EQ(s->steps, stepsBefore);
    EXPECT_EQ(q->stage, 1);
    // One frame before the freeze and 600 during it: updates go on at time scale 0, merely with a
    // frame time of 0.
    EXPECT_EQ(c->updates, 601);
    EXPECT_EQ(world.frameTime(), 0.0f);
    world.setTimeScale(1.0f);
    frames(60);
    // Exactly 2: the sixty frames fill the one-second wait, and stage 3 needs one more frame.
    EXPECT_EQ(q->stage, 2);
}

TEST_F(WorldTest, PhysicsStepsFollowGameTime) {
    auto* s = world.createObject("o")->addComponent<StepCounter>();
    // A frame of length 0 starts the behaviour without adding game time, so the fifty frames that
    // follow give exactly fifty steps.
    frames(1, 0.0);  // onStart
    frames(50, 0.02);
    EXPECT_EQ(s->steps, 50);
    frames(1, 10.0);  // a long frame is capped at 1/3 s: 16 steps, not 500
    // 1/3 s divided by 0.02 is 16.67, so 16 whole steps join the 50 before them.
    EXPECT_EQ(s->steps, 66);
}

TEST_F(WorldTest, WaitSecondsResumesAfterGameTimeAndNeedsAFrame) {
    auto* q = world.createObject("o")->addComponent<Sequencer>();
    frames(1);
    q->Begin();
    double start = world.gameTime();
    // 59 frames are about 0.983 s, just short of the wait; the sixtieth completes it.
    frames(59);
    EXPECT_EQ(q->stage, 1);
    frames(1);
    EXPECT_EQ(q->stage, 2);
    EXPECT_NEAR(q->resumedAt - start, 1.0, 1e-6);
    frames(1);
    EXPECT_EQ(q->stage, 3);
    // A sequence that has run to its end must leave the world's list by itself.
    EXPECT_EQ(world.sequenceCount(), 0u);
}

struct StopCase {
    const char* name;
    void (*stop)(World&, GameObject*, Sequencer*);
};

// Does not use WorldTest, because each case needs its own scenes, and a scene load is one of the
// ways to stop.
class SequenceStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(SequenceStops, EndTheSequence) {
    World world;
    GameObject* o = nullptr;
    Sequencer* q = nullptr;
    // Scene builders run during the frame after loadScene(), so o and q stay null until then. They
    // are captured by reference to bring the pointers out.
    world.registerScene("s", [&](World& w) {
        o = w.createObject("o");
        q = o->addComponent<Sequencer>();
    });
    world.registerScene("other", [](World&) {});
    world.loadScene("s");
    world.runFrame(1.0 / 60);
    q->Begin();
    EXPECT_EQ(world.sequenceCount(), 1u);
    // Two of the cases destroy q, so it may be read afterwards only through a Ref, which turns
    // null.
    Ref<Sequencer> alive(q);
    GetParam().stop(world, o, q);
    // Two seconds, twice the wait, so a sequence that had survived would have reached stage 2 or
    // beyond.
    for (int i = 0; i < 120; ++i) world.runFrame(1.0 / 60);
    EXPECT_EQ(world.sequenceCount(), 0u);
    if (alive) {
        EXPECT_EQ(alive->stage, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stops, SequenceStops,
    ::testing::Values(StopCase{"deactivation",
                               [](World&, GameObject* o, Sequencer*) { o->setActive(false); }},
                      StopCase{"destruction", [](World& w, GameObject* o, Sequencer*) { w.destroy(o); }},
                      StopCase{"sceneLoad", [](World& w, GameObject*, Sequencer*) { w.loadScene("other"); }},
                      StopCase{"stopAll", [](World&, GameObject*, Sequencer* q) { q->stopAllSequences(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldTest, DisablingTheBehaviourKeepsItsSequence) {
    auto* q = world.createObject("o")->addComponent<Sequencer>();
    frames(1);
    q->Begin();
    // Unlike switching off the object, which ends its sequences, disabling the behaviour only
    // stops its frame hooks.
    q->setEnabled(false);
    frames(60);
    EXPECT_EQ(q->stage, 2);
}

class LoadInUpdate : public Behaviour {
    TS_COMPONENT(LoadInUpdate)
public:
    bool afterLoad = false;
    void onUpdate() override {
        // Without this test the behaviour would ask for scene b again in any later frame it lived
        // to see.
        if (world().activeSceneName() == "a") {
            loadScene("b");
            afterLoad = true;  // the rest of the frame still runs
            note("loader.update");
        }
    }
    void onLateUpdate() override { note("loader.late"); }
};

TEST_F(WorldTest, SceneLoadIsDeferredToTheNextFrame) {
    world.registerScene("a", [](World& w) {
        w.createObject("loader")->addComponent<LoadInUpdate>();
        w.createObject("x")->addComponent<Probe>();
    });
    world.registerScene("b", [](World& w) { w.createObject("y")->addComponent<Probe>(); });
    world.loadScene("a");
    frames(1);
    EXPECT_EQ(world.activeSceneName(), "a");
    // The load was asked for during the update, so these late hooks prove that the old scene
    // finished its frame, for the caller and for others.
    EXPECT_NE(std::find(trace.begin(), trace.end(), "loader.late"), trace.end());
    EXPECT_NE(std::find(trace.begin(), trace.end(), "x.late"), trace.end());
    trace.clear();
    frames(1);
    EXPECT_EQ(world.activeSceneName(), "b");
    // The old scene is taken down before the new one is built, so x is disabled before y is
    // created.
    EXPECT_EQ(trace.front(), "x.disable");
    EXPECT_EQ(world.findByName("x"), nullptr);
    EXPECT_NE(world.findByName("y"), nullptr);
}

TEST_F(WorldTest, UnknownSceneIsIgnored) {
    world.registerScene("a", [](World& w) { w.createObject("k"); });
    world.loadScene("a");
    frames(1);
    // The request is dropped, and it must not tear down the current scene on the way.
    world.loadScene("nope");
    frames(1);
    EXPECT_EQ(world.activeSceneName(), "a");
    EXPECT_NE(world.findByName("k"), nullptr);
}

TEST_F(WorldTest, FindWithTagSkipsInactiveObjects) {
    GameObject* a = world.createObject("a");
    GameObject* b = world.createObject("b");
    a->setTag("Enemy");
    b->setTag("Enemy");
    // With two matches the object created first is returned.
    EXPECT_EQ(world.findWithTag("Enemy"), a);
    a->setActive(false);
    EXPECT_EQ(world.findWithTag("Enemy"), b);
    GameObject* parent = world.createObject("p");
    b->setParent(parent);
    // b itself stays switched on; its inactive parent is enough to hide it from the search.
    parent->setActive(false);
    EXPECT_EQ(world.findWithTag("Enemy"), nullptr);
    EXPECT_EQ(world.findWithTag("enemy"), nullptr);
    world.destroy(a);
    // a was destroyed while inactive and b is visible again, so b is the only match left.
    parent->setActive(true);
    EXPECT_EQ(world.findWithTag("Enemy"), b);
}

TEST_F(WorldTest, SpawnDeepCopiesWithReferencesIntoTheCopy) {
    GameObject* outside = world.createObject("outside");
    GameObject* t = world.createTemplate("enemy");
    t->setTag("Shark");
    GameObject* bar = world.createObject("bar", t);
    auto* holder = t->addComponent<Holder>();
    auto* counter = bar->addComponent<Counter>();
    holder->child = bar;
    holder->outside = outside;
    holder->counter = counter;
    // References inside a container must be redirected one by one, just like single fields.
    holder->list = {bar, outside};
    EXPECT_EQ(world.findWithTag("Shark"), nullptr);  // templates never run nor show up
    frames(2);
    EXPECT_EQ(counter->updates, 0);

    GameObject* copy = world.spawn(*t, Vec3(1, 2, 3), Quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    auto* h2 = copy->getComponent<Holder>();
    ASSERT_NE(h2, nullptr);
    // bar is the template's only child, so child(0) of the copy is bar's copy. Finding bar itself
    // here would mean the copy still pointed into the template.
    EXPECT_EQ(h2->child.get(), copy->child(0));
    EXPECT_EQ(h2->outside.get(), outside);
    EXPECT_EQ(h2->counter.get(), copy->child(0)->getComponent<Counter>());
    EXPECT_EQ(h2->list[0].get(), copy->child(0));
    EXPECT_EQ(h2->list[1].get(), outside);
    EXPECT_EQ(copy->transform().position(), Vec3(1, 2, 3));
    EXPECT_EQ(world.findWithTag("Shark"), copy);
    frames(2);
    EXPECT_EQ(copy->child(0)->getComponent<Counter>()->updates, 2);  // starts on the next frame, then updates
    // The template still has no updates; only the copy is live.
    EXPECT_EQ(counter->updates, 0);
}

TEST_F(WorldTest, DestroyLaterAndAtEndOfFrame) {
    Ref<GameObject> later(world.createObject("later"));
    Ref<GameObject> eof(world.createObject("eof"));
    // Half a second is 30 frames. The checks fall at frame 29, where the object must still exist,
    // and at frame 31, where it must be gone.
    world.destroy(later.get(), 0.5);
    world.destroyAtEndOfFrame(eof.get());
    // Destroying at the end of the frame leaves the object usable until then, unlike plain
    // destroy().
    EXPECT_TRUE(eof);
    frames(1);
    EXPECT_FALSE(eof);
    EXPECT_TRUE(later);
    frames(28);
    EXPECT_TRUE(later);
    frames(2);
    EXPECT_FALSE(later);
}

class SpawnInUpdate : public Behaviour {
    TS_COMPONENT(SpawnInUpdate)
public:
    Ref<GameObject> templ;
    int spawned = 0;
    void onUpdate() override {
        if (spawned < 3) {
            spawn(*templ, Vec3(0), Quat(1, 0, 0, 0));
            ++spawned;
        }
        // On the third update the object destroys itself while its own hook is still running and
        // the walk is still going, so neither may touch freed memory afterwards.
        if (spawned == 3) destroy(&gameObject());
    }
};

TEST_F(WorldTest, SpawnAndDestroyDuringTheWalkAreSafe) {
    GameObject* t = world.createTemplate("t");
    t->addComponent<Counter>();
    auto* s = world.createObject("spawner")->addComponent<SpawnInUpdate>();
    s->templ = t;
    frames(10);
    auto copies = 0;
    // The template is named "t" as well, so a count of three also shows that templates are left
    // out of this walk over objects.
    world.forEachObject([&](GameObject& o) {
        if (o.name() == "t") {
            ++copies;
            EXPECT_GT(o.getComponent<Counter>()->updates, 0);
        }
    });
    EXPECT_EQ(copies, 3);
    EXPECT_EQ(world.findByName("spawner"), nullptr);
}

// Notes its update; on its first update it may switch another behaviour off or on, or destroy an
// object (all of them further along the walk).
class Meddler : public Behaviour {
    TS_COMPONENT(Meddler)
public:
    Ref<Behaviour> switchOff, switchOn;
    Ref<GameObject> doomed;
    void onUpdate() override {
        note(gameObject().name() + ".meddle");
        // The changes are made once; later frames only note the update, so the second frame shows
        // their lasting effect.
        if (done) return;
        done = true;
        if (switchOff) switchOff->setEnabled(false);
        if (switchOn) switchOn->setEnabled(true);
        if (doomed) destroy(doomed.get());
    }
    bool done = false;
};

// The walk calls each stretch of same-type behaviours through one call: the order across types
// stays the order they went live in, and changes made by an update reach the rest of the walk.
TEST_F(WorldTest, UpdatesKeepTheirOrderAcrossTypesThroughChangesMidWalk) {
    world.createObject("a")->addComponent<Probe>();
    auto* m = world.createObject("m")->addComponent<Meddler>();
    auto* b = world.createObject("b")->addComponent<Probe>();
    auto* c = world.createObject("c")->addComponent<Probe>();
    auto* d = world.createObject("d")->addComponent<Probe>();
    world.createObject("n")->addComponent<Meddler>();
    world.createObject("e")->addComponent<Probe>();
    // Off before the first frame, so it first joins the walk when m switches it on.
    d->setEnabled(false);
    // b, c and d are of one type and were created one after another, so m's changes strike a
    // stretch the walk has yet to reach.
    m->switchOff = b;  // same stretch, later: skipped this frame
    m->switchOn = d;   // goes back to the end of the walk, updates from the next frame
    m->doomed = &c->gameObject();
    frames(1);  // starts them all; the meddling happens in this frame's walk
    std::vector<std::string> updates;
    for (auto& t : trace)
        if (t.ends_with(".update") || t.ends_with(".meddle")) updates.push_back(t);
    // b was switched off and c destroyed before their turn, and d only rejoined at the end, so n
    // follows m directly.
    EXPECT_EQ(updates, (std::vector<std::string>{"a.update", "m.meddle", "n.meddle", "e.update"}));
    trace.clear();
    frames(1);
    updates.clear();
    for (auto& t : trace)
        if (t.ends_with(".update") || t.ends_with(".meddle")) updates.push_back(t);
    EXPECT_EQ(updates,
              (std::vector<std::string>{"a.update", "m.meddle", "n.meddle", "e.update", "d.update"}));
    EXPECT_FALSE(b->enabled());
    // The five are a, m, n, e and d; b is disabled and c no longer exists.
    EXPECT_EQ(world.walkSizes().update, 5u);
}

// Reads time::deltaTime() in each per-frame hook.
class StepReader : public Behaviour {
    TS_COMPONENT(StepReader)
public:
    std::vector<float> physics, updates, lates;
    void onPhysicsStep() override { physics.push_back(time::deltaTime()); }
    void onUpdate() override { updates.push_back(time::deltaTime()); }
    void onLateUpdate() override { lates.push_back(time::deltaTime()); }
};

TEST_F(WorldTest, DeltaTimeIsTheFixedStepInPhysicsAndTheScaledFrameElsewhere) {
    auto* r = world.createObject("o")->addComponent<StepReader>();
    world.setTimeScale(0.5f);
    // 0.1 s at half speed is 0.05 s of game time: two steps of 0.02 run and 0.01 is carried over.
    world.runFrame(0.1);  // 0.05 of game time: two steps
    world.setTimeScale(1.0f);
    world.runFrame(0.01);  // with the 0.01 left over: one step
    EXPECT_EQ(r->physics, (std::vector<float>{0.02f, 0.02f, 0.02f}));
    EXPECT_EQ(r->updates, (std::vector<float>{0.05f, 0.01f}));
    EXPECT_EQ(r->lates, (std::vector<float>{0.05f, 0.01f}));
    // Read outside a frame, this must give the last scaled frame time, not the fixed step that the
    // physics hooks saw.
    EXPECT_FLOAT_EQ(world.frameTime(), 0.01f);
}

TEST_F(WorldTest, InvokeAndInvokeRepeatingKeepTheirSchedule) {
    auto* q = world.createObject("o")->addComponent<Sequencer>();
    frames(1);
    int once = 0, repeats = 0;
    q->invoke([&] { ++once; }, 0.5);
    // The first call comes after 1.0 s and the others every 0.25 s after it, so one call is due by
    // the end of the first second.
    q->invokeRepeating([&] { ++repeats; }, 1.0, 0.25);
    frames(60);  // 1.0 s
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeats, 1);
    frames(60);  // 2.0 s: calls at 1.0, 1.25, 1.5, 1.75, 2.0
    EXPECT_EQ(repeats, 5);
}

TEST_F(WorldTest, OperationsAreCallableByName) {
    auto* q = world.createObject("o")->addComponent<Sequencer>();
    frames(1);
    std::string err;
    EXPECT_TRUE(q->invokeOperation("Begin", OpArg::none(), &err)) << err;
    EXPECT_EQ(q->stage, 1);
    EXPECT_FALSE(q->invokeOperation("Nope", OpArg::none(), &err));
    // The error must contain the name asked for, so that a misspelt operation can be traced.
    EXPECT_NE(err.find("Nope"), std::string::npos);
    // Only what operations() registers can be called by name; run() is not in the list.
    EXPECT_EQ(q->operationNames(), std::vector<std::string>{"Begin"});
}

TEST_F(WorldTest, TransformFollowsParentAndKeepsWorldPoseOnReparent) {
    GameObject* p = world.createObject("p");
    GameObject* c = world.createObject("c", p);
    p->transform().setPosition(Vec3(10, 0, 0));
    p->transform().setEulerAngles(Vec3(0, 90, 0));
    // One unit ahead in the parent's space; turned onto +X and added to the parent's 10, it gives
    // 11.
    c->transform().setLocalPosition(Vec3(0, 0, 1));
    Vec3 w = c->transform().position();
    EXPECT_NEAR(w.x, 11.0f, 1e-5f);  // local forward of a parent yawed 90 degrees is +X
    EXPECT_NEAR(w.z, 0.0f, 1e-5f);
    // By default the world pose is kept, so the local position and rotation must take on what the
    // parent gave: 11 along X and the 90 degree turn.
    c->setParent(nullptr);
    EXPECT_NEAR(c->transform().position().x, 11.0f, 1e-5f);
    EXPECT_NEAR(c->transform().eulerAngles().y, 90.0f, 1e-3f);
}

// World poses are cached; after any change anywhere up the chain, every read must match the pose
// composed afresh from the local values.
Mat4 composedFromLocals(const GameObject* o) {
    Mat4 m(1.0f);
    // Walks from the object up to its root and puts each parent's matrix on the left, so a point
    // is transformed by its own locals first and by the root's last.
    for (; o; o = o->parent()) {
        const Transform& t = o->transform();
        m = glm::translate(Mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
            glm::scale(Mat4(1.0f), t.localScale()) * m;
    }
    return m;
}

TEST_F(WorldTest, CachedWorldPoseFollowsEveryChangeUpTheChain) {
    GameObject* root = world.createObject("root");
    GameObject* mid = world.createObject("mid", root);
    GameObject* leaf = world.createObject("leaf", mid);
    GameObject* other = world.createObject("other");
    leaf->transform().setLocalPosition(Vec3(0, 1, 2));
    other->transform().setPosition(Vec3(-4, 0, 3));

    // The changes build on each other and are not undone, so their order matters. They reach the
    // leaf from every side: ancestors moving, turning and scaling, a new parent, and the leaf's
    // own setters.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"root moves", [&] { root->transform().setPosition(Vec3(5, 0, 0)); }},
        {"root turns", [&] { root->transform().rotate(Vec3(0, 1, 0), 30.0f); }},
        {"mid scales", [&] { mid->transform().setLocalScale(Vec3(2, 1, 1)); }},
        {"mid turns by euler", [&] { mid->transform().setLocalEulerAngles(Vec3(10, 0, 0)); }},
        {"leaf translates", [&] { leaf->transform().translate(Vec3(1, 0, 0)); }},
        {"mid reparented", [&] { mid->setParent(other, false); }},
        {"new parent moves", [&] { other->transform().translate(Vec3(0, 3, 0), Transform::Space::World); }},
        {"leaf set in world", [&] { leaf->transform().setPosition(Vec3(1, 2, 3)); }},
        {"leaf to the root", [&] { leaf->setParent(nullptr); }},
    };
    for (const auto& [what, change] : changes) {
        (void)leaf->transform().position();  // fills the cache before the change
        change();
        // Column 3 of the matrix holds the translation, which is the world position.
        const Vec3 expected = Vec3(composedFromLocals(leaf)[3]);
        const Vec3 got = leaf->transform().position();
        EXPECT_NEAR(glm::distance(got, expected), 0.0f, 1e-4f) << what;
        const Vec3 ahead = leaf->transform().forward();
        // The w of 0 makes this a direction, so translation has no effect on it.
        const Vec3 expectedAhead = glm::normalize(Vec3(composedFromLocals(leaf) * Vec4(0, 0, 1, 0)));
        // Once mid is stretched along one axis, the composed matrix bends directions as well as
        // turning them, so it no longer gives a plain rotation to compare with. Forward is
        // therefore checked only while the leaf's world scale is 1.
        if (glm::length(leaf->transform().lossyScale() - Vec3(1.0f)) < 1e-6f) {
            EXPECT_NEAR(glm::distance(ahead, expectedAhead), 0.0f, 1e-4f) << what;
        }
    }
    // The last change detaches the leaf, which must leave it where the step before had put it.
    EXPECT_NEAR(glm::distance(leaf->transform().position(), Vec3(1, 2, 3)), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace ts
