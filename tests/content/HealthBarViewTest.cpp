#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "content/HealthBarView.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"

namespace ts {
namespace {

const Vec4 kBack(0.05f, 0.05f, 0.06f, 1.0f);
const Vec4 kRed(0.9f, 0.15f, 0.1f, 1.0f);

// The box around the vertices of one colour.
Bounds extentOf(const Mesh& m, Vec4 colour) {
    Bounds b{Vec3(1e9f), Vec3(-1e9f)};
    for (const Vertex& v : m.vertices) {
        if (glm::length(v.color - colour) > 1e-6f) continue;
        b.min = glm::min(b.min, v.position);
        b.max = glm::max(b.max, v.position);
    }
    return b;
}

struct Bar {
    GameObject* object = nullptr;
    Image* image = nullptr;
    HealthBarView* view = nullptr;
};

Bar makeBar(World& w) {
    Bar b;
    b.object = w.createObject("HealthBar");
    b.image = b.object->addComponent<Image>();
    b.image->color = kRed;
    b.view = HealthBarView::attach(b.object, b.image, 1.2f);
    return b;
}

int renderersUnder(const GameObject* o) {
    int n = static_cast<int>(o->getComponents<MeshRenderer>().size());
    for (std::size_t i = 0; i < o->childCount(); ++i) n += renderersUnder(o->child(i));
    return n;
}

// The bar drawn over an enemy is one mesh: a dark back plate and a strip that follows the fill
// the enemy scripts lower, keeping its left end; an empty bar is not drawn at all.
TEST(HealthBarViewTest, OneMeshFollowsTheFillKeepingTheLeftEnd) {
    World w;
    Bar bar = makeBar(w);
    ASSERT_EQ(renderersUnder(bar.object), 1);
    auto* r = bar.object->getComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->material.unlit);
    EXPECT_FALSE(r->castsLight);
    EXPECT_EQ(r->material.color, Vec4(1.0f));  // the colours are the vertices'

    struct Case {
        float fill;
        float length;
        bool shown;
    };
    for (const Case c : {Case{1.0f, 1.2f, true}, Case{0.5f, 0.6f, true}, Case{0.1f, 0.12f, true},
                         Case{0.0f, 0.0f, false}, Case{0.3f, 0.36f, true}}) {
        bar.image->setFillAmount(c.fill);
        w.runFrame(1.0 / 60.0);
        EXPECT_EQ(r->visible, c.shown) << c.fill;
        if (!c.shown) continue;
        ASSERT_EQ(r->mesh, bar.view->mesh()) << c.fill;
        const Mesh& m = *r->mesh;
        ASSERT_EQ(m.vertices.size(), 48u);
        const Bounds strip = extentOf(m, kRed), back = extentOf(m, kBack);
        EXPECT_NEAR(strip.min.x, -0.6f, 1e-5f) << c.fill;
        EXPECT_NEAR(strip.max.x - strip.min.x, c.length, 1e-5f) << c.fill;
        EXPECT_NEAR(strip.max.y - strip.min.y, 0.12f, 1e-5f) << c.fill;
        // The back plate stays whole, a little larger all round and behind the strip.
        EXPECT_NEAR(back.min.x, -0.64f, 1e-5f) << c.fill;
        EXPECT_NEAR(back.max.x, 0.64f, 1e-5f) << c.fill;
        EXPECT_NEAR(back.max.y, 0.096f, 1e-5f) << c.fill;
        EXPECT_LE(strip.max.z, back.min.z + 1e-6f) << c.fill;
        EXPECT_NEAR(m.bounds.min.x, -0.64f, 1e-5f) << c.fill;
    }
}

// The renderer re-uploads a mesh whose revision moved: a bar whose fill holds leaves it alone.
TEST(HealthBarViewTest, MeshIsRebuiltOnlyWhenTheFillChanges) {
    World w;
    Bar bar = makeBar(w);
    w.runFrame(1.0 / 60.0);
    const std::uint32_t full = bar.view->mesh()->revision;
    for (int i = 0; i < 5; ++i) w.runFrame(1.0 / 60.0);
    EXPECT_EQ(bar.view->mesh()->revision, full);
    bar.image->setFillAmount(0.7f);
    w.runFrame(1.0 / 60.0);
    const std::uint32_t lowered = bar.view->mesh()->revision;
    EXPECT_NE(lowered, full);
    for (int i = 0; i < 5; ++i) w.runFrame(1.0 / 60.0);
    EXPECT_EQ(bar.view->mesh()->revision, lowered);
}

// Enemies are placed as copies of a template: each copy's bar draws its own health.
TEST(HealthBarViewTest, CopiesDrawTheirOwnBars) {
    World w;
    Bar original = makeBar(w);
    GameObject* copy = w.spawn(*original.object);
    ASSERT_NE(copy, nullptr);
    auto* copyView = copy->getComponent<HealthBarView>();
    auto* copyImage = copy->getComponent<Image>();
    ASSERT_NE(copyView, nullptr);
    ASSERT_EQ(copyView->source.get(), copyImage);
    copyImage->setFillAmount(0.5f);
    w.runFrame(1.0 / 60.0);

    auto* mine = copy->getComponent<MeshRenderer>();
    auto* theirs = original.object->getComponent<MeshRenderer>();
    EXPECT_EQ(copyView->renderer.get(), mine);
    EXPECT_EQ(mine->mesh, copyView->mesh());
    EXPECT_NE(mine->mesh, theirs->mesh);
    EXPECT_NEAR(extentOf(*mine->mesh, kRed).max.x, 0.0f, 1e-5f);
    EXPECT_NEAR(extentOf(*theirs->mesh, kRed).max.x, 0.6f, 1e-5f);
}

}  // namespace
}  // namespace ts
