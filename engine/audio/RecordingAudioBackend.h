#pragma once
// The headless sound backend: plays nothing and records every play and one-shot
// (clip, source object, time), so tests and scenarios can ask what was heard.

#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class RecordingAudioBackend : public AudioBackend {
public:
    struct Play {
        std::string clip;
        std::string sourceName;
        Ref<Object> source;
        bool oneShot = false;
        float volume = 1.f;
        float pitch = 1.f;
        double time = 0.0;
        std::int64_t frame = 0;
    };

    const std::vector<Play>& plays() const { return plays_; }
    // Plays and one-shots of the clip since the run began.
    std::size_t count(const std::string& clip) const;
    std::size_t voicesSounding() const { return sounding_.size(); }
    bool paused() const { return paused_; }
    void clear() { plays_.clear(); }

    void start(const Voice& v) override;
    void stop(std::uint64_t id) override { sounding_.erase(id); }
    void setPaused(bool p) override { paused_ = p; }

private:
    std::vector<Play> plays_;
    std::set<std::uint64_t> sounding_;
    bool paused_ = false;
};

}  // namespace engine
