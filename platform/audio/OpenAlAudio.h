#pragma once
// Sound through OpenAL Soft. Each voice of the engine's audio system plays on an
// OpenAL source; clips become buffers once. One-shots and sounds on screen
// widgets play flat (as UI sounds do); looping sounds on scene objects (an
// engine's hum) play in 3D around the listener, which follows the engine's
// audio listener or else the main camera. The master volume is the listener's
// gain. The window losing focus pauses everything without touching the game's
// own pause. With no sound device it goes silent, saying so once.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/System.h"
#include "engine/audio/AudioBackend.h"

namespace engine {
class Engine;
class Log;
}  // namespace engine

namespace platform::audio {

class OpenAlAudio : public engine::AudioBackend {
public:
    static constexpr int kMaxSources = 64;

    // Opens the default device; `deviceName` picks another (OpenAL's device names).
    OpenAlAudio(engine::Engine& engine, float masterVolume = 1.f, const std::string& deviceName = {});
    ~OpenAlAudio() override;
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    // False when no device opened and the game plays silently.
    bool hasDevice() const { return device_ != nullptr; }
    const std::string& deviceName() const { return deviceName_; }

    void setMasterVolume(float volume);
    float masterVolume() const { return master_; }
    // Window focus: pauses every voice while away, then resumes what was playing.
    void setFocused(bool focused);

    void start(const engine::Voice& voice) override;
    void update(const engine::Voice& voice) override;
    void setVoicePaused(std::uint64_t id, bool paused) override;
    void setPaused(bool paused) override;
    void stop(std::uint64_t id) override;
    void setListener(const engine::Vec3& position, const engine::Quat& rotation) override;

    // For tests: the OpenAL state of a voice's source (AL_PLAYING, AL_PAUSED, ...), 0 when it has
    // none; whether it plays in 3D.
    int sourceState(std::uint64_t id) const;
    bool spatial(std::uint64_t id) const;
    std::size_t voicesPlaying() const { return voices_.size(); }
    std::size_t buffers() const { return buffers_.size(); }

private:
    struct Voice {
        unsigned source = 0;
        bool oneShot = false;
        bool paused = false;  // its own pause (the source's)
        bool spatial = false;
        bool stalled = false;  // a pitch of 0 holds the sound where it is
        std::uint64_t order = 0;
    };
    unsigned bufferFor(const engine::AudioClipRef& clip);
    void apply(const engine::Voice& voice, unsigned source, bool spatial);
    void refresh(Voice& v);
    bool heldBack(const Voice& v) const { return v.paused || v.stalled || globalPause_ || !focused_; }
    unsigned takeSource();
    // Several backends may live at once (tests): each makes its own context current first.
    bool current() const;

    engine::Engine& engine_;
    void* device_ = nullptr;
    void* context_ = nullptr;
    std::string deviceName_;
    float master_ = 1.f;
    bool globalPause_ = false;
    bool focused_ = true;
    std::vector<unsigned> freeSources_;
    std::unordered_map<std::uint64_t, Voice> voices_;
    struct Buffer {
        std::weak_ptr<const engine::AudioClip> clip;
        unsigned id = 0;
    };
    std::unordered_map<const engine::AudioClip*, Buffer> buffers_;
    std::uint64_t started_ = 0;
};

// Keeps the OpenAL listener on the main camera when no audio listener is active.
// Added after the audio system, so it runs after the system has placed its listener.
class ListenerOnCamera : public engine::System {
public:
    ListenerOnCamera(engine::Engine& engine, OpenAlAudio& audio) : engine_(engine), audio_(audio) {}
    void endFrame() override;

private:
    engine::Engine& engine_;
    OpenAlAudio& audio_;
};

// Whether this machine has a sound device OpenAL Soft could open without
// complaints: a sound card, a sound server, or a driver the user chose.
bool soundDeviceLikely();

}  // namespace platform::audio
