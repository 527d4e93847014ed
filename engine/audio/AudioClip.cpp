/*
 * Turns a clip name into shared sample data. The codec hands a scene field's name to the library
 * of the context's content root, which answers from its cache or else decodes a WAV or synthesises
 * a JSON description. A load that throws caches nothing, so the next request for that name tries
 * the disk again.
 */
#include "engine/audio/AudioClip.h"

#include <cctype>
#include <fstream>
#include <iterator>

#include "engine/Content.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/WavFile.h"

namespace engine {

namespace {

// Two dots in a row are refused anywhere, so "a..b" fails along with "../x", while "ui/click 2"
// passes.
bool validName(const std::string& n) {
    if (n.empty() || n.front() == '/' || n.find("..") != std::string::npos) return false;
    for (char c : n)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ' || c == '/' || c == '.'))
            return false;
    return true;
}

}  // namespace

ClipLibrary& ClipLibrary::of(const std::filesystem::path& contentRoot) {
    static std::mutex m;
    static std::map<std::string, std::unique_ptr<ClipLibrary>> libraries;
    std::lock_guard lock(m);
    // Normalising is purely textual: "content/./a" and "content/a" share a library, but a relative
    // and an absolute path to one folder get two.
    auto& slot = libraries[contentRoot.lexically_normal().string()];
    if (!slot) slot = std::make_unique<ClipLibrary>(contentRoot);
    return *slot;
}

AudioClipRef ClipLibrary::load(const std::string& name) {
    // Held through reading and decoding, so two threads wanting the same new clip do the work
    // once.
    std::lock_guard lock(mutex_);
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    if (!validName(name)) throw LoadError("clip name \"" + name + "\" is not a name inside content/sounds");

    const std::string wav = "sounds/" + name + ".wav", json = "sounds/" + name + ".json";
    const bool hasWav = std::filesystem::exists(root_ / wav), hasJson = std::filesystem::exists(root_ / json);
    if (hasWav && hasJson) throw LoadError("clip '" + name + "' is both " + wav + " and " + json + "; keep one");
    if (!hasWav && !hasJson) throw LoadError("no clip '" + name + "': neither " + wav + " nor " + json + " exists");

    auto clip = std::make_shared<AudioClip>();
    if (hasWav) {
        std::ifstream in(root_ / wav, std::ios::binary);
        if (!in) throw LoadError(wav + ": cannot open " + (root_ / wav).string());
        // The extra parentheses keep this from being parsed as a function declaration.
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        *clip = decodeWav(bytes, wav);
    } else {
        Content content(root_);
        *clip = synthesizeClip(content.readJson(json), json);
    }
    clip->name = name;
    clips_[name] = clip;
    return clip;
}

void Codec<AudioClipRef>::load(const Json& j, AudioClipRef& out, LoadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) throw LoadError("expected a clip name, got " + j.dump());
    out = ClipLibrary::of(ctx.content().root()).load(j.get<std::string>());
}

}  // namespace engine
