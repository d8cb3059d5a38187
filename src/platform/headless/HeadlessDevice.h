#pragma once
// The devices of a run without window, GPU or sound: a fixed frame clock, a 1920x1080 screen, no
// audio back end (plays are only recorded), and a keyboard fed by automation. With these a run
// is exactly repeatable.
#include <vector>

#include "platform/input/Input.h"

namespace ts {

struct HeadlessConfig {
    double frameSeconds = 1.0 / 60.0;
    int screenWidth = 1920;
    int screenHeight = 1080;
};

class HeadlessDevice {
public:
    explicit HeadlessDevice(HeadlessConfig config = {});
    ~HeadlessDevice();
    HeadlessDevice(const HeadlessDevice&) = delete;
    HeadlessDevice& operator=(const HeadlessDevice&) = delete;

    double frameSeconds() const { return config_.frameSeconds; }
    const HeadlessConfig& config() const { return config_; }

    // Key events wait for the next frame, so they are seen as edges of that frame.
    enum class KeyEvent { Tap, Press, Release };
    void queueKey(Key key, KeyEvent event);
    // Starts a frame's input: clears last frame's edges, then applies what was queued. A tap
    // goes down in this frame and comes up at the start of the next one.
    void beginFrame();

private:
    HeadlessConfig config_;
    std::vector<std::pair<Key, KeyEvent>> queued_;
    std::vector<Key> tapsToRelease_;
};

}  // namespace ts
