// A settings file of any bytes in the save folder: the store opens it or sets it aside, never
// hangs or crashes, reads back what it loaded and takes writes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/log/Log.h"
#include "platform/settings/Settings.h"

namespace fs = std::filesystem;

namespace {

fs::path folder() {
    // Never destroyed: the exit handler that removes the folder runs after static destructors.
    static const fs::path* const dir = [] {
        // Memory-backed when there is one: each run writes and renames a few files.
        const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string tmpl = (base / "ts-fuzz-settings-XXXXXX").string();
        if (mkdtemp(tmpl.data()) == nullptr) std::abort();
        ts::Log::setConsoleEnabled(false);
        auto* made = new fs::path(tmpl);
        std::atexit([] { fs::remove_all(folder()); });
        return made;
    }();
    return *dir;
}

// The store moved the file it was given to "settings.db.damaged-<stamp>".
bool setAside(const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().filename().string().rfind("settings.db.damaged-", 0) == 0) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path dir = folder();
    for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
    {
        std::ofstream out(dir / ts::SettingsStore::kFileName, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    ts::SettingsStore store;
    // A file set aside leaves the store on a fresh file of its own, which no input can shape:
    // writing to that one would only spend the run's time.
    if (store.open(dir) && !setAside(dir)) {
        for (const auto& [key, value] : store.all()) {
            if (store.getInt(key) != value) __builtin_trap();
        }
        store.beginTransaction();
        store.addInt("TotalCash", 200);
        store.addInt("LevelCash", 200);
        store.endTransaction();
        store.setInt("LevelNo", 3);
        store.close();
        // What is left is opened again, as the next run of the game would.
        ts::SettingsStore again;
        again.open(dir);
    }
    ts::Log::clearHistory();
    return 0;
}
