/*
 * Decodes a WAV file held in memory into float samples from -1 to 1, interleaved as in the file.
 * decodeWav first walks the chunks to find the format and the data, then checks the format, and
 * only then converts, so the conversion loop can rely on a known sample width and channel count.
 */
#include "engine/audio/WavFile.h"

#include <cstring>

namespace engine {

namespace {

// Builds the value byte by byte, lowest first, so it does not depend on the machine's byte order:
// 44 AC 00 00 gives 44100.
std::uint32_t u32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t u16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

}  // namespace

AudioClip decodeWav(const std::vector<std::uint8_t>& bytes, const std::string& file) {
    auto fail = [&](const std::string& what) { return LoadError(file + ": " + what); };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw fail("not a RIFF/WAVE file");

    const std::uint8_t* fmt = nullptr;
    std::uint32_t fmtSize = 0;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + at;
        const std::uint32_t size = u32(chunk + 4);
        // The loop condition leaves room for the 8-byte chunk header, so this cannot wrap below
        // zero.
        const std::size_t available = bytes.size() - (at + 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Unlike the data, the format chunk must be whole, because its fields are read later
            // by offset with only fmtSize to guard them.
            if (size > available) throw fail("the format chunk runs past the end of the file");
            fmt = chunk + 8;
            fmtSize = size;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = size > available ? available : size;  // a cut-off file keeps what it has
            // Data found before the format does not end the walk, since the format may still
            // follow.
            if (fmt) break;
        }
        if (size > available) break;
        // Chunks are padded to an even length that the size does not count: a size of 5 advances
        // 14 bytes.
        at += 8 + std::size_t(size) + (size & 1u);
    }
    if (!fmt) throw fail("no format chunk");
    if (fmtSize < 16) throw fail("the format chunk is too short");
    if (!data) throw fail("no data chunk");

    const std::uint16_t format = u16(fmt);
    const std::uint16_t channels = u16(fmt + 2);
    const std::uint32_t rate = u32(fmt + 4);
    const std::uint16_t bits = u16(fmt + 14);
    // 0xFFFE is the extensible format, which holds the actual format code at byte 24, hence the
    // need for at least 26 bytes.
    const bool isFloat = format == 3 || (format == 0xFFFE && fmtSize >= 26 && u16(fmt + 24) == 3);
    const bool isPcm = format == 1 || (format == 0xFFFE && fmtSize >= 26 && u16(fmt + 24) == 1);
    if (!isFloat && !isPcm) throw fail("format " + std::to_string(format) + " is not PCM or float");
    if (channels < 1 || channels > 2) throw fail(std::to_string(channels) + " channels (1 or 2 supported)");
    if (rate < 1000 || rate > 192000) throw fail("sample rate " + std::to_string(rate) + " is out of range");
    if (isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
        throw fail(std::to_string(bits) + "-bit samples are not supported");

    const std::size_t width = bits / 8u;
    const std::size_t frameBytes = width * channels;
    // The division drops an incomplete last frame: 10 bytes of 16-bit stereo give 2 frames. The
    // checks above keep frameBytes above zero.
    const std::size_t frames = dataSize / frameBytes;
    if (frames == 0) throw fail("no sound data");

    AudioClip clip;
    clip.sampleRate = int(rate);
    clip.channels = channels;
    clip.samples.resize(frames * channels);
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        const std::uint8_t* s = data + i * width;
        float v = 0.f;
        if (isFloat) {
            std::uint32_t raw = u32(s);
            std::memcpy(&v, &raw, 4);
            if (!(v >= -1.f)) v = -1.f;  // also NaN
            if (v > 1.f) v = 1.f;
        } else if (bits == 8) {
            // 8-bit samples are unsigned with silence at 128, so 0 gives -1 and 255 gives about
            // 0.992.
            v = (float(s[0]) - 128.f) / 128.f;
        } else if (bits == 16) {
            v = float(std::int16_t(u16(s))) / 32768.f;
        } else if (bits == 24) {
            // The three bytes go to the top of the word so that the shift back down carries the
            // sign: 00 00 80 becomes -8388608, which gives -1.
            const std::int32_t x = std::int32_t(std::uint32_t(s[0]) << 8 | std::uint32_t(s[1]) << 16 |
                                                std::uint32_t(s[2]) << 24) >> 8;
            v = float(x) / 8388608.f;
        } else {
            v = float(double(std::int32_t(u32(s))) / 2147483648.0);
        }
        clip.samples[i] = v;
    }
    return clip;
}

}  // namespace engine
