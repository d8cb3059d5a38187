#include "platform/headless/HeadlessDevice.h"

#include <algorithm>

#include "platform/application/Application.h"
#include "platform/audio/Audio.h"
#include "platform/render/Screen.h"
#include "platform/touch/TouchInput.h"

namespace ts {

HeadlessDevice::HeadlessDevice(HeadlessConfig config) : config_(config) {
    if (!(config_.frameSeconds > 0.0)) config_.frameSeconds = 1.0 / 60.0;
    Application::setHeadless(true);
    Screen::setSize(config_.screenWidth, config_.screenHeight);
    Audio::setBackend(nullptr);
    // Keys or axes left over from an earlier run in the same process must not leak in.
    Input::reset();
    TouchInput::reset();
}

HeadlessDevice::~HeadlessDevice() {
    Input::reset();
    TouchInput::reset();
}

void HeadlessDevice::queueKey(Key key, KeyEvent event) {
    queued_.emplace_back(key, event);
}

void HeadlessDevice::beginFrame() {
    Input::beginFrame();
    // A key tapped last frame and now held stays down rather than bouncing.
    for (auto [key, event] : queued_)
        if (event == KeyEvent::Press) std::erase(tapsToRelease_, key);
    for (Key k : tapsToRelease_) Input::release(k);
    tapsToRelease_.clear();
    for (auto [key, event] : queued_) {
        switch (event) {
            case KeyEvent::Tap:
                Input::press(key);
                tapsToRelease_.push_back(key);
                break;
            case KeyEvent::Press:
                Input::press(key);
                std::erase(tapsToRelease_, key);
                break;
            case KeyEvent::Release:
                Input::release(key);
                break;
        }
    }
    queued_.clear();
}

}  // namespace ts
