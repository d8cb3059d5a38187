#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace ts {
namespace {

// Five objects in the shapes a root's pose can be in: a root alone, a root with a child, that
// child, a root that is given a parent later and a child that is made a root later.
struct Scene {
    GameObject* alone;
    GameObject* holder;
    GameObject* held;
    GameObject* joiner;
    GameObject* leaver;
    std::vector<GameObject*> all() const { return {alone, holder, held, joiner, leaver}; }
};

Scene build(World& w) {
    Scene s{};
    s.alone = w.createObject("alone");
    s.holder = w.createObject("holder");
    s.held = w.createObject("held", s.holder);
    s.joiner = w.createObject("joiner");
    s.leaver = w.createObject("leaver", s.holder);
    s.held->transform().setLocalPosition(Vec3(0.0f, 0.5f, 0.4f));
    s.leaver->transform().setLocalPosition(Vec3(-1.0f, 0.0f, 2.0f));
    return s;
}

using Step = std::pair<const char*, std::function<void(const Scene&)>>;

// Each step as scripts write them: world positions and turns, through roots and children alike.
const std::vector<Step>& steps() {
    static const std::vector<Step> list = {
        {"root alone moves", [](const Scene& s) { s.alone->transform().setPosition(Vec3(3, 0, -2)); }},
        {"root alone looks", [](const Scene& s) { s.alone->transform().lookAt(Vec3(10, 2, 5)); }},
        {"holder moves", [](const Scene& s) { s.holder->transform().setPosition(Vec3(-4, 1, 6)); }},
        {"holder looks", [](const Scene& s) { s.holder->transform().lookAt(Vec3(0, 2, 0)); }},
        {"holder scales", [](const Scene& s) { s.holder->transform().setLocalScale(Vec3(2, 1, 0.5f)); }},
        {"held set in world", [](const Scene& s) { s.held->transform().setPosition(Vec3(1, 2, 3)); }},
        {"held looks", [](const Scene& s) { s.held->transform().lookAt(Vec3(-5, 0, 9)); }},
        {"held moves locally", [](const Scene& s) { s.held->transform().setLocalPosition(Vec3(0, 1, 1)); }},
        {"holder moves locally",
         [](const Scene& s) { s.holder->transform().setLocalPosition(Vec3(2, 0, 3)); }},
        {"holder moves again", [](const Scene& s) { s.holder->transform().translate(Vec3(0, 0, 2)); }},
        {"holder turns", [](const Scene& s) { s.holder->transform().rotate(Vec3(0, 1, 0), 35.0f); }},
        {"joiner moves", [](const Scene& s) { s.joiner->transform().setPosition(Vec3(7, -1, 1)); }},
        {"joiner goes under holder", [](const Scene& s) { s.joiner->setParent(s.holder); }},
        {"joiner set in world", [](const Scene& s) { s.joiner->transform().setPosition(Vec3(2, 2, 2)); }},
        {"joiner looks", [](const Scene& s) { s.joiner->transform().lookAt(Vec3(0, 5, -5)); }},
        {"leaver leaves", [](const Scene& s) { s.leaver->setParent(nullptr); }},
        {"leaver moves", [](const Scene& s) { s.leaver->transform().setPosition(Vec3(-2, 0, -2)); }},
        {"leaver looks", [](const Scene& s) { s.leaver->transform().lookAt(Vec3(4, 4, 4)); }},
        {"alone takes a child", [](const Scene& s) { s.held->setParent(s.alone, false); }},
        {"alone moves with a child", [](const Scene& s) { s.alone->transform().setPosition(Vec3(0, 3, 0)); }},
        {"alone looks with a child", [](const Scene& s) { s.alone->transform().lookAt(Vec3(-1, 3, 8)); }},
        {"alone turns by euler",
         [](const Scene& s) { s.alone->transform().setEulerAngles(Vec3(0, 200, 0)); }},
    };
    return list;
}

bool sameBits(const Mat4& a, const Mat4& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

std::string poseText(const GameObject& o) {
    const Transform& t = o.transform();
    const Vec3 p = t.position();
    const Quat q = t.rotation();
    return o.name() + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
           std::to_string(p.z) + ") turned (" + std::to_string(q.w) + ", " + std::to_string(q.x) + ", " +
           std::to_string(q.y) + ", " + std::to_string(q.z) + ")";
}

// Every world pose, read with the caches filled after every step, matches the same steps replayed
// in a fresh world that reads nothing until the end, to the bit: a write through a root's quick
// path marks what hangs below it, and a root that gains or loses a parent leaves the quick path.
TEST(TransformTest, WorldPosesMatchWhetherOrNotTheyWereReadBetweenSteps) {
    World warm;
    const Scene read = build(warm);
    for (std::size_t k = 0; k < steps().size(); ++k) {
        steps()[k].second(read);
        for (GameObject* o : read.all()) (void)o->transform().forward();  // fills every cache

        World cold;
        const Scene fresh = build(cold);
        for (std::size_t i = 0; i <= k; ++i) steps()[i].second(fresh);
        const auto a = read.all(), b = fresh.all();
        for (std::size_t i = 0; i < a.size(); ++i) {
            const Transform& ta = a[i]->transform();
            const Transform& tb = b[i]->transform();
            EXPECT_TRUE(sameBits(ta.localToWorldMatrix(), tb.localToWorldMatrix()))
                << steps()[k].first << ": " << poseText(*a[i]) << " against " << poseText(*b[i]);
            EXPECT_EQ(ta.position(), tb.position()) << steps()[k].first << ": " << a[i]->name();
            EXPECT_EQ(ta.rotation(), tb.rotation()) << steps()[k].first << ": " << a[i]->name();
            EXPECT_EQ(ta.localPosition(), tb.localPosition()) << steps()[k].first << ": " << a[i]->name();
            EXPECT_EQ(ta.localRotation(), tb.localRotation()) << steps()[k].first << ": " << a[i]->name();
        }
    }
}

// A chase step (move toward a point, face it, read the head) gives a root exactly the plain maths'
// numbers, with or without children and after a parent came and went; a child gets them in its
// parent's frame, and its world pose reads them back.
TEST(TransformTest, AChaseStepGivesThePlainMathsNumbers) {
    struct Case {
        const char* what;
        std::function<GameObject*(World&)> make;
        bool exact;  // a root's pose is stored as given; a child's goes through its parent's frame
    };
    const std::vector<Case> cases = {
        {"root", [](World& w) { return w.createObject("c"); }, true},
        {"root with a child read before",
         [](World& w) {
             GameObject* c = w.createObject("c");
             GameObject* head = w.createObject("head", c);
             head->transform().setLocalPosition(Vec3(0, 0.5f, 0.4f));
             (void)head->transform().position();
             return c;
         },
         true},
        {"root that had a parent",
         [](World& w) {
             GameObject* p = w.createObject("p");
             p->transform().setPosition(Vec3(5, 0, 5));
             p->transform().rotate(Vec3(0, 1, 0), 50.0f);
             GameObject* c = w.createObject("c", p);
             (void)c->transform().position();
             c->setParent(nullptr);
             return c;
         },
         true},
        {"root given a parent",
         [](World& w) {
             GameObject* c = w.createObject("c");
             c->transform().setPosition(Vec3(1, 1, 1));
             GameObject* p = w.createObject("p");
             p->transform().setPosition(Vec3(0, -2, 7));
             p->transform().rotate(Vec3(1, 0, 0), 25.0f);
             c->setParent(p);
             return c;
         },
         false},
        {"child of a moved, turned, scaled parent",
         [](World& w) {
             GameObject* p = w.createObject("p");
             p->transform().setPosition(Vec3(-3, 1, 2));
             p->transform().setEulerAngles(Vec3(10, 70, 0));
             p->transform().setLocalScale(Vec3(2, 2, 2));
             return w.createObject("c", p);
         },
         false},
    };
    const Vec3 start(4, 0, -6), target(30, 2, 10);
    const float step = 0.25f;
    const Vec3 moved = moveTowards(start, target, step);
    const Quat facing = lookRotation(target - moved, kUp);
    for (const Case& c : cases) {
        World w;
        GameObject* o = c.make(w);
        Transform& t = o->transform();
        t.setPosition(start);
        t.setPosition(moveTowards(t.position(), target, step));
        t.lookAt(target);
        if (c.exact) {
            EXPECT_EQ(t.position(), moved) << c.what;
            EXPECT_EQ(t.rotation(), facing) << c.what;
            EXPECT_EQ(t.forward(), forwardOf(facing)) << c.what;
        } else {
            EXPECT_NEAR(distance(t.position(), moved), 0.0f, 1e-4f) << c.what;
            EXPECT_NEAR(distance(t.forward(), forwardOf(facing)), 0.0f, 1e-4f) << c.what;
        }
        for (std::size_t i = 0; i < o->childCount(); ++i) {
            const Vec3 expected = moved + facing * o->child(i)->transform().localPosition();
            EXPECT_NEAR(distance(o->child(i)->transform().position(), expected), 0.0f, 1e-5f) << c.what;
        }
    }
}

}  // namespace
}  // namespace ts
