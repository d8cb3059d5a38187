#pragma once
// The game's full scene registry with the garage loaded, a fixed frame time, in-memory
// settings, a fresh house advertising service and remote configuration served from a test file.
#include <string>

#include "content/Scenes.h"
#include "platform/adservice/AdService.h"
#include "platform/application/Application.h"
#include "platform/audio/Audio.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/remoteconfig/RemoteConfig.h"
#include "platform/settings/Settings.h"
#include "progress/SharedValues.h"

namespace ts::test {

struct GarageEnvironment {
    explicit GarageEnvironment(const std::string& remoteFile = "remote_on.toml") {
        Application::resetForTests();
        Settings::resetForTests();
        resetSharedValuesForTests();
        AdService::resetForTests();
        RemoteConfig::resetForTests();
        RemoteConfig::setSources({std::string(TS_TEST_DATA_DIR) + "/config/" + remoteFile});
        Audio::clearPlays();
        Input::reset();
        Log::setConsoleEnabled(false);
    }
    ~GarageEnvironment() {
        Log::setConsoleEnabled(true);
        Settings::resetForTests();
        resetSharedValuesForTests();
        AdService::resetForTests();
        RemoteConfig::resetForTests();
        Input::reset();
    }
};

}  // namespace ts::test
