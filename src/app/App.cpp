#include "app/App.h"

#include <chrono>
#include <optional>
#include <ostream>

#include "app/Autoplay.h"
#include "app/DeviceAppPlatform.h"
#include "app/GameLoop.h"
#include "app/HeadlessPlatform.h"
#include "app/PlayChecks.h"
#include "app/Players.h"
#include "app/Scenario.h"
#include "content/GamePlayScene.h"
#include "content/Scenes.h"
#include "platform/application/Application.h"
#include "platform/application/sdl/SdlPlatformLayer.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/maths/Random.h"
#include "platform/settings/Settings.h"
#include "progress/ProgressKeys.h"

namespace ts {

int runApp(const Options& o, std::ostream& out, std::ostream& err) {
    if (o.help) {
        out << helpText();
        return 0;
    }
    if (o.version) {
        out << "tideshift " << kVersion << "\n";
        return 0;
    }

    if (!o.record.empty() || !o.replay.empty()) {
        err << "tideshift: recordings are not supported by this build\n";
        return 2;
    }

    Log::setConsoleLevel(o.logInfo ? LogLevel::Info : LogLevel::Error);
    SdlPlatformLayerOptions layer;
    layer.android = o.android.value_or(false);
    installSdlPlatformLayer(layer);
    Application::clearQuitRequest();
    Application::setPlatformAndroid(o.android.value_or(false));

    // Everything that can be wrong with the input is found before anything runs.
    Scenario scenario;
    if (!o.scenario.empty()) {
        std::string error;
        if (!loadScenarioFile(o.scenario, scenario, error)) {
            err << "tideshift: " << error << "\n";
            return 2;
        }
    }

    World world;
    registerScenes(world);
    // --level plays that level at once; otherwise the game opens where a player's first run does.
    std::string start = !o.startScene.empty() ? o.startScene
                        : o.level             ? "Game_Play"
                                              : defaultStartScene(world);
    if (playsALevel(o)) start = "Game_Play";
    if (!world.hasScene(start)) {
        std::string names;
        for (const auto& n : world.sceneNames()) names += (names.empty() ? "" : ", ") + n;
        err << "tideshift: no scene is named '" << start << "'; --start-scene takes one of: " << names
            << "\n";
        return 2;
    }

    std::unique_ptr<Platform> platform;
    if (o.headless) {
        HeadlessConfig config;
        config.frameSeconds = o.frameSeconds;
        auto headless = std::make_unique<HeadlessPlatform>(config);
        if (!o.scenario.empty()) {
            headless->setScenario(std::move(scenario), out, err);
            std::string error;
            if (!headless->scenario()->validate(world, error)) {
                err << "tideshift: " << error << "\n";
                return 2;
            }
        } else {
            headless->setFrameLimit(o.frames);
        }
        platform = std::move(headless);
    } else {
        // The device reports why a window cannot be opened; that one message is enough.
        std::string ignored;
        platform = makeDeviceAppPlatform(o, ignored);
        if (!platform) return 2;
    }

    // The player's saves are opened only by the windowed game or on request.
    if (!o.dataDir.empty()) {
        Settings::open(o.dataDir);
    } else if (o.headless) {
        Settings::openInMemory();
    } else {
        Settings::open(Settings::defaultDirectory());
    }

    if (o.seed) {
        Random::setGlobalSeed(*o.seed);
    } else if (o.headless) {
        Random::setGlobalSeed(Random::kDefaultSeed);
    } else {
        Random::setGlobalSeed(
            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    }

    if (o.level) Settings::setInt(kLevelNo, *o.level);

    // Whoever plays, the play checks watch every frame and the autoplay's report says how it ended.
    std::optional<PlayChecks> checks;
    std::optional<Autoplay> autoplay;
    std::optional<RandomPlayer> randomPlayer;
    std::optional<ButtonPlayer> buttonPlayer;
    if (playsALevel(o)) {
        checks.emplace(*o.level);
        checks->setIdlePlayer(o.idlePlayer);
        if (!o.playChecks.empty()) checks->onlyChecks({o.playChecks.begin(), o.playChecks.end()});
        world.addSystem(&*checks);
        autoplay.emplace(*o.level);
        autoplay->setDriving(o.autoplay);
        if (!o.playOn) autoplay->setChecks(&*checks);
        if (o.playSeconds) autoplay->setSecondsLimit(*o.playSeconds);
        if (o.idlePlayer) autoplay->setPlayerName("idle");
        if (o.randomPlayer) {
            autoplay->setPlayerName("random " + std::to_string(*o.randomPlayer));
            randomPlayer.emplace(*o.randomPlayer, &*checks);
            world.addSystem(&*randomPlayer);
        }
        if (o.buttonPlayer) {
            autoplay->setPlayerName("buttons");
            buttonPlayer.emplace(&*checks);
            world.addSystem(&*buttonPlayer);
        }
        // In the window the end-of-level panel stays up a moment before the run ends.
        if (!o.headless) autoplay->setLingerSeconds(3.0);
        world.addSystem(&*autoplay);
    }

    world.loadScene(start);
    int rc = runGameLoop(world, *platform);
    // A level file that could not be read has already said why; the run did not play.
    if (!gamePlayBuildError().empty() && rc == 0) rc = 2;
    if (autoplay) {
        for (FrameSystem* s :
             std::initializer_list<FrameSystem*>{&*autoplay, randomPlayer ? &*randomPlayer : nullptr,
                                                 buttonPlayer ? &*buttonPlayer : nullptr, &*checks})
            if (s) world.removeSystem(s);
        checks->finish(world);
        autoplay->stop("the run ended before the level did");
        autoplay->setChecks(&*checks);
        autoplay->endWithChecks();
        out << autoplay->report().line() << "\n";
        for (const PlayCheckFault& f : checks->faults()) out << "  " << f.line() << "\n";
        if (buttonPlayer && o.logInfo)
            for (const std::string& t : buttonPlayer->tried()) out << "  tried " << t << "\n";
        const bool won = autoplay->report().won();
        const bool passed = !checks->failed() && (o.autoplay ? won : true);
        if (o.randomPlayer && checks->failed())
            out << "random player seed " << *o.randomPlayer << " failed; replay it with --random-player "
                << *o.randomPlayer << " --level " << *o.level << "\n";
        if (rc == 0) rc = passed ? 0 : 1;
    }
    Settings::close();
    return rc;
}

int runApp(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ParsedCommandLine parsed = parseCommandLine(args);
    if (!parsed.error.empty()) {
        err << "tideshift: " << parsed.error << "\n";
        return 2;
    }
    return runApp(parsed.options, out, err);
}

}  // namespace ts
