#pragma once
// Textures whose pixels are made on the CPU, each with its mip levels, on a worker thread once
// start() is called, or at once on the thread that asks for one the worker has not reached: a
// frame that needs a texture waits at most for the one the worker has in hand, never for the set.
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/render/gl/GlRenderer.h"

namespace ts {

class TextureWorkshop {
public:
    using Maker = std::function<MipChain(const std::string& name)>;
    // Makes nothing yet. `make` must be safe to call on any thread.
    TextureWorkshop(const std::vector<std::string>& names, Maker make);
    // Waits for the texture the worker has in hand; makes no more.
    ~TextureWorkshop();
    TextureWorkshop(const TextureWorkshop&) = delete;
    TextureWorkshop& operator=(const TextureWorkshop&) = delete;

    // Starts the worker on the textures nobody has begun (once; later calls do nothing).
    void start();
    // A texture already made elsewhere, handed out like the others.
    void put(const std::string& name, MipChain chain);
    // The named texture's pixels: made here if nobody has begun it, waited for if the worker is
    // making it. Each is handed out once; nothing for a name it never held or already gave.
    std::optional<MipChain> take(std::string_view name);
    // Every texture made and not yet handed out, without waiting.
    std::vector<std::pair<std::string, MipChain>> takeFinished();
    // Not yet handed out (made or not).
    bool holds(std::string_view name) const;

private:
    enum class State { Waiting, Making, Made };
    struct Entry {
        State state = State::Waiting;
        MipChain chain;
    };
    void work();

    Maker make_;
    mutable std::mutex mutex_;
    std::condition_variable made_;
    std::map<std::string, Entry, std::less<>> entries_;
    std::vector<std::string> order_;  // the worker's order
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace ts
