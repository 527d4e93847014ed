// Sound through OpenAL Soft. The ctest entries run this program three times:
// on the null output (AudioNull), on the wave-file output (AudioWave, with
// BRK_WAVE_FILE naming the file its alsoft.conf writes) and with a driver that
// does not exist (AudioNoDevice).

#include <AL/al.h>

#include <fstream>
#include <thread>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavFile.h"
#include "engine/render/Camera.h"
#include "platform/audio/OpenAlAudio.h"
#include "tests/engine/TestSupport.h"

using namespace testing_support;
using platform::audio::OpenAlAudio;

namespace {

struct Sound : EngineFixture {
    OpenAlAudio* al = nullptr;
    engine::AudioSystem* audio = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        content.write("sounds/tone.json", R"({"sampleRate": 22050, "layers": [
            {"wave": "sine", "frequency": 440, "duration": 0.25, "volume": 0.8}]})");
        content.write("sounds/loop.json", R"({"sampleRate": 22050, "duration": 1, "layers": [
            {"wave": "sine", "frequency": 110, "duration": 1, "volume": 0.5}]})");
        auto backend = std::make_unique<OpenAlAudio>(*engine, 0.5f);
        al = backend.get();
        audio = &engine->addSystem(std::make_unique<engine::AudioSystem>(*engine, std::move(backend)));
        engine->addSystem(std::make_unique<platform::audio::ListenerOnCamera>(*engine, *al));
        scenes({{"S", R"({"objects": [
            {"name": "Eye", "tag": "MainCamera", "position": [1, 2, 3], "components": [{"type": "Camera"}]},
            {"name": "Engine", "position": [10, 0, 5], "components": [{"type": "AudioSource", "clip": "loop", "loop": true}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                {"name": "Button", "components": [{"type": "AudioSource", "clip": "loop", "loop": true}]}]}]})"}});
        ASSERT_TRUE(engine->scenes().loadNow("S"));
    }
    engine::AudioSource& source(const char* name) { return *find<engine::AudioSource>(name); }
    engine::AudioClipRef clip(const char* name) { return engine::ClipLibrary::of(engine->content().root()).load(name); }
};

using AudioNull = Sound;

TEST_F(AudioNull, VoicesFollowTheirSourcesTheGlobalPauseAndTheWindowsFocus) {
    ASSERT_TRUE(al->hasDevice());
    auto& hum = source("Engine");
    hum.play();
    const std::uint64_t id = 1;
    EXPECT_EQ(al->sourceState(id), AL_PLAYING);
    hum.pause();
    EXPECT_EQ(al->sourceState(id), AL_PAUSED);
    hum.unPause();
    EXPECT_EQ(al->sourceState(id), AL_PLAYING);

    audio->setPaused(true);
    EXPECT_EQ(al->sourceState(id), AL_PAUSED);
    al->setFocused(false);
    audio->setPaused(false);
    EXPECT_EQ(al->sourceState(id), AL_PAUSED);  // still away from the window
    al->setFocused(true);
    EXPECT_EQ(al->sourceState(id), AL_PLAYING);

    hum.pitch = 0.f;  // holds the sound where it is, as the engine's clock does
    frames(1);
    EXPECT_EQ(al->sourceState(id), AL_PAUSED);
    hum.pitch = 1.5f;
    frames(1);
    EXPECT_EQ(al->sourceState(id), AL_PLAYING);

    // A one-shot lays over the loop and goes when the engine says it ended.
    hum.playOneShot(clip("tone"));
    EXPECT_EQ(al->voicesPlaying(), 2u);
    frames(30);
    EXPECT_EQ(al->voicesPlaying(), 1u);
    hum.stop();
    EXPECT_EQ(al->voicesPlaying(), 0u);
    EXPECT_EQ(al->sourceState(id), 0);
    EXPECT_EQ(al->buffers(), 2u);  // each clip once
}

TEST_F(AudioNull, WorldLoopsPlayAroundTheListenerAndTheRestPlaysFlat) {
    source("Engine").play();
    source("Engine").playOneShot(clip("tone"));
    source("Button").play();
    EXPECT_TRUE(al->spatial(1));
    EXPECT_FALSE(al->spatial(2));  // a one-shot
    EXPECT_FALSE(al->spatial(3));  // a sound of a widget
    float p[3];
    alGetSourcefv(1, AL_POSITION, p);                                                // the first source made
    EXPECT_EQ(std::vector<float>(p, p + 3), (std::vector<float>{10.f, 0.f, -5.f}));  // OpenAL's z runs backwards

    // The listener sits on the main camera, or on an audio listener when one is active.
    frames(1);
    alGetListenerfv(AL_POSITION, p);
    EXPECT_EQ(std::vector<float>(p, p + 3), (std::vector<float>{1.f, 2.f, -3.f}));
    engine::Object& ears = engine->world().createObject("Ears");
    ears.transform().setLocalPosition({4, 5, 6});
    ears.addComponent<engine::AudioListener>();
    frames(1);
    alGetListenerfv(AL_POSITION, p);
    EXPECT_EQ(std::vector<float>(p, p + 3), (std::vector<float>{4.f, 5.f, -6.f}));
    float gain = 0.f;
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.5f);  // the master volume
}

TEST_F(AudioNull, WhenEverySourceIsBusyTheOldestOneShotMakesRoom) {
    source("Engine").play();
    for (int i = 0; i < OpenAlAudio::kMaxSources + 6; ++i) source("Engine").playOneShot(clip("tone"));
    EXPECT_EQ(al->voicesPlaying(), std::size_t(OpenAlAudio::kMaxSources));
    EXPECT_EQ(al->sourceState(1), AL_PLAYING);  // the loop keeps its source
    EXPECT_EQ(al->sourceState(2), 0);           // the first one-shots gave theirs up
    EXPECT_EQ(al->sourceState(OpenAlAudio::kMaxSources + 7), AL_PLAYING);
}

using AudioWave = Sound;

TEST_F(AudioWave, WhatPlaysReachesTheOutput) {
    const char* file = std::getenv("BRK_WAVE_FILE");
    ASSERT_TRUE(file && al->hasDevice());
    source("Engine").playOneShot(clip("tone"));
    // The wave output mixes in real time.
    for (int i = 0; i < 30; ++i) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    engine.reset();  // closing the device finishes the file
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const engine::AudioClip out = engine::decodeWav(bytes, file);
    float peak = 0.f;
    for (float s : out.samples) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(out.length(), 0.3);
    EXPECT_GT(peak, 0.1f);  // 0.8 of the tone at half the master volume, before OpenAL's own mixing
}

using AudioNoDevice = Sound;

TEST_F(AudioNoDevice, TheGamePlaysSilentlyAndSaysSoOnce) {
    EXPECT_FALSE(al->hasDevice());
    EXPECT_EQ(engine->log().count("sound: cannot open the sound device; playing silently"), 1u);
    auto& hum = source("Engine");
    hum.play();
    hum.playOneShot(clip("tone"));
    hum.pause();
    audio->setPaused(true);
    al->setFocused(false);
    frames(3);
    hum.stop();
    EXPECT_EQ(al->voicesPlaying(), 0u);
    EXPECT_EQ(engine->log().totalLines(), 1u);
}

}  // namespace
