/*
 * The component side of playback: it holds the settings and refuses bad requests, while the audio
 * system keeps the voices. Starting a sound creates that system if needed; stopping, pausing and
 * querying only look it up, and without one they do nothing, or report not playing and time 0.
 */
#include "engine/audio/AudioSource.h"

#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

bool AudioSource::canPlay(const char* what) {
    if (isActiveAndEnabled()) return true;
    log().warn("AudioSource on '" + object().name() + "': " + what + " on an inactive source is ignored");
    return false;
}

void AudioSource::play() {
    if (!canPlay("play")) return;
    if (!clip) {
        log().warn("AudioSource on '" + object().name() + "': play without a clip");
        return;
    }
    AudioSystem::of(engine()).play(*this);
}

void AudioSource::playOneShot(const AudioClipRef& oneShot, float volumeScale) {
    if (!canPlay("a one-shot")) return;
    if (!oneShot) {
        log().warn("AudioSource on '" + object().name() + "': a one-shot without a clip");
        return;
    }
    AudioSystem::of(engine()).playOneShot(*this, oneShot, volumeScale);
}

void AudioSource::playOneShotNamed(std::string clipName) {
    AudioClipRef c;
    try {
        // A bad name becomes a warning below, so a LoadError does not escape into whatever fired
        // the binding.
        c = ClipLibrary::of(engine().content().root()).load(clipName);
    } catch (const LoadError& e) {
        log().warn("AudioSource on '" + object().name() + "': " + e.what());
        return;
    }
    playOneShot(c);
}

void AudioSource::stop() {
    if (auto* a = engine().system<AudioSystem>()) a->stop(*this);
}

void AudioSource::pause() {
    if (auto* a = engine().system<AudioSystem>()) a->pause(*this, true);
}

void AudioSource::unPause() {
    if (auto* a = engine().system<AudioSystem>()) a->pause(*this, false);
}

bool AudioSource::isPlaying() const {
    const auto* a = engine().system<AudioSystem>();
    return a && a->isPlaying(*this);
}

double AudioSource::time() const {
    const auto* a = engine().system<AudioSystem>();
    return a ? a->playbackTime(*this) : 0.0;
}

void AudioSource::onEnable() {
    // Testing the clip here avoids the warning play() gives when there is none.
    if (playOnAwake && clip) play();
}

// This ends the source's one-shots as well as its main clip.
void AudioSource::onDisable() { stop(); }

}  // namespace engine
