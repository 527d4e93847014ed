#pragma once
// What a sound backend (OpenAL on the desktop, the recorder in headless runs)
// hears from the audio system. The engine keeps the playing state and timing;
// the backend only makes the sound.

#include <cstdint>
#include <string>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/audio/AudioClip.h"

namespace engine {

class Object;

struct Voice {
    std::uint64_t id = 0;
    AudioClipRef clip;
    Ref<Object> source;      // the object of the audio source
    std::string sourceName;  // kept for reports after the object is gone
    float volume = 1.f;      // 0..1, the one-shot's scale included
    float pitch = 1.f;
    bool loop = false;
    bool oneShot = false;
    Vec3 position{0.f};
    double startTime = 0.0;  // real seconds since start-up
    std::int64_t startFrame = 0;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void start(const Voice& voice) = 0;
    // Volume, pitch or position changed.
    virtual void update(const Voice& voice) {}
    // Pause or resume one voice (its source was paused), or all of them (the global pause).
    virtual void setVoicePaused(std::uint64_t id, bool paused) {}
    virtual void setPaused(bool paused) {}
    virtual void stop(std::uint64_t id) {}
    virtual void setListener(const Vec3& position, const Quat& rotation) {}
};

}  // namespace engine
