/*
 * Logs each started voice as a play and tracks its id as sounding until stop removes it.
 */
#include "engine/audio/RecordingAudioBackend.h"

namespace engine {

std::size_t RecordingAudioBackend::count(const std::string& clip) const {
    std::size_t n = 0;
    for (const Play& p : plays_) n += p.clip == clip;
    return n;
}

void RecordingAudioBackend::start(const Voice& v) {
    // A voice without a clip is recorded under an empty name.
    plays_.push_back({v.clip ? v.clip->name : std::string(), v.sourceName, v.source, v.oneShot, v.volume, v.pitch,
                      v.startTime, v.startFrame});
    sounding_.insert(v.id);
}

}  // namespace engine
