/*
 * Checks how a ScrollList moves a row that is wider than its viewport, both by dragging and by
 * following the keyboard focus. Drag movement enters through the DragArea, is latched, and is
 * turned into an offset by the list's onUpdate; a focused card makes the same onUpdate scroll
 * until the card is visible. UiFocus is shared between tests, so it is cleared before and after
 * each one.
 */
#include <gtest/gtest.h>

#include "platform/ui/UiFixture.h"
#include "platform/ui/Widgets.h"

namespace ts {
namespace {

// A 1000-unit viewport holding a 2000-unit row of four 400-unit cards.
class ScrollListTest : public ::testing::Test, protected test::UiScene {
protected:
    ScrollList* list = nullptr;
    DragArea* drag = nullptr;
    std::vector<Button*> cards;
    void SetUp() override {
        UiFocus::reset();
        GameObject* view = element("View", Vec2(960, 540), Vec2(1000, 400));
        view->addComponent<Image>();
        drag = view->addComponent<DragArea>();
        GameObject* content = world.createObject("Content", view);
        auto* r = content->addComponent<UiRect>();
        r->size = Vec2(2000, 400);
        for (int i = 0; i < 4; ++i) {
            GameObject* c = world.createObject("Card", content);
            auto* cr = c->addComponent<UiRect>();
            // Gives -750, -250, 250 and 750; with a width of 400 the outer cards end 50 units
            // short of the row's ends.
            cr->anchoredPosition = Vec2(-750.0f + 500.0f * static_cast<float>(i), 0.0f);
            cr->size = Vec2(400, 300);
            c->addComponent<Image>();
            cards.push_back(c->addComponent<Button>());
        }
        list = view->addComponent<ScrollList>();
        list->area = drag;
        list->content = r;
        list->contentWidth = 2000.0f;
        world.runFrame(1.0 / 60.0);
    }
    // Runs before the scene is destroyed, so the focus lets go of the cards while they still
    // exist.
    void TearDown() override { UiFocus::reset(); }
    // One frame of dragging. The second latch has no new movement to publish, so a later onUpdate
    // does not apply dx again.
    void dragBy(float dx) {
        drag->addDrag(Vec2(dx, 0.0f));
        drag->latch();
        list->onUpdate();
        drag->latch();
    }
};

TEST_F(ScrollListTest, DragsWithinItsEnds) {
    struct Case {
        float drag;
        float offset;
    };
    // Half the overhang each way: 500.
    for (Case c :
         {Case{-120.0f, -120.0f}, Case{-900.0f, -500.0f}, Case{300.0f, -200.0f}, Case{5000.0f, 500.0f}}) {
        // The offset carries over from case to case, so their order matters: -120 - 900 = -1020
        // stops at -500, then + 300 gives -200, and + 5000 stops at 500.
        dragBy(c.drag);
        EXPECT_FLOAT_EQ(list->offset, c.offset) << c.drag;
    }
}

TEST_F(ScrollListTest, BringsTheFocusedCardIntoView) {
    // The last card starts beyond the right edge and the first beyond the left, so each focus
    // change forces a scroll in the opposite direction.
    UiFocus::setFocus(cards[3]);
    list->onUpdate();
    auto* view = list->gameObject().getComponent<UiRect>();
    UiRectArea card = cards[3]->gameObject().getComponent<UiRect>()->area();
    EXPECT_LE(card.max.x, view->area().max.x + 1e-3f);
    UiFocus::setFocus(cards[0]);
    list->onUpdate();
    card = cards[0]->gameObject().getComponent<UiRect>()->area();
    EXPECT_GE(card.min.x, view->area().min.x - 1e-3f);
}

}  // namespace
}  // namespace ts
