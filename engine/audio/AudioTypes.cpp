/*
 * Puts the audio source and listener components, with their fields and operations, into the type
 * registry.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/Reflection.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace engine {

void registerAudioTypes(TypeRegistry& r) {
    // The registered names are not always the method names: "resume" runs unPause and
    // "playOneShot" runs playOneShotNamed.
    r.component<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .op("play", &AudioSource::play)
        .op("stop", &AudioSource::stop)
        .op("pause", &AudioSource::pause)
        .op("resume", &AudioSource::unPause)
        .op("playOneShot", &AudioSource::playOneShotNamed);
    r.component<AudioListener>("AudioListener");
}

}  // namespace engine
