#pragma once
// The frames-per-second counter in the top corner, when the options ask for it: a small canvas
// of its own, made again in each scene, updated twice a second from real time.
#include "platform/core/World.h"

namespace ts {

class FpsOverlay : public FrameSystem {
public:
    void afterLateUpdate(World& world) override;
    void sceneUnloaded(World&) override { text_ = nullptr; }
    const std::string& shown() const { return shown_; }

private:
    GameObject* root_ = nullptr;
    class Text* text_ = nullptr;
    double since_ = 0.0;
    int frames_ = 0;
    std::string shown_;
};

}  // namespace ts
