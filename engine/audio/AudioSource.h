#pragma once
// An audio source: a clip with its volume, pitch and loop flag, played from this
// object. play() restarts the clip; playOneShot() lays a clip over whatever
// plays, once, without touching the source's own clip.

#include <string>

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioClipRef clip;
    float volume = 1.f;  // 0..1
    float pitch = 1.f;
    bool loop = false;
    bool playOnAwake = false;  // starts the clip each time the source is enabled

    void play();
    void stop();
    void pause();
    void unPause();
    void playOneShot(const AudioClipRef& oneShot, float volumeScale = 1.f);
    // For scene bindings: a clip of the content folder by name.
    void playOneShotNamed(std::string clipName);
    bool isPlaying() const;
    double time() const;

    void onEnable() override;
    void onDisable() override;

private:
    bool canPlay(const char* what);
};

}  // namespace engine
