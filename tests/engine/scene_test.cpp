/*
 * Checks how scenes replace one another, how load errors are reported and how templates are copied
 * into a world. Scene and template files are written as JSON text, loaded, and then judged by the
 * objects found and by the Recorder journal. loadNow() acts at once, while load() only leaves a
 * request that a later frame carries out, so those tests must run frames before they look at the
 * result. A failed load must leave the running scene in place.
 */
#include "TestSupport.h"

using namespace testing_support;
using engine::LoadMode;
using engine::Object;

namespace {

struct Scenes : EngineFixture {};

constexpr const char* kFirst = R"({"objects": [
  {"name": "keeper", "components": [{"type": "Recorder", "label": "K"}]},
  {"name": "local", "components": [{"type": "Recorder", "label": "L"}]}
]})";
constexpr const char* kSecond = R"({"objects": [{"name": "new", "components": [{"type": "Recorder", "label": "N"}]}]})";

TEST_F(Scenes, LoadsReplaceEverythingButSurvivors) {
    for (LoadMode mode : {LoadMode::Sync, LoadMode::Async}) {
        SCOPED_TRACE(mode == LoadMode::Sync ? "sync" : "async");
        // A new engine for each mode, because the kept "keeper" would otherwise live on into the
        // second pass.
        makeEngine();
        scenes({{"First", kFirst}, {"Second", kSecond}});
        ASSERT_TRUE(engine->scenes().loadNow("First"));
        find("keeper")->object().keepAcrossLoads();
        frames(1);
        take();
        engine->scenes().load("Second", mode);
        EXPECT_EQ(engine->scenes().current(), "First");  // nothing happens mid-frame
        // This frame completes a synchronous request. An asynchronous one needs one more, so the
        // old scene must still be current after it.
        frames(1);
        if (mode == LoadMode::Async) {
            EXPECT_EQ(engine->scenes().current(), "First");  // activated on the next frame
            frames(1);
        }
        EXPECT_EQ(engine->scenes().current(), "Second");
        const auto j = take();
        // The journal shows what really happened to the objects: "L" was destroyed with its scene,
        // and "K" was not merely recreated under the same name.
        EXPECT_NE(std::find(j.begin(), j.end(), "L:destroy"), j.end());
        EXPECT_EQ(std::find(j.begin(), j.end(), "K:destroy"), j.end());
        EXPECT_NE(std::find(j.begin(), j.end(), "N:awake"), j.end());
        EXPECT_NE(find("keeper"), nullptr);
        EXPECT_EQ(find("local"), nullptr);
        EXPECT_NE(find("new"), nullptr);
    }
}

TEST_F(Scenes, LoadByBuildIndexAndTimeScalePersists) {
    scenes({{"First", kFirst}, {"Second", kSecond}});
    ASSERT_TRUE(engine->scenes().loadNow("First"));
    // With time standing still the requested load must still go through, and the new scene must
    // not reset the scale.
    engine->time().setTimeScale(0.f);
    // Build indices follow the order of the scene list from 0, so 1 is "Second".
    engine->scenes().load(1);
    frames(1);
    EXPECT_EQ(engine->scenes().current(), "Second");
    EXPECT_EQ(engine->scenes().currentIndex(), 1);
    EXPECT_FLOAT_EQ(engine->time().timeScale(), 0.f);
    // The list has only the indices 0 and 1. A bad index is logged inside the call, so no frame is
    // needed here.
    engine->scenes().load(7);
    EXPECT_TRUE(engine->log().contains("no scene with build index 7"));
}

TEST_F(Scenes, LoadErrorsNameFileObjectAndFieldAndKeepTheScene) {
    struct Case {
        const char* scene;
        // Every fragment must occur in the error, in any order. The case with broken JSON has its
        // stray comma on the second line, hence the ":2:" after the file name.
        std::vector<std::string> mentions;
    } cases[] = {
        {R"({"objects": [{"name": "Car", "components": [{"type": "Nope"}]}]})",
         {"scenes/Bad.json", "object 'Car'", "component 'Nope'", "unknown component type"}},
        {R"({"objects": [{"name": "Car", "components": [{"type": "Recorder", "colour": 1}]}]})",
         {"scenes/Bad.json", "object 'Car'", "component 'Recorder'", "unknown field 'colour'"}},
        {R"({"objects": [{"name": "Car", "id": "car", "components": [{"type": "Recorder", "other": "ghost"}]}]})",
         {"object 'Car' (id 'car')", "field 'other'", "'ghost'"}},
        {R"({"objects": [{"name": "Car", "components": [{"type": "Recorder", "pings": "many"}]}]})",
         {"object 'Car'", "field 'pings'", "expected a whole number"}},
        {R"({"objects": [{"name": "Car", "components": [{"type": "Recorder", "pings": 1.5}]}]})",
         {"field 'pings'", "whole number"}},
        {R"({"objects": [{"name": "Car", "layer": 40}]})", {"object 'Car'", "\"layer\""}},
        {R"({"objects": [{"name": "Car", "colour": "red"}]})", {"object 'Car'", "unknown key 'colour'"}},
        {R"({"objects": [{"name": "Car", "template": "missing"}]})", {"object 'Car'", "templates/missing.json"}},
        {"{\"objects\": [\n  {\"name\": \"Car\",]\n}", {"scenes/Bad.json:2:"}},
        {R"({"things": []})", {"scenes/Bad.json", "\"objects\""}},
    };
    for (const auto& c : cases) {
        // Starting afresh keeps an error left by the previous case from satisfying this one.
        makeEngine();
        scenes({{"Good", kSecond}, {"Bad", c.scene}});
        ASSERT_TRUE(engine->scenes().loadNow("Good"));
        frames(1);
        engine->scenes().load("Bad");
        // load() only makes the request; the file is read and refused during this frame, so
        // lastError() is looked at afterwards.
        frames(1);
        const std::string& err = engine->scenes().lastError();
        for (const auto& m : c.mentions) EXPECT_NE(err.find(m), std::string::npos) << "'" << m << "' not in: " << err;
        EXPECT_EQ(engine->scenes().current(), "Good");
        EXPECT_NE(find("new"), nullptr);  // the running scene is untouched
        // The error goes to the log with the same wording that lastError() returns.
        EXPECT_TRUE(engine->log().contains(err));
    }
}

TEST_F(Scenes, ReferencesResolveAcrossTheFileAndIntoTemplateInstances) {
    // Ids in a template count only within one copy, so "inner" can be used again in each instance
    // without clashing.
    content.write("templates/pair.json", R"({"id": "root", "name": "Pair",
        "components": [{"type": "Recorder", "other": "inner"}],
        "children": [{"id": "inner", "name": "Inner", "components": [{"type": "Recorder", "label": "in"}]}]})");
    // Overrides are keyed by the id inside the template, here "inner", and change only that copy.
    // From outside, the same object is reached by putting the instance's id in front, as in
    // "p2/inner".
    scenes({{"S", R"({"objects": [
        {"id": "p1", "template": "pair", "name": "P1", "position": [1, 2, 3],
         "overrides": {"inner": {"name": "Inner1", "components": [{"type": "Recorder", "label": "changed"}]}}},
        {"id": "p2", "template": "pair", "name": "P2"},
        {"name": "Pointer", "components": [{"type": "Recorder", "other": "p2/inner"}]}
    ]})"}});
    ASSERT_TRUE(engine->scenes().loadNow("S"));
    // The name in the scene entry replaces the template's "Pair", which is why the copies are
    // found as P1 and P2.
    Recorder* p1 = find("P1");
    Recorder* p2 = find("P2");
    ASSERT_TRUE(p1 && p2);
    EXPECT_EQ(p1->other.get(), p1->object().child(0));  // each copy points at its own insides
    EXPECT_EQ(p2->other.get(), p2->object().child(0));
    EXPECT_EQ(find("Inner1")->label, "changed");
    EXPECT_EQ(find("Pointer")->other.get(), p2->object().child(0));
    EXPECT_EQ(p1->transform().position(), engine::Vec3(1, 2, 3));
}

TEST_F(Scenes, TemplateCopiesTakeTheTemplatesCurrentPose) {
    content.write("templates/burst.json", R"({"name": "Burst", "position": [0, 1, 0],
        "components": [{"type": "Recorder", "other": "spark"}],
        "children": [{"id": "spark", "name": "Spark"}]})");
    scenes({{"S", R"({"objects": []})"}});
    ASSERT_TRUE(engine->scenes().loadNow("S"));
    auto t = engine->content().loadTemplate("burst");
    EXPECT_EQ(engine->content().loadTemplate("burst"), t);  // parsed once, shared
    Object* a = engine->instantiate(t);
    // Later copies start from the changed pose, while `a`, which was made earlier, must stay at
    // (0, 1, 0).
    t->position = {5, 0, 5};  // moving the template in memory
    Object* b = engine->instantiate(t);
    // A pose passed to the call wins over the one the template holds at that moment.
    Object* c = engine->instantiate(t, {9, 9, 9}, engine::fromEuler({0, 90, 0}));
    EXPECT_EQ(a->transform().position(), engine::Vec3(0, 1, 0));
    EXPECT_EQ(b->transform().position(), engine::Vec3(5, 0, 5));
    EXPECT_EQ(c->transform().position(), engine::Vec3(9, 9, 9));
    // The reference "spark" was resolved anew for this copy, so it points at b's own child and not
    // at the one under `a`.
    EXPECT_EQ(b->getComponent<Recorder>()->other.get(), b->child(0));
    EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(Scenes, ATemplateThatHoldsItselfIsRefused) {
    // Expanding this would never end, since each copy asks for another; the load has to notice the
    // cycle and fail.
    content.write("templates/loop.json", R"({"name": "Loop", "children": [{"template": "loop"}]})");
    scenes({{"S", R"({"objects": [{"template": "loop"}]})"}});
    EXPECT_FALSE(engine->scenes().loadNow("S"));
    EXPECT_NE(engine->scenes().lastError().find("contains itself"), std::string::npos)
        << engine->scenes().lastError();
}

}  // namespace
