// Clips (synthesised and WAV), audio sources over the recording backend, the
// global pause, and the clip fields of scene files.

#include <cstring>

#include "TestSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/WavFile.h"

using namespace testing_support;
using engine::AudioSource;
using engine::LoadError;

namespace {

// A RIFF/WAVE file of little-endian samples.
std::vector<std::uint8_t> wav(int format, int bits, int channels, int rate, const std::vector<std::int64_t>& samples) {
    std::vector<std::uint8_t> b;
    // Writes the low byte first, as RIFF wants: 22050 is 0x5622, so four bytes come out as 22 56
    // 00 00.
    auto put = [&](std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(t[i]));
    };
    // Whole bytes per sample. The division rounds down, so the 12-bit case below writes one byte
    // per sample while its header still says 12.
    const int width = bits / 8;
    tag("RIFF");
    // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of format chunk and 8 of
    // data header make 36, plus the samples. Four 16-bit samples give 44.
    put(36 + samples.size() * std::size_t(width), 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(std::uint64_t(format), 2);
    put(std::uint64_t(channels), 2);
    put(std::uint64_t(rate), 4);
    put(std::uint64_t(rate * channels * width), 4);
    put(std::uint64_t(channels * width), 2);
    put(std::uint64_t(bits), 2);
    tag("data");
    put(samples.size() * std::size_t(width), 4);
    // Converting a negative sample to unsigned keeps its two's complement low bytes, so -32768 at
    // width 2 is written as 00 80. Float samples must arrive as their bit pattern, not as a
    // number.
    for (std::int64_t s : samples) put(std::uint64_t(s), width);
    return b;
}

TEST(Clips, WavFilesDecodeToFloatSamples) {
    // Signed 16-bit samples are scaled by 32768: 16384 becomes 0.5 and -32768 exactly -1.
    const auto mono16 = engine::decodeWav(wav(1, 16, 1, 22050, {0, 16384, -32768, 32767}), "sounds/a.wav");
    EXPECT_EQ(mono16.sampleRate, 22050);
    EXPECT_EQ(mono16.frames(), 4u);
    EXPECT_FLOAT_EQ(mono16.samples[1], 0.5f);
    EXPECT_FLOAT_EQ(mono16.samples[2], -1.f);

    // 8-bit WAV samples are unsigned with silence at 128, so 255 becomes 127/128 and 0 becomes -1.
    // The four values are interleaved, which makes two frames; samples[2] is the first channel of
    // the second.
    const auto stereo8 = engine::decodeWav(wav(1, 8, 2, 8000, {128, 255, 0, 128}), "sounds/b.wav");
    EXPECT_EQ(stereo8.channels, 2);
    EXPECT_EQ(stereo8.frames(), 2u);
    EXPECT_NEAR(stereo8.samples[1], 127.f / 128.f, 1e-6f);
    EXPECT_FLOAT_EQ(stereo8.samples[2], -1.f);

    float half = 0.5f;
    std::uint32_t bits = 0;
    // Copies the bits of the float, since wav() takes integers and a numeric conversion would turn
    // 0.5 into 0.
    std::memcpy(&bits, &half, 4);
    const auto f32 = engine::decodeWav(wav(3, 32, 1, 44100, {std::int64_t(bits)}), "sounds/c.wav");
    EXPECT_FLOAT_EQ(f32.samples[0], 0.5f);
}

TEST(Clips, BrokenWavFilesAreRefusedNamingTheFile) {
    auto truncated = wav(1, 16, 1, 22050, {1, 2, 3});
    // The RIFF header takes 12 bytes and the chunk header 8, so 30 leaves only 10 of the 16 bytes
    // the chunk declares.
    truncated.resize(30);  // inside the format chunk
    auto wrongMagic = wav(1, 16, 1, 22050, {1});
    wrongMagic[0] = 'X';
    struct Case {
        std::vector<std::uint8_t> bytes;
        const char* says;
    } cases[] = {
        {{}, "not a RIFF/WAVE file"},
        {wrongMagic, "not a RIFF/WAVE file"},
        {truncated, "format chunk runs past the end"},
        {wav(2, 16, 1, 22050, {1}), "not PCM or float"},
        {wav(1, 16, 6, 22050, {1, 2, 3, 4, 5, 6}), "6 channels"},
        {wav(1, 12, 1, 22050, {1}), "12-bit samples are not supported"},
        {wav(1, 16, 1, 22050, {}), "no sound data"},
        {wav(1, 16, 1, 50, {1}), "sample rate 50"},
    };
    for (const auto& c : cases) {
        try {
            // A normal return reaches ADD_FAILURE, so accepting a broken file fails the case
            // without stopping the others.
            engine::decodeWav(c.bytes, "sounds/bad.wav");
            ADD_FAILURE() << "accepted: " << c.says;
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find("sounds/bad.wav: "), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST(Clips, SynthesisFollowsItsDescription) {
    // At 8000 samples a second a 100 Hz square has a period of 80 samples: indices 0 to 39 are
    // high and 40 to 79 low. Zero attack gives full level from the start, so index 10 can be
    // compared with exactly 1.
    const auto clip = engine::synthesizeClip(engine::Json::parse(R"({"sampleRate": 8000, "layers": [
        {"wave": "square", "frequency": 100, "duration": 0.5, "envelope": {"attack": 0, "release": 0}},
        {"wave": "noise", "start": 0.5, "duration": 0.25, "volume": 0.5}]})"),
                                             "sounds/x.json");
    EXPECT_EQ(clip.sampleRate, 8000);
    EXPECT_NEAR(clip.length(), 0.75, 1e-3);
    EXPECT_FLOAT_EQ(clip.samples[10], 1.f);     // first half-period of the square
    EXPECT_FLOAT_EQ(clip.samples[50], -1.f);    // second half
    float loudest = 0.f;
    // The noise layer starts at 0.5 s, which is sample 4000, just where the square ends. From
    // there on the peak shows the noise alone, held to its volume of 0.5.
    for (std::size_t i = 4000; i < clip.samples.size(); ++i) loudest = std::max(loudest, std::fabs(clip.samples[i]));
    EXPECT_GT(loudest, 0.2f);
    EXPECT_LE(loudest, 0.5f);
    // Seeded noise: the same description sounds the same every time.
    const auto again = engine::synthesizeClip(engine::Json::parse(R"({"sampleRate": 8000, "layers": [
        {"wave": "square", "frequency": 100, "duration": 0.5, "envelope": {"attack": 0, "release": 0}},
        {"wave": "noise", "start": 0.5, "duration": 0.25, "volume": 0.5}]})"),
                                              "sounds/x.json");
    EXPECT_EQ(clip.samples, again.samples);
}

// Errors give the path of the key inside the description, with the layer's index. The length limit
// counts a layer's start as well: 50 + 20 is 70 seconds, though neither number alone passes 60.
TEST(Clips, BadDescriptionsNameTheKey) {
    struct Case {
        const char* json;
        const char* says;
    } cases[] = {
        {R"({"layers": []})", "layers: expected a non-empty array"},
        {R"({"layers": [{"wave": "sinus", "duration": 1}]})", "layers[0].wave: unknown wave 'sinus'"},
        {R"({"layers": [{"wave": "sine", "frequency": 440}]})", "layers[0].duration: missing"},
        {R"({"layers": [{"wave": "sine", "duration": 1}]})", "layers[0].frequency: missing"},
        {R"({"layers": [{"wave": "sine", "frequency": 20000, "duration": 1}]})", "layers[0].frequency: expected a number from 1 to 11025"},
        {R"({"layers": [{"wave": "saw", "frequency": 9, "duration": 1, "envelope": {"sustain": 2}}]})", "layers[0].envelope.sustain"},
        {R"({"layers": [{"wave": "saw", "frequency": 9, "duration": 1, "pitch": 2}]})", "layers[0].pitch: unknown key"},
        {R"({"volume": 3, "layers": [{"wave": "noise", "duration": 1}]})", "volume: expected a number from 0 to 1"},
        {R"({"layers": [{"wave": "noise", "start": 50, "duration": 20}]})", "longer than 60 seconds"},
        {R"([1, 2])", "expected an object"},
    };
    for (const auto& c : cases) {
        try {
            engine::synthesizeClip(engine::Json::parse(c.json), "sounds/bad.json");
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const LoadError& e) {
            // rfind with position 0 can match only at the very beginning, so the message has to
            // open with the file name.
            EXPECT_EQ(std::string(e.what()).rfind("sounds/bad.json: ", 0), 0u) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

// A 1-second tone and a 0.1-second click in the content folder, and a menu with a source.
struct Audio : EngineFixture {
    // Both pointers are looked up again in SetUp, because each test gets a new engine.
    engine::AudioSystem* audio = nullptr;
    engine::RecordingAudioBackend* heard = nullptr;

    // The base SetUp goes first, since it makes the engine that the lookups below need. If the
    // recorder is missing, the fatal assertion keeps the test body from running.
    void SetUp() override {
        EngineFixture::SetUp();
        content.write("sounds/tone.json", R"({"layers": [{"wave": "sine", "frequency": 220, "duration": 1}]})");
        content.write("sounds/click.json", R"({"layers": [{"wave": "square", "frequency": 900, "duration": 0.1}]})");
        audio = &engine::AudioSystem::of(*engine);
        heard = audio->recorder();
        ASSERT_NE(heard, nullptr);
    }
    // The extra fields are raw JSON pasted in after the clip's value, so they must begin with a
    // comma. Returns null when the scene fails to load, which callers check before using the
    // source.
    AudioSource* menu(const std::string& fields = "") {
        scenes({{"Menu", R"({"objects": [{"name": "Menu", "components": [{"type": "AudioSource", "clip": "tone")" +
                             fields + "}]}]}"}});
        if (!engine->scenes().loadNow("Menu")) return nullptr;
        return find<AudioSource>("Menu");
    }
    // Runs whole frames of 1/60 s, so 0.25 becomes 15. Rounding keeps a product that lands just
    // under a whole number from losing a frame.
    void seconds(double s) { frames(static_cast<int>(std::lround(s * 60.0))); }
};

TEST_F(Audio, OneShotsAreRecordedOncePerCall) {
    AudioSource* s = menu();
    ASSERT_NE(s, nullptr);
    frames(3);
    s->playOneShotNamed("click");
    s->playOneShotNamed("click");
    s->play();
    frames(1);
    s->playOneShotNamed("click");
    s->playOneShotNamed("nothing such");  // logged, not played
    // Three clicks and one tone; the unknown name adds no entry. Entries keep call order, so p[2]
    // is the play() call, and p[3] carries frame 4 because one more frame ran before it.
    ASSERT_EQ(heard->plays().size(), 4u);
    EXPECT_EQ(heard->count("click"), 3u);
    EXPECT_EQ(heard->count("tone"), 1u);
    const auto& p = heard->plays();
    EXPECT_TRUE(p[0].oneShot);
    EXPECT_FALSE(p[2].oneShot);
    EXPECT_EQ(p[0].sourceName, "Menu");
    EXPECT_EQ(p[0].frame, 3);
    EXPECT_EQ(p[3].frame, 4);
    EXPECT_NEAR(p[3].time, 4.0 / 60.0, 1e-9);
    EXPECT_TRUE(engine->log().contains("AudioSource on 'Menu': no clip 'nothing such': neither sounds/nothing such.wav "
                                       "nor sounds/nothing such.json exists"));
    // One-shots lie over the source's clip and leave its playing flag alone.
    EXPECT_TRUE(s->isPlaying());
    // The 15 frames outlast the 0.1-second clicks but not the one-second tone, so the one voice
    // left is the tone.
    seconds(0.25);
    EXPECT_EQ(audio->voiceCount(), 1u);
}

TEST_F(Audio, TheGlobalPauseHoldsEveryVoiceAndResumesWhereItStopped) {
    AudioSource* s = menu();
    ASSERT_NE(s, nullptr);
    s->play();
    seconds(0.5);
    audio->setPaused(true);
    EXPECT_TRUE(heard->paused());
    EXPECT_FALSE(s->isPlaying());
    s->playOneShotNamed("click");  // recorded, and held with the rest
    // Two seconds is longer than either clip, so an unchanged position and two live voices show
    // that both were held.
    seconds(2);
    EXPECT_NEAR(s->time(), 0.5, 1e-6);
    EXPECT_EQ(audio->voiceCount(), 2u);
    audio->setPaused(false);
    EXPECT_TRUE(s->isPlaying());
    // The tone goes on from 0.5 to 0.8, while 0.3 s is more than the whole click needs.
    seconds(0.3);
    EXPECT_NEAR(s->time(), 0.8, 1e-6);
    EXPECT_EQ(audio->voiceCount(), 1u);  // the click has ended
    // Brings the tone to 1.05 s, past its end.
    seconds(0.25);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(heard->voicesSounding(), 0u);
}

TEST_F(Audio, VoicesFollowTheirSource) {
    AudioSource* s = menu(R"(, "pitch": 2, "playOnAwake": true)");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(heard->count("tone"), 1u);  // played on enable
    engine->time().setTimeScale(0.f);     // sounds go on while the game is paused
    // At pitch 2 the position moves two seconds per second, so 0.4 s reaches 0.8 even with the
    // time scale at 0.
    seconds(0.4);
    EXPECT_NEAR(s->time(), 0.8, 1e-6);
    seconds(0.2);
    EXPECT_FALSE(s->isPlaying());  // a one-second clip at twice the speed

    s->loop = true;
    s->pitch = 1.f;
    s->play();
    // Looping wraps the position at the clip's one second, so 2.5 s leaves it at 0.5.
    seconds(2.5);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5, 1e-6);

    s->pause();
    seconds(1);
    EXPECT_NEAR(s->time(), 0.5, 1e-6);
    // Resumed before the deactivation, because a source that is still paused would not show that
    // deactivating stops it.
    s->unPause();
    s->object().setActive(false);  // deactivation stops it
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(heard->voicesSounding(), 0u);
    s->play();  // refused while inactive
    // The plays counted are the one on enable and the looping one. Wrapping round, resuming and
    // the refused call add none.
    EXPECT_EQ(heard->count("tone"), 2u);
}

TEST_F(Audio, ClipFieldsLoadOrFailNamingTheField) {
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(find<AudioSource>("Menu")->clip->name, "tone");
    struct Case {
        const char* clip;
        const char* says;
    } cases[] = {
        {"\"missing\"", "no clip 'missing'"},
        {"\"../up\"", "is not a name inside content/sounds"},
        {"\"both\"", "is both sounds/both.wav and sounds/both.json"},
        {"\"broken\"", "sounds/broken.json: layers[0].wave"},
        {"7", "expected a clip name"},
    };
    // Neither file holds a usable sound, yet the error expected for this name is the clash between
    // the two, not a decoding failure.
    content.write("sounds/both.wav", "x");
    content.write("sounds/both.json", "{}");
    content.write("sounds/broken.json", R"({"layers": [{"frequency": 1}]})");
    for (const auto& c : cases) {
        // The clip value goes in as raw JSON, which is why the names in the table carry their own
        // quotes and 7 arrives as a number.
        scenes({{"Bad", std::string(R"({"objects": [{"name": "Speaker", "components": [{"type": "AudioSource", "clip": )") +
                            c.clip + "}]}]}"}});
        EXPECT_FALSE(engine->scenes().loadNow("Bad"));
        const std::string& err = engine->scenes().lastError();
        // The message must lead to the field through object and component, and also give the
        // cause; for the broken clip that is the synthesiser's own error with its file and key.
        EXPECT_NE(err.find("object 'Speaker': component 'AudioSource': field 'clip'"), std::string::npos) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
}

}  // namespace
