#pragma once
// The level-play fixture: the test course of tests/content/play on the Bullet
// backend, with the car moved into trigger volumes by setting its position.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameTypes.h"
#include "game/play/HudCameraScript.h"
#include "game/play/LookAtCheckPoint.h"
#include "game/play/checkp.h"
#include "game/vehicle/VehicleController.h"
#include "platform/physics/BulletPhysics.h"

namespace play_support {

using engine::Object;
using engine::Vec3;
using game::HudCameraScript;

inline constexpr double kFrame = 1.0 / 60.0;

struct Course : ::testing::Test {
    std::unique_ptr<engine::Engine> engine;

    void SetUp() override { makeEngine(std::string(BRK_TEST_DATA_DIR) + "/content/play"); }
    void makeEngine(const std::string& contentDir) {
        engine.reset();
        engine::EngineConfig cfg;
        cfg.contentDir = contentDir;
        engine = std::make_unique<engine::Engine>(cfg);
        engine->log().silence();
        engine->addSystem(platform::makeBulletPhysics(*engine));
        game::registerGameTypes(engine->types());
        engine->content().loadBuildList();
    }
    engine::PrefStore& prefs() { return engine->prefs(); }

    // Loads the play scene for a visit with these stored choices.
    void play(int level = 1, int vehicle = 1, int mode = 1) {
        prefs().setInt("modeSelect", mode);
        prefs().setInt("Vehicle", vehicle);
        prefs().setInt("Level", level);
        ASSERT_TRUE(engine->scenes().loadNow("GamePlay")) << engine->scenes().lastError();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(kFrame);
    }
    void seconds(double s) { frames(static_cast<int>(std::lround(s / kFrame))); }

    std::string scene() const { return engine->scenes().current(); }
    HudCameraScript& hud() { return *HudCameraScript::instance; }
    // Any live object of that name, active or not; nullptr once destroyed.
    Object* named(const std::string& name) {
        Object* found = nullptr;
        engine->world().visit([&](Object& o) {
            if (!found && o.name() == name) found = &o;
        });
        return found;
    }
    bool active(const std::string& name) {
        Object* o = named(name);
        return o && o->activeInHierarchy();
    }
    Object& car() { return hud().target->object(); }
    game::checkp& handler() { return *car().getComponent<game::checkp>(); }
    game::LookAtCheckPoint& route() { return *car().getComponent<game::LookAtCheckPoint>(); }
    game::VehicleController& driver() { return *car().getComponent<game::VehicleController>(); }

    // Puts the car into the named volume at its own height and runs until at
    // least one physics step has seen it there.
    void enter(const std::string& volume) {
        Object* v = named(volume);
        ASSERT_TRUE(v) << volume;
        const Vec3 at = v->transform().position();
        car().transform().setPosition(Vec3(at.x, car().transform().position().y, at.z));
        frames(2);
    }
    // Back onto open ground, away from every volume.
    void leave() {
        car().transform().setPosition(Vec3(-20.f, car().transform().position().y, -30.f));
        frames(2);
    }

    std::size_t played(const std::string& clip) {
        return engine::AudioSystem::of(*engine).recorder()->count(clip);
    }
    bool logged(const std::string& line) { return engine->log().contains(line); }
    // The first log line that contains `part`, or empty.
    std::string logLine(const std::string& part) {
        for (const std::string& l : engine->log().recent())
            if (l.find(part) != std::string::npos) return l;
        return {};
    }
};

}  // namespace play_support
