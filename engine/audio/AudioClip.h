#pragma once
// Sound clips: named sample data, loaded once per content folder from
// sounds/NAME.wav or synthesised from sounds/NAME.json (tones, noise and
// envelopes; see ClipSynth.h). Scene fields name clips; the clip is loaded, or
// the load fails naming the file, when the scene loads.

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Reflection.h"

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 22050;
    int channels = 1;
    std::vector<float> samples;  // interleaved, -1..1

    std::size_t frames() const { return channels > 0 ? samples.size() / std::size_t(channels) : 0; }
    double length() const { return sampleRate > 0 ? double(frames()) / sampleRate : 0.0; }
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

class ClipLibrary {
public:
    explicit ClipLibrary(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {}

    // The library of a content folder, shared by everything that loads from it.
    static ClipLibrary& of(const std::filesystem::path& contentRoot);

    // Throws LoadError naming the file (and the key of a bad description).
    AudioClipRef load(const std::string& name);

private:
    std::filesystem::path root_;
    std::mutex mutex_;
    std::map<std::string, AudioClipRef> clips_;
};

template <>
struct Codec<AudioClipRef> {
    static constexpr bool kRecord = false;
    static void load(const Json& j, AudioClipRef& out, LoadContext& ctx);
    static FieldValue read(const AudioClipRef& c) { return c ? FieldValue::ofText(c->name) : FieldValue{}; }
    static std::string name() { return "audio clip"; }
};

}  // namespace engine
