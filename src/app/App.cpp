#include "app/App.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>

#include "app/Autoplay.h"
#include "app/DeviceAppPlatform.h"
#include "app/FpsOverlay.h"
#include "app/GameLoop.h"
#include "app/HeadlessPlatform.h"
#include "app/PlayChecks.h"
#include "app/Players.h"
#include "app/Recording.h"
#include "app/Scenario.h"
#include "content/GamePlayScene.h"
#include "content/Scenes.h"
#include "platform/application/Application.h"
#include "platform/application/GameOptions.h"
#include "platform/application/sdl/SdlPlatformLayer.h"
#include "platform/audio/Audio.h"
#include "platform/core/World.h"
#include "platform/files/GameFiles.h"
#include "platform/log/Log.h"
#include "platform/log/StartupTrace.h"
#include "platform/maths/Random.h"
#include "platform/settings/Settings.h"
#include "progress/ProgressKeys.h"

namespace ts {
namespace {

void applyAudioOptions(const GameOptions& o) {
    Audio::setVolume(AudioChannel::Master, o.masterVolume);
    Audio::setVolume(AudioChannel::Music, o.musicVolume);
    Audio::setVolume(AudioChannel::Effects, o.effectsVolume);
}

// $XDG_STATE_HOME/tideshift/tideshift.log, the last run's kept as tideshift.log.old.
void openLogFile() {
    std::string dir = GameFiles::userDir(GameFiles::UserDir::State);
    if (dir.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::filesystem::path file = std::filesystem::path(dir) / "tideshift.log";
    std::filesystem::rename(file, file.string() + ".old", ec);
    if (!Log::openFile(file.string()))
        Log::error("log: cannot write " + file.string() + "; the log goes to the console only");
}

}  // namespace

int runApp(const Options& o, std::ostream& out, std::ostream& err) {
    if (o.help) {
        out << helpText();
        return 0;
    }
    if (o.version) {
        out << "tideshift " << kVersion << "\n";
        return 0;
    }

    Log::setConsoleLevel(o.logInfo ? LogLevel::Info : LogLevel::Error);
    // A replay plays on the platform, from the scene, seed and settings it was recorded with.
    std::optional<Replayer> replayer;
    if (!o.replay.empty()) {
        std::string error;
        auto recording = Recording::load(o.replay, error);
        if (!recording) {
            err << "tideshift: " << error << "\n";
            return 2;
        }
        replayer.emplace(std::move(*recording));
    }
    const bool android = replayer ? replayer->recording().android : o.android.value_or(false);
    SdlPlatformLayerOptions layer;
    layer.android = android;
    installSdlPlatformLayer(layer);
    Application::clearQuitRequest();
    Application::setPlatformAndroid(android);

    // Everything that can be wrong with the input is found before anything runs.
    Scenario scenario;
    if (!o.scenario.empty()) {
        std::string error;
        if (!loadScenarioFile(o.scenario, scenario, error)) {
            err << "tideshift: " << printableText(error) << "\n";
            return 2;
        }
    }

    World world;
    registerScenes(world);
    traceStartup("app: scenes registered");
    // --level plays that level at once; otherwise the game opens where a player's first run does.
    std::string start = !o.startScene.empty() ? o.startScene
                        : o.level             ? "Game_Play"
                                              : defaultStartScene(world);
    if (playsALevel(o)) start = "Game_Play";
    if (replayer) start = replayer->recording().startScene;
    if (!world.hasScene(start)) {
        std::string names;
        for (const auto& n : world.sceneNames()) names += (names.empty() ? "" : ", ") + n;
        err << "tideshift: no scene is named '" << printableText(start)
            << "'; --start-scene takes one of: " << names << "\n";
        return 2;
    }

    // The options, like the saves: the player's for the window, DIR's with --data-dir, none for
    // other headless runs, so tests never read or change the player's.
    GameOptions::load(!o.dataDir.empty() ? o.dataDir
                      : o.headless       ? std::string()
                                         : GameFiles::userDir(GameFiles::UserDir::Config));
    if (!o.headless) openLogFile();
    // The window's display opens before the first thread of ours starts (see openDisplay); it
    // has said why when there is none.
    if (!o.headless && !DevicePlatform::openDisplay()) return 2;
    // The windowed game's saves (the player's, or DIR's) open while the window does; the first
    // thing that reads or writes them waits for that.
    const bool windowSaves = !replayer && !o.headless;
    if (windowSaves)
        Settings::beginOpen(!o.dataDir.empty() ? std::filesystem::path(o.dataDir)
                                               : Settings::defaultDirectory());
    traceStartup("app: options and log");

    std::unique_ptr<Platform> platform;
    if (replayer) {
        if (o.headless) {
            platform = replayer->headlessPlatform();
        } else {
            std::string ignored;
            Options window = o;
            if (!replayer->recording().frames.empty()) {
                window.windowWidth = replayer->recording().frames.front().width;
                window.windowHeight = replayer->recording().frames.front().height;
            }
            auto device = makeDeviceAppPlatform(window, ignored);
            if (!device) return 2;
            platform = replayer->windowPlatform(std::move(device));
        }
    } else if (o.headless) {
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
        auto device = makeDeviceAppPlatform(o, ignored);
        if (!device) return 2;
        if (!o.scenario.empty()) {
            device->setScenario(std::move(scenario), out, err);
            std::string error;
            if (!device->scenario()->validate(world, error)) {
                err << "tideshift: " << error << "\n";
                return 2;
            }
        }
        platform = std::move(device);
    }
    traceStartup("app: window ready");

    GameOptions::setListener([p = platform.get()](const GameOptions& options) {
        applyAudioOptions(options);
        p->applyOptions(options);
    });
    GameOptions::changed();
    traceStartup("app: options applied");

    // The player's saves are opened only by the windowed game or on request; a replay starts from
    // the settings it recorded, in memory.
    if (replayer) {
        Settings::openInMemory();
        for (const auto& [k, v] : replayer->recording().settings) Settings::setInt(k, v);
    } else if (windowSaves) {
        Settings::finishOpening();
    } else if (!o.dataDir.empty()) {
        Settings::open(o.dataDir);
    } else {
        Settings::openInMemory();
    }
    // One game per save: the second one has said so in one line and stops before it writes anything.
    if (Settings::inUseByAnotherGame()) return 2;
    traceStartup("app: settings open");

    std::uint64_t seed = Random::kDefaultSeed;
    if (replayer) {
        seed = replayer->recording().seed;
    } else if (o.seed) {
        seed = *o.seed;
    } else if (!o.headless) {
        seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    Random::setGlobalSeed(seed);

    if (o.level) Settings::setInt(kLevelNo, *o.level);

    // A recording notes where the game started from; its first system sees a frame before any
    // player does, its last after them all.
    std::optional<Recorder> recorder;
    if (!o.record.empty()) {
        Recording header;
        header.seed = seed;
        header.android = android;
        header.startScene = start;
        header.level = Settings::getInt(kLevelNo, 1);
        for (const auto& [k, v] : Settings::all()) header.settings[k] = v;
        recorder.emplace(std::move(header));
        world.addSystem(recorder->first());
    }
    if (replayer) world.addSystem(&*replayer);
    const int playedLevel = replayer ? replayer->recording().level : o.level.value_or(0);
    const bool checked = playsALevel(o) || (replayer && start == "Game_Play" && playedLevel >= 1);

    // Whoever plays, the play checks watch every frame and the autoplay's report says how it ended.
    std::optional<PlayChecks> checks;
    std::optional<Autoplay> autoplay;
    std::optional<RandomPlayer> randomPlayer;
    std::optional<ButtonPlayer> buttonPlayer;
    if (checked) {
        checks.emplace(playedLevel);
        checks->setIdlePlayer(o.idlePlayer);
        if (!o.playChecks.empty()) checks->onlyChecks({o.playChecks.begin(), o.playChecks.end()});
        world.addSystem(&*checks);
        autoplay.emplace(playedLevel);
        autoplay->setDriving(o.autoplay);
        if (!o.playOn) autoplay->setChecks(&*checks);
        if (o.playSeconds) autoplay->setSecondsLimit(*o.playSeconds);
        if (o.idlePlayer) autoplay->setPlayerName("idle");
        if (replayer) autoplay->setPlayerName("replay");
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
    if (recorder) world.addSystem(recorder->last());

    FpsOverlay fps;
    world.addSystem(&fps);
    world.loadScene(start);
    traceStartup("app: first scene loaded");
    int rc = runGameLoop(world, recorder ? recorder->wrap(*platform) : *platform);
    if (recorder) {
        world.removeSystem(recorder->first());
        world.removeSystem(recorder->last());
        std::string error;
        if (!recorder->recording().save(o.record, error)) {
            err << "tideshift: " << error << "\n";
            if (rc == 0) rc = 2;
        }
    }
    if (replayer) {
        world.removeSystem(&*replayer);
        for (const std::string& miss : replayer->misses())
            err << "tideshift: replay went astray: " << miss << "\n";
    }
    world.removeSystem(&fps);
    GameOptions::setListener(nullptr);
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
        const bool passed =
            !checks->failed() && (o.autoplay ? won : true) && (!replayer || replayer->misses().empty());
        if (o.randomPlayer && checks->failed())
            out << "random player seed " << *o.randomPlayer << " failed; replay it with --random-player "
                << *o.randomPlayer << " --level " << *o.level << "\n";
        if (rc == 0) rc = passed ? 0 : 1;
    }
    Settings::close();
    Log::closeFile();
    return rc;
}

int runApp(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ParsedCommandLine parsed = parseCommandLine(args);
    if (!parsed.error.empty()) {
        err << "tideshift: " << printableText(parsed.error) << "\n";
        return 2;
    }
    return runApp(parsed.options, out, err);
}

}  // namespace ts
