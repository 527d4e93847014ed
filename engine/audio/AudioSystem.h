#pragma once
// The audio system: the voices of every audio source (its clip, and one-shots
// laid over it), their timing and the global pause, with a backend that makes
// the sound. Voices advance in real time (sounds go on while the time scale is
// 0) at their pitch; a clip that does not loop ends after its length. Voices
// stop with their source's deactivation or destruction. Headless runs use the
// recording backend.

#include <memory>
#include <vector>

#include "engine/System.h"
#include "engine/audio/AudioBackend.h"

namespace engine {

class Engine;
class AudioSource;
class AudioListener;
class RecordingAudioBackend;

class AudioSystem : public System {
public:
    // Without a backend, the recording one.
    explicit AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend = nullptr);
    ~AudioSystem() override;
    // The engine's audio system; a recording one is installed when none is yet.
    static AudioSystem& of(Engine& engine);

    AudioBackend& backend() { return *backend_; }
    // The backend when it is the recording one.
    RecordingAudioBackend* recorder();

    // The global pause: every voice holds where it is and goes on from there when it ends.
    void setPaused(bool paused);
    bool paused() const { return paused_; }

    // Audio source side.
    void play(AudioSource& source);
    void playOneShot(AudioSource& source, const AudioClipRef& clip, float volumeScale);
    void stop(AudioSource& source);  // its clip and its one-shots
    void pause(AudioSource& source, bool paused);
    // Its own clip (not a one-shot) is sounding: started, not ended, nothing paused.
    bool isPlaying(const AudioSource& source) const;
    // Seconds into its own clip.
    double playbackTime(const AudioSource& source) const;
    std::size_t voiceCount() const { return voices_.size(); }

    void endFrame() override;

private:
    struct Active {
        Voice voice;
        Ref<AudioSource> owner;
        double position = 0.0;
        float volumeScale = 1.f;
        bool sourcePaused = false;
    };
    Voice makeVoice(AudioSource& source, const AudioClipRef& clip, bool oneShot, float volumeScale) const;
    void sync(Active& a, const AudioSource& s);
    const Active* mainVoice(const AudioSource& source) const;

    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Active> voices_;
    Ref<AudioListener> listener_;  // looked up again only when it stops being active
    std::uint64_t nextId_ = 1;
    bool paused_ = false;
};

}  // namespace engine
