/*
 * Maps voices of the engine onto a pool of OpenAL sources. Starting a voice converts or looks up
 * its clip's buffer, takes a source, sets gain, pitch and placement, then lets one shared step
 * decide whether it plays. Pauses and focus changes just set flags and rerun that step, so
 * overlapping reasons to hold a sound don't undo each other. Methods that touch OpenAL first make
 * this object's context current and do nothing when there is none. A voice whose sound has ended
 * keeps its source until it is stopped or its source is taken for another.
 */
#include "platform/audio/OpenAlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/audio/AudioListener.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace platform::audio {

namespace {

// The engine's z runs forward (left-handed); OpenAL's runs backwards.
void toAl(const engine::Vec3& v, float out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

// Checks the object itself and then its ancestors; a null object is not on a canvas.
bool onCanvas(const engine::Object* o) {
    for (; o; o = o->parent())
        if (o->getComponent<engine::Canvas>()) return true;
    return false;
}

// A variable that is set but empty counts as not set.
bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

}  // namespace

bool soundDeviceLikely() {
    namespace fs = std::filesystem;
    // With an error code, a path that cannot be examined counts as absent instead of throwing.
    std::error_code ec;
    if (envSet("ALSOFT_DRIVERS") || envSet("ALSOFT_CONF") || envSet("PULSE_SERVER")) return true;
    if (fs::exists("/dev/snd", ec)) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        if (fs::exists(fs::path(runtime) / "pulse" / "native", ec) || fs::exists(fs::path(runtime) / "pipewire-0", ec))
            return true;
    return false;
}

OpenAlAudio::OpenAlAudio(engine::Engine& engine, float masterVolume, const std::string& name) : engine_(engine) {
    // The finite test comes first because clamp would let a NaN through; a non-finite volume
    // becomes full volume.
    master_ = std::isfinite(masterVolume) ? std::clamp(masterVolume, 0.f, 1.f) : 1.f;
    // A device asked for by name is always tried, so the null output is not forced on it.
    const bool likely = !name.empty() || soundDeviceLikely();
    // Without any device OpenAL's default (ALSA) would fail noisily; its null output is quiet.
    if (!likely) setenv("ALSOFT_DRIVERS", "null", 0);
    ALCdevice* device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
    ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
    // Releases whatever did open, context before device. The members stay null, which turns the
    // later calls into no-ops.
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
        engine_.log().warn(name.empty() ? "sound: cannot open the sound device; playing silently"
                                        : "sound: cannot open the sound device \"" + name + "\"; playing silently");
        return;
    }
    device_ = device;
    context_ = context;
    const ALCchar* opened = alcGetString(device, ALC_DEVICE_SPECIFIER);
    deviceName_ = opened ? opened : "";
    // The null output opens without failing, so the silence has to be reported here and not by the
    // branch above.
    if (!likely) engine_.log().warn("sound: no sound device found; playing silently");
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alListenerf(AL_GAIN, master_);
}

// The current context is shared by the whole process, so another backend may have switched it
// since the last call.
bool OpenAlAudio::current() const {
    if (!context_) return false;
    auto* c = static_cast<ALCcontext*>(context_);
    if (alcGetCurrentContext() != c) alcMakeContextCurrent(c);
    return true;
}

OpenAlAudio::~OpenAlAudio() {
    if (!current()) return;
    for (auto& [id, v] : voices_) {
        alSourceStop(v.source);
        freeSources_.push_back(v.source);
    }
    // Sources go before buffers, since OpenAL refuses to delete a buffer that is still attached to
    // a source.
    for (unsigned s : freeSources_) alDeleteSources(1, &s);
    for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.id);
    // A context has to be released as current before it is destroyed.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

void OpenAlAudio::setMasterVolume(float volume) {
    // A non-finite volume keeps the previous one.
    master_ = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : master_;
    if (current()) alListenerf(AL_GAIN, master_);
}

void OpenAlAudio::setFocused(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    if (!current()) return;
    for (auto& [id, v] : voices_) refresh(v);
}

// Returns 0 for a clip with nothing playable. The cache is keyed by address but holds the clip
// weakly, so it doesn't keep samples alive; the lock below proves that the address still belongs
// to the same clip.
unsigned OpenAlAudio::bufferFor(const engine::AudioClipRef& clip) {
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0 || clip->channels <= 0) return 0;
    if (auto it = buffers_.find(clip.get()); it != buffers_.end()) {
        if (it->second.clip.lock() == clip) return it->second.id;
        alDeleteBuffers(1, &it->second.id);  // the address now holds another clip
        buffers_.erase(it);
    }
    // Mono and stereo as they are; more channels are mixed down to mono.
    const int channels = clip->channels == 2 ? 2 : 1;
    const std::size_t frames = clip->frames();
    std::vector<std::int16_t> pcm(frames * std::size_t(channels));
    const auto sample = [](float v) {
        // Non-finite samples become silence and louder ones are clipped: 1.0 gives 32767, -2.0
        // gives -32767.
        return static_cast<std::int16_t>(std::lround(std::clamp(std::isfinite(v) ? v : 0.f, -1.f, 1.f) * 32767.f));
    };
    if (channels == clip->channels) {
        for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = sample(clip->samples[i]);
    } else {
        const auto n = std::size_t(clip->channels);
        for (std::size_t f = 0; f < frames; ++f) {
            float sum = 0.f;
            for (std::size_t c = 0; c < n; ++c) sum += clip->samples[f * n + c];
            // Averaging keeps the mix in range: channels of 0.9, 0.3 and 0 give 0.4, stored as
            // 13107.
            pcm[f] = sample(sum / float(n));
        }
    }
    ALuint id = 0;
    // Clears any older error, so the check below concerns only this upload.
    alGetError();
    alGenBuffers(1, &id);
    alBufferData(id, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        engine_.log().warn("sound: cannot load clip '" + clip->name + "' into OpenAL");
        return 0;
    }
    buffers_[clip.get()] = Buffer{clip, id};
    return id;
}

// Tries a returned source, then a new one while under the limit, then takes one from a voice. If
// OpenAL cannot create another, it falls through to taking one early.
unsigned OpenAlAudio::takeSource() {
    if (!freeSources_.empty()) {
        const unsigned s = freeSources_.back();
        freeSources_.pop_back();
        return s;
    }
    if (voices_.size() < kMaxSources) {
        ALuint s = 0;
        alGetError();
        alGenSources(1, &s);
        if (alGetError() == AL_NO_ERROR) return s;
    }
    // Every source is busy: the oldest one-shot (or else the oldest voice) makes room.
    auto victim = voices_.end();
    // With a loop of order 1 and one-shots of orders 5 and 3, the one-shot of order 3 is chosen.
    for (auto it = voices_.begin(); it != voices_.end(); ++it) {
        if (victim == voices_.end() || (it->second.oneShot && !victim->second.oneShot) ||
            (it->second.oneShot == victim->second.oneShot && it->second.order < victim->second.order))
            victim = it;
    }
    if (victim == voices_.end()) return 0;
    const unsigned s = victim->second.source;
    alSourceStop(s);
    // Once erased, later updates or stops for that id find nothing and are ignored.
    voices_.erase(victim);
    return s;
}

void OpenAlAudio::apply(const engine::Voice& voice, unsigned s, bool spatial) {
    alSourcef(s, AL_GAIN, std::clamp(voice.volume, 0.f, 1.f));
    // A negative pitch plays forwards at the same speed. Zero is raised to 0.01 here; the
    // standstill itself comes from the stalled flag.
    const float pitch = std::fabs(voice.pitch);
    alSourcef(s, AL_PITCH, std::clamp(std::isfinite(pitch) ? pitch : 1.f, 0.01f, 8.f));
    alSourcei(s, AL_LOOPING, voice.loop ? AL_TRUE : AL_FALSE);
    if (spatial) {
        float p[3];
        toAl(voice.position, p);
        alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
        alSourcefv(s, AL_POSITION, p);
        // Full gain up to distance 10, then 10 divided by the distance: 0.5 at 20, about 0.03 at
        // 300 and no quieter beyond.
        alSourcef(s, AL_REFERENCE_DISTANCE, 10.f);
        alSourcef(s, AL_ROLLOFF_FACTOR, 1.f);
        alSourcef(s, AL_MAX_DISTANCE, 300.f);
    } else {
        // Sitting on the listener with no rolloff, the sound keeps its loudness wherever the
        // listener moves.
        const float zero[3] = {0.f, 0.f, 0.f};
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcefv(s, AL_POSITION, zero);
        alSourcef(s, AL_ROLLOFF_FACTOR, 0.f);
    }
}

// Brings the source in line with the flags and can be called repeatedly. A source that has stopped
// matches neither branch, so a finished sound is not replayed when focus or a pause ends. The
// initial state covers voices started while held back, which begin once released.
void OpenAlAudio::refresh(Voice& v) {
    ALint state = 0;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (heldBack(v)) {
        if (state == AL_PLAYING) alSourcePause(v.source);
    } else if (state == AL_PAUSED || state == AL_INITIAL) {
        alSourcePlay(v.source);
    }
}

// The buffer is obtained before the source, so an unplayable clip never costs another voice its
// source. Only mono clips are placed in 3D, as OpenAL doesn't position stereo ones.
void OpenAlAudio::start(const engine::Voice& voice) {
    if (!current()) return;
    const unsigned buffer = bufferFor(voice.clip);
    if (!buffer) return;
    const unsigned s = takeSource();
    if (!s) return;
    Voice v;
    v.source = s;
    v.oneShot = voice.oneShot;
    // Sounds of the world that go on (an engine) are placed around the listener; the rest play
    // flat.
    v.spatial =
        !voice.oneShot && voice.loop && voice.clip->channels == 1 && voice.source && !onCanvas(voice.source.get());
    v.stalled = voice.pitch == 0.f;
    v.order = ++started_;
    // A reused source is in the stopped state, which refresh leaves alone; rewinding returns it to
    // the initial state so that it can play.
    alSourceRewind(s);
    alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
    apply(voice, s, v.spatial);
    voices_[voice.id] = v;
    refresh(voices_[voice.id]);
}

// Whether the voice is spatial was settled at the start and stays so; position, volume, pitch and
// looping follow the engine.
void OpenAlAudio::update(const engine::Voice& voice) {
    auto it = voices_.find(voice.id);
    if (it == voices_.end() || !current()) return;
    apply(voice, it->second.source, it->second.spatial);
    it->second.stalled = voice.pitch == 0.f;
    refresh(it->second);
}

void OpenAlAudio::setVoicePaused(std::uint64_t id, bool paused) {
    auto it = voices_.find(id);
    if (it == voices_.end() || !current()) return;
    it->second.paused = paused;
    refresh(it->second);
}

void OpenAlAudio::setPaused(bool paused) {
    // Stored even without a context; voices started during the pause are held back by it too.
    globalPause_ = paused;
    if (!current()) return;
    for (auto& [id, v] : voices_) refresh(v);
}

void OpenAlAudio::stop(std::uint64_t id) {
    auto it = voices_.find(id);
    if (it == voices_.end() || !current()) return;
    alSourceStop(it->second.source);
    // Detaching the buffer leaves the pooled source free of it, so the buffer can be deleted
    // later.
    alSourcei(it->second.source, AL_BUFFER, 0);
    freeSources_.push_back(it->second.source);
    voices_.erase(it);
}

void OpenAlAudio::setListener(const engine::Vec3& position, const engine::Quat& rotation) {
    if (!current()) return;
    float p[3], at[3], up[3];
    toAl(position, p);
    toAl(rotation * engine::kForward, at);
    toAl(rotation * engine::kUp, up);
    // OpenAL takes the forward and up vectors together, forward first.
    const float orientation[6] = {at[0], at[1], at[2], up[0], up[1], up[2]};
    alListenerfv(AL_POSITION, p);
    alListenerfv(AL_ORIENTATION, orientation);
}

int OpenAlAudio::sourceState(std::uint64_t id) const {
    auto it = voices_.find(id);
    if (it == voices_.end() || !current()) return 0;
    ALint state = 0;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    return state;
}

bool OpenAlAudio::spatial(std::uint64_t id) const {
    auto it = voices_.find(id);
    return it != voices_.end() && it->second.spatial;
}

// Gives way to an active audio listener; without a main camera the listener stays where it last
// was.
void ListenerOnCamera::endFrame() {
    if (engine::AudioListener::active(engine_.world())) return;
    if (const engine::Camera* c = engine::Camera::main(engine_.world()))
        audio_.setListener(c->transform().position(), c->transform().rotation());
}

}  // namespace platform::audio
