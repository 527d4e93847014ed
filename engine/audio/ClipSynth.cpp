/*
 * Turns a JSON description into a mono clip of float samples. synthesizeClip reads and checks the
 * whole description through Reader, which throws LoadError at the first fault, before it allocates
 * and mixes. Layers are added one after another into a shared buffer. One noise state, started
 * from the seed, runs through the noise layers in order, so reordering them changes the sound.
 */
#include "engine/audio/ClipSynth.h"

#include <cmath>
#include <cstdint>
#include <sstream>

namespace engine {

namespace {

constexpr double kMaxSeconds = 60.0;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// The envelope defaults stand for keys the description leaves out: a 5 ms rise, a 10 ms fall and
// full level between.
struct Layer {
    Wave wave = Wave::Sine;
    double frequency = 440.0, frequencyEnd = 440.0;
    double start = 0.0, duration = 0.1, volume = 1.0;
    double attack = 0.005, decay = 0.0, sustain = 1.0, release = 0.01;
};

class Reader {
public:
    Reader(std::string file) : file_(std::move(file)) {}

    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        throw LoadError(file_ + ": " + (where.empty() ? "" : where + ": ") + what);
    }
    // Stops a misspelt key from silently falling back to a default. It also proves that j is an
    // object, so it must run before number looks up keys in it.
    void onlyKeys(const Json& j, const std::string& where, std::initializer_list<const char*> keys) const {
        if (!j.is_object()) fail(where, "expected an object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const char* k : keys) known = known || it.key() == k;
            if (!known) fail(where.empty() ? it.key() : where + "." + it.key(), "unknown key");
        }
    }
    // An absent key gives the fallback without a range check, so the caller must keep the fallback
    // in bounds or check the result.
    double number(const Json& j, const std::string& where, const char* key, double fallback, double lo, double hi,
                  bool required = false) const {
        const std::string at = where.empty() ? key : where + "." + key;
        if (!j.contains(key)) {
            if (required) fail(at, "missing");
            return fallback;
        }
        const Json& v = j[key];
        if (!v.is_number()) fail(at, "expected a number, got " + v.dump());
        const double d = v.get<double>();
        // The negated test makes NaN fail too.
        if (!(d >= lo && d <= hi)) {
            std::ostringstream range;
            range << "expected a number from " << lo << " to " << hi << ", got " << v.dump();
            fail(at, range.str());
        }
        return d;
    }

private:
    std::string file_;
};

// phase is the position within one period, from 0 up to 1. Noise ignores it and advances its state
// once per sample, so frequency has no effect there.
double waveAt(Wave w, double phase, std::uint32_t& noise) {
    switch (w) {
        case Wave::Sine: return std::sin(2.0 * 3.14159265358979323846 * phase);
        case Wave::Square: return phase < 0.5 ? 1.0 : -1.0;
        case Wave::Triangle: return 1.0 - 4.0 * std::fabs(phase - 0.5);
        case Wave::Saw: return 2.0 * phase - 1.0;
        case Wave::Noise:
            noise = noise * 1664525u + 1013904223u;
            // The top 24 bits scale to 0 up to just under 2; less 1, that is -1 up to just under
            // 1.
            return double(noise >> 8) / double(1u << 23) - 1.0;
    }
    return 0.0;
}

// Attack climbs from 0 to 1, decay moves on to sustain, and release scales whatever level holds
// near the end, even during attack or decay. With attack 0.002, decay 0.03 and sustain 0.3, t =
// 0.017 is halfway through the decay and gives 0.65.
double envelopeAt(const Layer& l, double t) {
    double level = l.sustain;
    if (l.attack > 0.0 && t < l.attack) {
        level = t / l.attack;
    } else if (l.decay > 0.0 && t < l.attack + l.decay) {
        level = 1.0 + (l.sustain - 1.0) * (t - l.attack) / l.decay;
    }
    const double left = l.duration - t;
    if (l.release > 0.0 && left < l.release) level *= std::fmax(left, 0.0) / l.release;
    return level;
}

}  // namespace

AudioClip synthesizeClip(const Json& d, const std::string& file) {
    Reader r(file);
    r.onlyKeys(d, "", {"sampleRate", "volume", "duration", "seed", "layers"});
    const int rate = static_cast<int>(r.number(d, "", "sampleRate", 22050, 8000, 96000));
    if (d.contains("sampleRate") && !d["sampleRate"].is_number_integer())
        r.fail("sampleRate", "expected a whole number");
    const double volume = r.number(d, "", "volume", 1.0, 0.0, 1.0);
    std::uint32_t noise = static_cast<std::uint32_t>(r.number(d, "", "seed", 1, 0, 4294967295.0));
    if (!d.contains("layers") || !d["layers"].is_array() || d["layers"].empty())
        r.fail("layers", "expected a non-empty array of layers");

    std::vector<Layer> layers;
    double end = 0.0;
    for (std::size_t i = 0; i < d["layers"].size(); ++i) {
        const Json& j = d["layers"][i];
        const std::string at = "layers[" + std::to_string(i) + "]";
        r.onlyKeys(j, at, {"wave", "frequency", "frequencyEnd", "start", "duration", "volume", "envelope"});
        Layer l;
        if (!j.contains("wave") || !j["wave"].is_string()) r.fail(at + ".wave", "expected a wave name");
        const std::string w = j["wave"].get<std::string>();
        if (w == "sine") l.wave = Wave::Sine;
        else if (w == "square") l.wave = Wave::Square;
        else if (w == "triangle") l.wave = Wave::Triangle;
        else if (w == "saw") l.wave = Wave::Saw;
        else if (w == "noise") l.wave = Wave::Noise;
        else r.fail(at + ".wave", "unknown wave '" + w + "' (sine, square, triangle, saw, noise)");
        // Half the sample rate is the highest frequency the samples can carry, 11025 Hz at 22050;
        // a higher one would fold down to a wrong pitch.
        const double nyquist = rate / 2.0;
        l.frequency = r.number(j, at, "frequency", 440.0, 1.0, nyquist, l.wave != Wave::Noise);
        l.frequencyEnd = r.number(j, at, "frequencyEnd", l.frequency, 1.0, nyquist);
        l.start = r.number(j, at, "start", 0.0, 0.0, kMaxSeconds);
        l.duration = r.number(j, at, "duration", 0.0, 1e-4, kMaxSeconds, true);
        l.volume = r.number(j, at, "volume", 1.0, 0.0, 1.0);
        if (j.contains("envelope")) {
            const Json& e = j["envelope"];
            const std::string eat = at + ".envelope";
            r.onlyKeys(e, eat, {"attack", "decay", "sustain", "release"});
            l.attack = r.number(e, eat, "attack", l.attack, 0.0, kMaxSeconds);
            l.decay = r.number(e, eat, "decay", l.decay, 0.0, kMaxSeconds);
            l.sustain = r.number(e, eat, "sustain", l.sustain, 0.0, 1.0);
            l.release = r.number(e, eat, "release", l.release, 0.0, kMaxSeconds);
        }
        end = std::fmax(end, l.start + l.duration);
        layers.push_back(l);
    }
    // The fallback skips the range check in number: a layer with start 40 and duration 30 gives
    // 70, which only the next test catches.
    const double length = r.number(d, "", "duration", end, 1e-4, kMaxSeconds);
    if (length > kMaxSeconds) r.fail("layers", "the clip would be longer than 60 seconds");

    AudioClip clip;
    clip.sampleRate = rate;
    clip.channels = 1;
    const auto n = static_cast<std::size_t>(std::ceil(length * rate));
    clip.samples.assign(n, 0.f);
    for (const Layer& l : layers) {
        double phase = 0.0;
        // The first sample at or after the start. A layer that starts beyond an explicit duration
        // adds nothing, and one that runs past it is cut.
        const auto first = static_cast<std::size_t>(std::ceil(l.start * rate));
        for (std::size_t i = first; i < n; ++i) {
            const double t = double(i) / rate - l.start;
            if (t >= l.duration) break;
            const double f = l.frequency + (l.frequencyEnd - l.frequency) * (t / l.duration);
            clip.samples[i] += float(waveAt(l.wave, phase, noise) * envelopeAt(l, t) * l.volume);
            // Summing the phase keeps the wave continuous while the frequency glides. At 22050
            // samples a second, 441 Hz adds 0.02 a sample, so a period takes 50.
            phase += f / rate;
            phase -= std::floor(phase);
        }
    }
    // The sum is clamped only after the master volume: two full layers at volume 0.5 still fit,
    // while at 0.8 a peak of 1.6 is cut to 1.
    for (float& s : clip.samples) s = std::fmax(-1.f, std::fmin(1.f, s * float(volume)));
    return clip;
}

}  // namespace engine
