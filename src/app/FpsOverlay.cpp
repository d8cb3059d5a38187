/*
 * Shows the frame rate averaged over half-second spans, on a canvas built when the option is on
 * and destroyed when it goes off.
 */
#include "app/FpsOverlay.h"

#include <cmath>

#include "platform/application/GameOptions.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Widgets.h"

namespace ts {

void FpsOverlay::afterLateUpdate(World& world) {
    const bool want = GameOptions::current().showFps;
    if (!want) {
        if (text_) {
            world.destroy(root_);
            root_ = nullptr;
            text_ = nullptr;
        }
        return;
    }
    // sceneUnloaded clears text_ but not root_, so text_ alone tells whether the canvas exists and
    // root_ must not be used while it is null.
    if (!text_) {
        root_ = ui::canvas(world, "FpsOverlay", 1000);
        GameObject* corner =
            ui::rect(world, root_, "Fps", Vec2(-140.0f, -30.0f), Vec2(240.0f, 48.0f), Vec2(1.0f));
        text_ = corner->addComponent<Text>();
        text_->fontSize = 30.0f;
        text_->alignment = TextAnchor::MiddleRight;
        text_->color = ui::kGold;
        since_ = 0.0;
        frames_ = 0;
    }
    since_ += world.unscaledFrameTime();
    ++frames_;
    // 30 frames in 0.5 s show as 60 FPS.
    if (since_ >= 0.5) {
        shown_ = std::to_string(static_cast<int>(std::lround(frames_ / since_))) + " FPS";
        text_->text = shown_;
        since_ = 0.0;
        frames_ = 0;
    }
}

}  // namespace ts
