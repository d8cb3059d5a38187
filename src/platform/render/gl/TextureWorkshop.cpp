/*
 * Moves each texture through Waiting, Making and Made under one mutex, and erases its entry when
 * the pixels are handed out. Claiming an entry as Making before the lock is dropped keeps the
 * worker and a taker from making the same one. The maker itself runs unlocked, so a slow texture
 * holds up only those who ask for it. Takers sleep on made_ until their entry is Made or gone.
 */
#include "platform/render/gl/TextureWorkshop.h"

namespace ts {

TextureWorkshop::TextureWorkshop(const std::vector<std::string>& names, Maker make)
    : make_(std::move(make)), order_(names) {
    for (const auto& n : names) entries_.try_emplace(n);
}

TextureWorkshop::~TextureWorkshop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Joined after the lock is released: the worker needs the mutex to see stopping_, and would
    // never end if it were held here.
    if (worker_.joinable()) worker_.join();
}

void TextureWorkshop::start() {
    std::lock_guard lock(mutex_);
    if (worker_.joinable() || stopping_) return;
    worker_ = std::thread([this] { work(); });
}

void TextureWorkshop::put(const std::string& name, MipChain chain) {
    std::lock_guard lock(mutex_);
    Entry& e = entries_[name];
    if (e.state == State::Making) return;  // the worker's copy will do
    e.state = State::Made;
    e.chain = std::move(chain);
}

void TextureWorkshop::work() {
    for (const std::string& name : order_) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            auto it = entries_.find(name);
            // Skips names that put() filled or a taker claimed or took before the worker reached
            // them.
            if (it == entries_.end() || it->second.state != State::Waiting) continue;
            it->second.state = State::Making;
        }
        MipChain chain = make_(name);
        {
            std::lock_guard lock(mutex_);
            auto it = entries_.find(name);
            if (it != entries_.end()) {
                it->second.chain = std::move(chain);
                it->second.state = State::Made;
            }
        }
        made_.notify_all();
    }
}

std::optional<MipChain> TextureWorkshop::take(std::string_view name) {
    std::unique_lock lock(mutex_);
    auto it = entries_.find(name);
    if (it == entries_.end()) return std::nullopt;
    if (it->second.state == State::Waiting) {
        // Nobody has begun it: made here, while the worker goes on with the others.
        it->second.state = State::Making;
        const std::string key = it->first;
        lock.unlock();
        MipChain chain = make_(key);
        lock.lock();
        // Erased rather than marked Made, since the pixels go straight to this caller. Others
        // waiting for the same name wake, find no entry and return nothing.
        entries_.erase(key);
        made_.notify_all();
        return chain;
    }
    // Being made (by the worker or another taker): the entry is found again, it may be gone.
    made_.wait(lock, [&] {
        auto found = entries_.find(name);
        return found == entries_.end() || found->second.state == State::Made;
    });
    it = entries_.find(name);
    if (it == entries_.end()) return std::nullopt;
    MipChain chain = std::move(it->second.chain);
    entries_.erase(it);
    return chain;
}

std::vector<std::pair<std::string, MipChain>> TextureWorkshop::takeFinished() {
    std::vector<std::pair<std::string, MipChain>> out;
    std::lock_guard lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.state != State::Made) {
            ++it;
            continue;
        }
        out.emplace_back(it->first, std::move(it->second.chain));
        it = entries_.erase(it);
    }
    return out;
}

bool TextureWorkshop::holds(std::string_view name) const {
    std::lock_guard lock(mutex_);
    return entries_.find(name) != entries_.end();
}

}  // namespace ts
