/*
 * Keeps the list of sounding voices and how far each has played, and drives the backend from it.
 * Sources add, drop and pause voices by calling in; endFrame then follows changes in their
 * settings, advances the positions, removes what has ended and passes on the listener. A source
 * has at most one main voice, but its one-shots can pile up beside it.
 */
#include "engine/audio/AudioSystem.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"

namespace engine {

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend)
    : engine_(engine), backend_(backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>()) {}

AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::of(Engine& engine) {
    if (auto* a = engine.system<AudioSystem>()) return *a;
    return engine.addSystem(std::make_unique<AudioSystem>(engine));
}

RecordingAudioBackend* AudioSystem::recorder() { return dynamic_cast<RecordingAudioBackend*>(backend_.get()); }

void AudioSystem::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    backend_->setPaused(paused);
}

Voice AudioSystem::makeVoice(AudioSource& source, const AudioClipRef& clip, bool oneShot, float volumeScale) const {
    Voice v;
    v.clip = clip;
    v.source = &source.object();
    v.sourceName = source.object().name();
    // Each factor is clamped before multiplying: a source volume of 1.5 with a scale of 0.5 gives
    // 0.5, not 0.75.
    v.volume = clamp01(source.volume) * clamp01(volumeScale);
    v.pitch = source.pitch;
    v.loop = !oneShot && source.loop;
    v.oneShot = oneShot;
    v.position = source.transform().position();
    v.startTime = engine_.time().realTime();
    v.startFrame = engine_.time().frameCount();
    return v;
}

void AudioSystem::play(AudioSource& source) {
    // Walks backwards so that an erase does not shift entries still to be visited. One-shots are
    // left sounding.
    for (std::size_t i = voices_.size(); i-- > 0;) {
        if (voices_[i].owner == &source && !voices_[i].voice.oneShot) {
            backend_->stop(voices_[i].voice.id);
            voices_.erase(voices_.begin() + static_cast<long>(i));
        }
    }
    Active a;
    a.voice = makeVoice(source, source.clip, false, 1.f);
    a.voice.id = nextId_++;
    a.owner = &source;
    voices_.push_back(a);
    backend_->start(a.voice);
}

void AudioSystem::playOneShot(AudioSource& source, const AudioClipRef& clip, float volumeScale) {
    Active a;
    a.voice = makeVoice(source, clip, true, volumeScale);
    a.voice.id = nextId_++;
    a.owner = &source;
    // Kept apart from the voice's volume so that sync() can rebuild the product when the source's
    // volume changes.
    a.volumeScale = clamp01(volumeScale);
    voices_.push_back(a);
    backend_->start(a.voice);
}

void AudioSystem::stop(AudioSource& source) {
    std::erase_if(voices_, [&](const Active& a) {
        if (a.owner != &source) return false;
        backend_->stop(a.voice.id);
        return true;
    });
}

void AudioSystem::pause(AudioSource& source, bool paused) {
    for (Active& a : voices_) {
        // Voices already in the wanted state are skipped, so repeated calls do not reach the
        // backend again.
        if (a.owner != &source || a.sourcePaused == paused) continue;
        a.sourcePaused = paused;
        backend_->setVoicePaused(a.voice.id, paused);
    }
}

const AudioSystem::Active* AudioSystem::mainVoice(const AudioSource& source) const {
    for (const Active& a : voices_)
        if (a.owner == &source && !a.voice.oneShot) return &a;
    return nullptr;
}

bool AudioSystem::isPlaying(const AudioSource& source) const {
    const Active* a = mainVoice(source);
    // A source sounding only one-shots counts as not playing, and so does one held by the global
    // pause, though its voice stays in the list.
    return a && !a->sourcePaused && !paused_;
}

double AudioSystem::playbackTime(const AudioSource& source) const {
    const Active* a = mainVoice(source);
    return a ? a->position : 0.0;
}

void AudioSystem::sync(Active& a, const AudioSource& s) {
    Voice& v = a.voice;
    const float volume = clamp01(s.volume) * a.volumeScale;
    const Vec3 position = s.transform().position();
    const bool loop = !v.oneShot && s.loop;
    if (volume == v.volume && s.pitch == v.pitch && position == v.position && loop == v.loop) return;
    v.volume = volume;
    v.pitch = s.pitch;
    v.position = position;
    v.loop = loop;
    backend_->update(v);
}

void AudioSystem::endFrame() {
    const double dt = engine_.time().unscaledFrameTime();
    const std::int64_t frame = engine_.time().frameCount();
    std::erase_if(voices_, [&](Active& a) {
        const AudioSource* s = a.owner.get();
        // Covers sources that went away without calling stop(); their voices end here.
        if (!s || !s->isActiveAndEnabled()) {
            backend_->stop(a.voice.id);
            return true;
        }
        // Comes before the advance so that a new pitch or a cleared loop flag already counts in
        // this frame's step and end test.
        sync(a, *s);
        const double length = a.voice.clip ? a.voice.clip->length() : 0.0;
        // A voice started during this frame begins to advance in the next one.
        if (!paused_ && !a.sourcePaused && a.voice.startFrame < frame) a.position += dt * std::fabs(a.voice.pitch);
        // Positions only grow, since the step uses the pitch's magnitude: at pitch -2 a frame of
        // 0.02 s adds 0.04.
        if (a.position < length) return false;
        // The overshoot is kept: in a 2 s loop, 2.3 wraps to 0.3. A clip of length 0 ends at once
        // even when looping, which also keeps a zero divisor out of fmod.
        if (a.voice.loop && length > 0.0) {
            a.position = std::fmod(a.position, length);
            return false;
        }
        backend_->stop(a.voice.id);
        return true;
    });
    // The current listener stays until it is gone or stops running; another one enabled earlier in
    // the hierarchy does not displace it.
    if (!listener_ || !listener_->isActiveAndEnabled()) listener_ = AudioListener::active(engine_.world());
    if (const AudioListener* l = listener_.get())
        backend_->setListener(l->transform().position(), l->transform().rotation());
}

}  // namespace engine
