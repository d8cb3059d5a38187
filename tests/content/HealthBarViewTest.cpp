/*
 * Attaches a health bar view to an image, changes the image's fill and runs a frame each time,
 * then checks the strip's length, position and visibility.
 */
#include <gtest/gtest.h>

#include "content/HealthBarView.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"

namespace ts {
namespace {

// The bar drawn over an enemy follows the fill the enemy scripts lower, keeping its left end.
TEST(HealthBarViewTest, StripFollowsTheFillAndTheBarGoesWhenEmpty) {
    World w;
    GameObject* bar = w.createObject("HealthBar");
    auto* image = bar->addComponent<Image>();
    HealthBarView* view = HealthBarView::attach(w, bar, image, 1.2f);
    GameObject* strip = view->strip.get();
    ASSERT_NE(strip, nullptr);
    const float leftEnd = -0.6f;

    struct Case {
        float fill;
        float length;
        bool shown;
    };
    // An empty bar keeps a thousandth of its length, 1.2 * 0.001, so the scale is not zero even
    // while hidden.
    for (const Case c : {Case{1.0f, 1.2f, true}, Case{0.5f, 0.6f, true}, Case{0.1f, 0.12f, true},
                         Case{0.0f, 0.0012f, false}}) {
        image->setFillAmount(c.fill);
        w.runFrame(1.0 / 60.0);
        const Transform& t = strip->transform();
        EXPECT_NEAR(t.localScale().x, c.length, 1e-4f) << c.fill;
        if (c.shown) {
            // The strip scales about its centre, so it must also shift: at half fill, -0.3 - 0.6 /
            // 2 gives -0.6.
            EXPECT_NEAR(t.localPosition().x - t.localScale().x * 0.5f, leftEnd, 1e-4f) << c.fill;
        }
        EXPECT_EQ(strip->getComponent<MeshRenderer>()->visible, c.shown) << c.fill;
        EXPECT_EQ(view->back->getComponent<MeshRenderer>()->visible, c.shown) << c.fill;
    }
}

}  // namespace
}  // namespace ts
