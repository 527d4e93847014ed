/*
 * Gives the front-end tests a whole run of the game to drive and short helpers to read what it
 * did. launch builds the engine, start loads a scene, frames and seconds move time on, and the
 * small readers look at objects, labels, preferences, sounds and log lines. The engine owns the
 * store and the ad systems, and the fixture only keeps plain pointers to them, which launch
 * renews. Objects and components fetched before a launch must not be used after it, since the old
 * engine is gone.
 */
#pragma once
// The engine over the front end's fixture content (tests/content/frontend), with
// the headless screen, recorded audio and links, and ad SDK stand-ins that note
// the consent they are given. A relaunch keeps the preference store, as a phone does.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/os/OsServices.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/frontend/GDPRScript.h"
#include "game/frontend/Levelselection.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/ScrollRectSnap.h"
#include "game/frontend/VehicleSelection.h"
#include "platform/ads/LocalAds.h"

namespace frontend_testing {

// Notes each explicit save, and what the consent flag held at that moment.
class SavingPrefs : public engine::MemoryPrefStore {
public:
    int saves = 0;
    // Stays -1 until the first save, so a test can tell "never saved" from "saved while the flag
    // was 0".
    int answeredAtSave = -1;
    void save() override {
        ++saves;
        answeredAtSave = getInt("GDPRPenal");
    }
};

// Keeps the consent values in the order they arrive, then hands each one to the local ads so that
// they behave as usual.
class RecordingPrimary : public platform::ads::LocalPrimaryAds {
public:
    using LocalPrimaryAds::LocalPrimaryAds;
    std::vector<bool> consents;
    void setConsent(bool personalised) override {
        consents.push_back(personalised);
        LocalPrimaryAds::setConsent(personalised);
    }
};

class RecordingSecondary : public platform::ads::LocalSecondaryAds {
public:
    using LocalSecondaryAds::LocalSecondaryAds;
    std::vector<engine::ads::MetaData> metaData;
    // Notes the data first and then passes it on, so recording does not change how the local ads
    // react.
    void setMetaData(const engine::ads::MetaData& m) override {
        metaData.push_back(m);
        LocalSecondaryAds::setMetaData(m);
    }
};

struct Frontend : ::testing::Test {
    std::unique_ptr<engine::Engine> engine;
    SavingPrefs* store = nullptr;
    RecordingPrimary* primary = nullptr;
    RecordingSecondary* secondary = nullptr;

    void SetUp() override { launch(); }

    // A new run of the game over the same preference store.
    void launch(bool withAds = true) {
        // The new store is filled while the old engine is still alive, because the values are read
        // through that engine. On the first launch there is none and the store starts empty.
        auto prefs = std::make_unique<SavingPrefs>();
        if (engine) {
            for (const auto& [key, value] : engine->prefs().all()) {
                // A value holds one of three types, and each needs its own setter so that it keeps
                // its type in the new store.
                if (auto* i = std::get_if<std::int32_t>(&value)) prefs->setInt(key, *i);
                if (auto* f = std::get_if<float>(&value)) prefs->setFloat(key, *f);
                if (auto* s = std::get_if<std::string>(&value)) prefs->setString(key, *s);
            }
        }
        store = prefs.get();
        // Cleared so that a launch without ads leaves null here rather than pointers into the
        // engine destroyed below.
        primary = nullptr;
        secondary = nullptr;
        engine.reset();
        engine::EngineConfig cfg;
        cfg.contentDir = std::filesystem::path(BRK_TEST_DATA_DIR) / "content" / "frontend";
        engine = std::make_unique<engine::Engine>(cfg, std::move(prefs));
        engine->log().silence();
        engine->addSystem(std::make_unique<engine::Screen>(1280, 720));
        engine->addSystem(std::make_unique<engine::AudioSystem>(*engine));
        engine->addSystem(std::make_unique<engine::RecordingOs>(*engine));
        if (withAds) {
            // Both ad systems share this one service.
            auto net = std::make_shared<platform::ads::LocalAdService>(*engine, platform::ads::LocalAdSettings{});
            primary = &engine->addSystem(std::make_unique<RecordingPrimary>(net));
            secondary = &engine->addSystem(std::make_unique<RecordingSecondary>(net));
        }
        game::registerGameTypes(engine->types());
        engine->content().loadBuildList();
    }

    void start(const std::string& scene) {
        ASSERT_TRUE(engine->scenes().loadNow(scene)) << engine->scenes().lastError();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(1.0 / 60.0);
    }
    // Rounds to the nearest frame, so that a product just under a whole number does not lose one:
    // 1.9 s is 114 frames.
    void seconds(double s) { frames(static_cast<int>(std::lround(s * 60.0))); }

    // Returns the first object of that name in visiting order, or null. Inactive objects are
    // visited too, which lets active report a hidden panel as hidden.
    engine::Object* object(const std::string& name) const {
        engine::Object* found = nullptr;
        engine->world().visit([&](engine::Object& o) {
            if (!found && o.name() == name) found = &o;
        });
        return found;
    }
    bool active(const std::string& name) const {
        engine::Object* o = object(name);
        // A name that does not exist fails the test, so a misspelt name cannot pass as an object
        // that is merely hidden.
        EXPECT_NE(o, nullptr) << name;
        return o && o->activeInHierarchy();
    }
    template <class T>
    T& component() const {
        // The true lets the search reach inactive holders, such as the garage before Play has
        // opened it.
        T* c = engine->world().findComponent<T>(true);
        EXPECT_NE(c, nullptr);
        return *c;
    }
    std::string label(const std::string& name) const {
        engine::Object* o = object(name);
        auto* t = o ? o->getComponent<engine::Text>() : nullptr;
        // A missing object or text gives this marker instead of a crash, and the failed comparison
        // then shows it.
        return t ? t->text : std::string("<no label>");
    }

    int pref(const std::string& key) const { return engine->prefs().getInt(key); }
    // Tells a key that was never written from one that holds 0, which pref alone cannot do.
    bool stored(const std::string& key) const { return engine->prefs().hasKey(key); }
    void setPref(const std::string& key, int value) { engine->prefs().setInt(key, value); }
    // Counts from the last launch on, because each launch builds a new audio system.
    std::size_t played(const std::string& clip) const {
        return engine::AudioSystem::of(*engine).recorder()->count(clip);
    }
    engine::RecordingOs& os() const { return dynamic_cast<engine::RecordingOs&>(engine::OsServices::of(*engine)); }
    bool logged(const std::string& line) const { return engine->log().contains(line); }
    const std::string& scene() const { return engine->scenes().current(); }
};

}  // namespace frontend_testing
