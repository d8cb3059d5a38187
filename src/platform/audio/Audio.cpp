/*
 * Turns requests on a source into entries in the play record and calls to the back end. A play is
 * recorded before the back end is looked up, so the count is the same with and without a device.
 */
#include "platform/audio/Audio.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace ts {

int Audio::countPlays(std::string_view clip) {
    int n = 0;
    for (auto& p : state().plays)
        if (p.clip == clip) ++n;
    return n;
}

void Audio::record(const AudioSource& source, const AudioClip& clip) {
    auto& plays = state().plays;
    // Drops the older half in one go, so the costly shift is rare; countPlays() sees only the
    // entries that remain.
    if (plays.size() > 100000) plays.erase(plays.begin(), plays.begin() + 50000);
    World* w = World::currentOrNull();
    plays.push_back(
        {clip.name, source.owner() ? source.gameObject().path() : std::string(), w ? w->frameCount() : 0});
}

void AudioSource::playOneShot(const AudioClipRef& c, float volumeScale) {
    if (!c || !isActiveAndEnabled()) return;
    Audio::record(*this, *c);
    if (auto* b = Audio::backend()) b->play(*this, c, volume * volumeScale, false);
}

void AudioSource::play() {
    if (!clip || !isActiveAndEnabled()) return;
    Audio::record(*this, *clip);
    if (auto* b = Audio::backend()) {
        // Restarts the source: its earlier sounds are stopped first, whereas playOneShot() adds to
        // them.
        b->stop(*this);
        b->play(*this, clip, volume, loop);
    }
}

void AudioSource::stop() {
    if (auto* b = Audio::backend()) b->stop(*this);
}

void AudioSource::setLive(float volumeScale, float pitch) {
    if (!isActiveAndEnabled()) return;
    if (auto* b = Audio::backend()) b->setVoice(*this, volume * volumeScale, pitch);
}

void AudioSource::onEnable() {
    // Must come before play(), because the mixer drops plays from a source it holds as disabled.
    if (auto* b = Audio::backend()) b->setSourceEnabled(*this, true);
    if (playOnEnable) play();
}

void AudioSource::onDisable() {
    if (auto* b = Audio::backend()) {
        b->stop(*this);
        b->setSourceEnabled(*this, false);
    }
}

}  // namespace ts
