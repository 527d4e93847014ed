/*
 * Checks the gameplay rules of road props: which tags score, what gets released, broken or
 * spawned, how props turn, and how the components load from scene files. Most tests call a
 * component's trigger or collision handler directly with a hand-built event, so they need no
 * physics system, and then run frames only where a start-up step or a timer matters. The fixtures
 * build on each other: Props supplies objects, templates and lookups, Scoring adds a wired-up
 * scorer, and PhysicalProps and DrivenScoring add the Bullet backend for the tests that need real
 * motion or contacts. Scoring rests on one shared idea: a prop that has scored is retagged
 * "Untagged", so later events from it find no rule.
 */
#include "../engine/TestSupport.h"

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameTypes.h"
#include "game/vehicle/Balloon.h"
#include "game/vehicle/CarteDestructible.h"
#include "game/vehicle/Destructible.h"
#include "game/vehicle/ExplosionForce.h"
#include "game/vehicle/GetPoints.h"
#include "game/vehicle/RotateObject.h"
#include "game/vehicle/Rotator.h"
#include "game/vehicle/Spawner.h"
#include "game/vehicle/envInstantiate.h"
#include "game/vehicle/items.h"
#include "platform/physics/BulletPhysics.h"

using namespace testing_support;
using engine::Object;
using engine::Rigidbody;
using engine::Vec3;

namespace {

// Compares each component with an absolute tolerance. Euler angles are not wrapped, so 359.9 and 0
// count as far apart.
void expectNear(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Base fixture. The component types are registered so that scene JSON can name them, and the two
// templates are written before a test asks for them with loadTemplate.
struct Props : EngineFixture {
    void SetUp() override {
        EngineFixture::SetUp();
        game::registerGameTypes(engine->types());
        // The 45 degree yaw lets a test tell the template's own rotation from that of the object
        // it replaces.
        content.write("templates/burst.json", R"({"name": "Burst", "rotation": [0, 45, 0]})");
        content.write("templates/broken.json", R"({"name": "Broken", "children": [{"name": "Shard"}]})");
    }
    Object& object(const std::string& name, const std::string& tag = "Untagged", const Vec3& at = Vec3(0.f)) {
        Object& o = engine->world().createObject(name);
        o.setTag(tag);
        o.transform().setPosition(at);
        return o;
    }
    // A prop that waits in the air until a rule lets it fall.
    Object& heldProp(const std::string& name, const std::string& tag) {
        // Kinematic means "held" throughout these tests: a rule lets the prop fall by clearing the
        // flag. The collider is there because the trigger handlers are passed a collider, not an
        // object.
        Object& o = object(name, tag);
        o.addComponent<Rigidbody>().isKinematic = true;
        o.addComponent<engine::BoxCollider>();
        return o;
    }
    // The object must have a rigid body of its own; the pointer is not checked.
    static bool held(Object& o) { return o.getComponent<Rigidbody>()->isKinematic; }
    // Builds the event as if the handler's owner had been struck by this object. The body is null
    // when the object has none, and the contact list stays empty, so a test that needs a contact
    // point has to add it.
    static engine::Collision hitBy(Object& o) {
        engine::Collision c;
        c.object = &o;
        c.rigidbody = o.getComponent<Rigidbody>();
        return c;
    }
    int count(const std::string& name) {
        int n = 0;
        // Inactive objects count as well. Objects already marked destroyed are left out, so the
        // result is right even before the next frame.
        engine->world().visit([&](Object& o) { n += o.name() == name && !o.destroyed(); });
        return n;
    }
    // Returns the first live match, or nullptr; tests assert the count before they use the result.
    Object* named(const std::string& name) {
        Object* found = nullptr;
        engine->world().visit([&](Object& o) {
            if (!found && o.name() == name && !o.destroyed()) found = &o;
        });
        return found;
    }
};

// The vehicle with its scorer and three hidden feedback objects.
struct Scoring : Props {
    Object* foot = nullptr;
    Object* tri = nullptr;
    Object* vlc = nullptr;
    game::GetPoints* points = nullptr;
    // The feedback objects start hidden so that a test can see which one a hit reveals. The
    // references are assigned before any frame runs, ahead of the scorer's start-up step.
    void SetUp() override {
        Props::SetUp();
        foot = &object("foot");
        tri = &object("tri");
        vlc = &object("vlc");
        for (Object* o : {foot, tri, vlc}) o->setActive(false);
        points = &object("car", "Player").addComponent<game::GetPoints>();
        points->foot = foot;
        points->tri = tri;
        points->vlc = vlc;
        points->prefab = engine->content().loadTemplate("burst");
    }
    // Calls the handler without physics. The prop needs a collider, since the pointer is
    // dereferenced unchecked.
    void enter(Object& prop) { points->onTriggerEnter(*prop.getComponent<engine::Collider>()); }
};

// The trigger rule gives 10 points, releases the ball and clears its tag. The collision that
// follows therefore matches no rule and the score stays at 10 instead of reaching 20.
TEST_F(Scoring, AFootballScoredByTheTriggerNoLongerScoresByCollision) {
    Object& ball = heldProp("ball", "football");
    enter(ball);
    EXPECT_FALSE(held(ball));
    EXPECT_TRUE(ball.compareTag("Untagged"));
    EXPECT_TRUE(foot->activeSelf());
    points->onCollisionEnter(hitBy(ball));
    EXPECT_EQ(points->score, 10);

    // Hit first by the vehicle, a football scores 10 through the collision rule.
    Object& other = heldProp("other", "football");
    points->onCollisionEnter(hitBy(other));
    EXPECT_EQ(points->score, 20);
    EXPECT_TRUE(held(other));  // the collision rule releases nothing
    EXPECT_EQ(game::GetPoints::instance.get(), points);
}

// The scorer gathers active "cards" objects once, in its first frame, and keeps them by reference
// rather than by tag. That is why a card pile retagged by a touch is still released later, while
// one activated afterwards is not.
TEST_F(Scoring, ACardReleasesEveryCardCollectedAtTheStart) {
    Object& a = heldProp("a", "cards");
    Object& b = heldProp("b", "cards");
    Object& bare = object("bare", "cards");  // no body: skipped, and said once
    Object& hidden = heldProp("hidden", "cards");
    hidden.setActive(false);  // not collected
    // Must come after the props are created and "hidden" is switched off, because this frame does
    // the collecting. The three collected are a, b and bare.
    frames(1);
    EXPECT_EQ(points->footballs.size(), 3u);

    enter(a);  // touched and retagged: still released by the card below
    EXPECT_EQ(points->score, 10);
    EXPECT_TRUE(a.compareTag("Untagged"));
    EXPECT_TRUE(held(a));

    Object& card = heldProp("card", "card");
    // Touching a "card" adds 10, for 20 in total, and releases the whole collected list. The
    // second touch finds the tag cleared.
    enter(card);
    enter(card);  // retagged: no second score
    EXPECT_EQ(points->score, 20);
    EXPECT_FALSE(held(a));
    EXPECT_FALSE(held(b));
    EXPECT_TRUE(held(card));  // the card itself stays where it is
    hidden.setActive(true);
    EXPECT_TRUE(held(hidden));
    const std::string line = "GetPoints: 'bare' has no rigid body; that step is skipped";
    EXPECT_EQ(engine->log().count(line), 1u);
    EXPECT_TRUE(bare.compareTag("cards"));
}

// Runs the collision rule over a table of tags. "cards" and "card" score only through the trigger
// rule, so here they must give nothing and keep their tags.
TEST_F(Scoring, EachCollisionTagShowsItsFeedbackAndScoresOnce) {
    struct Case {
        const char* tag;
        // A pointer to member, because the feedback objects belong to the fixture; null means that
        // no feedback is expected.
        Object* Scoring::*feedback;
        int points;
    };
    const Case cases[] = {{"football", &Scoring::foot, 10}, {"bottle", &Scoring::tri, 20},
                          {"vlc", &Scoring::vlc, 20},       {"box", &Scoring::tri, 20},
                          {"pipe", &Scoring::tri, 20},      {"cards", nullptr, 0},
                          {"card", nullptr, 0},             {"Untagged", nullptr, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        for (Object* o : {foot, tri, vlc}) o->setActive(false);
        points->score = 0;
        Object& prop = heldProp(c.tag, c.tag);
        points->onCollisionEnter(hitBy(prop));
        // The repeat shows that the tag was cleared by the first hit: a bottle ends at 20, not 40.
        points->onCollisionEnter(hitBy(prop));
        EXPECT_EQ(points->score, c.points);
        // The null test comes first so that a null member pointer is never applied. For "bottle"
        // this expects tri shown and the other two hidden; for a null entry, all three hidden.
        for (Object* o : {foot, tri, vlc}) EXPECT_EQ(o->activeSelf(), c.feedback && this->*c.feedback == o);
        EXPECT_EQ(prop.compareTag("Untagged"), c.points > 0 || std::string(c.tag) == "Untagged");
        EXPECT_TRUE(prop.activeSelf());
    }
}

// A target is deactivated rather than destroyed, so it can be hit again here. The cleared tag
// keeps the second hit from adding 20 more or leaving a second copy.
TEST_F(Scoring, ATargetHitLeavesOneBurstCopyAtItsPlace) {
    Object& target = object("target", "target", {3, 1, -2});
    points->onCollisionEnter(hitBy(target));
    points->onCollisionEnter(hitBy(target));
    EXPECT_EQ(points->score, 20);
    EXPECT_FALSE(target.activeSelf());
    EXPECT_TRUE(target.compareTag("Untagged"));
    EXPECT_TRUE(tri->activeSelf());
    ASSERT_EQ(count("Burst"), 1);
    Object* burst = named("Burst");
    expectNear(burst->transform().position(), {3, 1, -2});
    EXPECT_NEAR(burst->transform().eulerAngles().y, 45.f, 1e-3f);  // the template's own rotation
}

// Each hit starts its own one-second timer, and any timer that ends hides all three objects,
// whichever hit showed them. Later hits do not extend earlier timers.
TEST_F(Scoring, TheFirstFeedbackTimerHidesEveryFeedbackObject) {
    Object& bottle = object("bottle", "bottle");
    Object& can = object("can", "vlc");
    Object& box = object("box", "box");
    points->onCollisionEnter(hitBy(bottle));  // t = 0
    frames(30);
    points->onCollisionEnter(hitBy(can));  // t = 0.5
    points->onCollisionEnter(hitBy(box));
    // 58 frames in all, about 0.97 s, so the bottle's timer has not yet ended. The next four
    // frames bring the time to about 1.03 s.
    frames(28);
    EXPECT_TRUE(tri->activeSelf());
    EXPECT_TRUE(vlc->activeSelf());
    frames(4);  // past 1.0: the bottle's timer hides what the later hits showed
    EXPECT_FALSE(tri->activeSelf());
    EXPECT_FALSE(vlc->activeSelf());
    tri->setActive(true);  // shown by something else in between
    frames(30);            // past 1.5: the later timers hide it again
    EXPECT_FALSE(tri->activeSelf());
    EXPECT_EQ(points->score, 60);
}

// The search for a body starts at the entering object and then goes down to its children, and
// stops at the first one found. The ball is released itself and its child stays held; the holder
// has no body, so its child is released instead.
TEST_F(Props, ItemsReleasesFootballsAndTheFirstBodyUnderThem) {
    Object& ball = heldProp("ball", "football");
    Object& inner = engine->world().createObject("inner", &ball);
    inner.addComponent<Rigidbody>().isKinematic = true;
    Object& holder = object("holder", "football");
    holder.addComponent<engine::BoxCollider>();
    Object& core = engine->world().createObject("core", &holder);
    core.addComponent<Rigidbody>().isKinematic = true;
    Object& crate = heldProp("crate", "box");
    auto& gate = object("gate").addComponent<game::items>();

    for (Object* o : {&ball, &holder, &crate}) gate.onTriggerEnter(*o->getComponent<engine::Collider>());
    EXPECT_FALSE(held(ball));
    EXPECT_TRUE(inner.getComponent<Rigidbody>()->isKinematic);  // the ball's own body came first
    EXPECT_FALSE(core.getComponent<Rigidbody>()->isKinematic);
    EXPECT_TRUE(held(crate));
    EXPECT_TRUE(ball.compareTag("football"));  // the tag stays: it can still score

    Object& bare = object("bare", "football");
    gate.onTriggerEnter(bare.addComponent<engine::BoxCollider>());
    // Entering twice shows that the warning is given once per object, not once per event.
    gate.onTriggerEnter(*bare.getComponent<engine::Collider>());
    EXPECT_EQ(engine->log().count("items: 'bare' has no rigid body; that step is skipped"), 1u);
}

// The broken copy takes over the crate's position and rotation, and only a "Player" collision
// triggers it. The second hit comes before any frame runs, when the crate is already marked
// destroyed but can still be read.
TEST_F(Props, CrateBreaksOnThePlayerAndTheBrokenCopyGoesAfterTwoSeconds) {
    Object& crate = object("crate", "Untagged", {1, 0, 4});
    crate.transform().setEulerAngles({0, 30, 0});
    auto& breaker = crate.addComponent<game::CarteDestructible>();
    breaker.Crate = &crate;
    breaker.destroyedVersion = engine->content().loadTemplate("broken");
    Object& bystander = object("bystander");
    Object& car = object("car", "Player");

    breaker.onCollisionEnter(hitBy(bystander));
    EXPECT_EQ(count("Broken"), 0);
    breaker.onCollisionEnter(hitBy(car));
    breaker.onCollisionEnter(hitBy(car));  // the crate is gone: nothing more to break
    ASSERT_EQ(count("Broken"), 1);
    Object* broken = named("Broken");
    expectNear(broken->transform().position(), {1, 0, 4});
    EXPECT_NEAR(broken->transform().eulerAngles().y, 30.f, 1e-3f);
    EXPECT_TRUE(crate.destroyed());
    // About 1.92 s after the break, just short of the two-second removal; ten more frames reach
    // about 2.08 s.
    frames(115);
    EXPECT_EQ(count("Broken"), 1);
    frames(10);
    EXPECT_EQ(count("Broken"), 0);
}

TEST_F(Props, TappedDestructibleLeavesItsBrokenVersionForGood) {
    Object& vase = object("vase", "Untagged", {0, 2, 0});
    vase.addComponent<game::Destructible>().destroyedVersion = engine->content().loadTemplate("broken");
    frames(1);
    engine->world().tap(vase);
    EXPECT_TRUE(vase.destroyed());
    // Five seconds, well past the two after which the crate's broken copy would be gone.
    frames(300);
    ASSERT_EQ(count("Broken"), 1);
    expectNear(named("Broken")->transform().position(), {0, 2, 0});
}

TEST_F(Props, EnvironmentCopyIsMadeWhenTheComponentIsCreated) {
    // Changes the loaded template itself. The later loadTemplate call gives back the same one,
    // which is why the copy appears at x = 7.
    engine->content().loadTemplate("broken")->position = {7, 0, 0};
    Object& holder = object("holder");
    // The holder has to be inactive while the component is added. On an active object the copy
    // would be made during addComponent, before env is assigned; here it waits for
    // setActive(true), and no frame is needed.
    holder.setActive(false);
    holder.addComponent<game::envInstantiate>().env = engine->content().loadTemplate("broken");
    EXPECT_EQ(count("Broken"), 0);
    holder.setActive(true);
    ASSERT_EQ(count("Broken"), 1);
    expectNear(named("Broken")->transform().position(), {7, 0, 0});
}

// Sixty frames make one second, so each speed in degrees per second is also the total turn
// expected.
TEST_F(Props, TurningProps) {
    // Balloon: about its own (tilted) up axis.
    Object& balloon = object("balloon");
    balloon.transform().setEulerAngles({90, 0, 0});
    balloon.addComponent<game::Balloon>().speed = 60.f;
    // RotateObject: all three own axes together.
    Object& sign = object("sign");
    sign.addComponent<game::RotateObject>().axisSpeed = {0, 90, 0};
    frames(60);
    expectNear(balloon.transform().up(), {0, 0, 1}, 1e-4f);  // the spin leaves its axis alone
    // Tilt times spin is a turn about the balloon's own up axis. The opposite order would turn it
    // about the world's up axis and carry the tilted axis away from {0, 0, 1}.
    expectNear(balloon.transform().forward(),
               engine::fromEuler({90, 0, 0}) * engine::angleAxis(60.f, engine::kUp) * engine::kForward, 1e-3f);
    EXPECT_NEAR(sign.transform().eulerAngles().y, 90.f, 1e-2f);
}

// The yaw step is the curve's value times speed, applied once per frame whatever the frame's
// length, while pitch and roll are forced to zero. With a curve of 1 and a speed of 2, three
// frames give 6 degrees.
TEST_F(Props, RotatorTurnsByTheCurvePerFrameAndKeepsItLevel) {
    Object& flat = object("flat");
    flat.transform().setEulerAngles({20, 40, 10});
    flat.addComponent<game::Rotator>().curve.keys = {{0.f, 0.f}};  // always 0
    Object& spinner = object("spinner");
    auto& r = spinner.addComponent<game::Rotator>();
    r.curve.keys = {{0.f, 1.f}, {10.f, 1.f}};
    r.speed = 2.f;
    frames(1);
    expectNear(flat.transform().eulerAngles(), {0, 40, 0}, 1e-3f);  // levelled, yaw kept
    EXPECT_NEAR(spinner.transform().eulerAngles().y, 2.f, 1e-3f);
    frames(2, 0.1);  // longer frames turn it no farther per frame
    EXPECT_NEAR(spinner.transform().eulerAngles().y, 6.f, 1e-3f);
    // Elapsed time still follows the real frame lengths, 1/60 + 2 * 0.1 s, even though the turn
    // does not.
    EXPECT_NEAR(r.elapsed(), 1.f / 60.f + 0.2f, 1e-5f);
}

// Loads one scene with every reference filled in and one whose references are null. The second
// load must fail with an error naming the component and the field, and must leave the current
// scene in place.
TEST_F(Props, PropsLoadFromSceneFilesAndMissingReferencesNameTheField) {
    scenes({{"Course", R"({"objects": [
        {"id": "foot", "name": "foot", "active": false},
        {"id": "tri", "name": "tri", "active": false},
        {"id": "vlc", "name": "vlc", "active": false},
        {"name": "car", "tag": "Player", "components": [
            {"type": "GetPoints", "foot": "foot", "tri": "tri", "vlc": "vlc", "prefab": "burst"}]},
        {"name": "wheel", "components": [{"type": "Rotator", "curve": [[0, 1], [5, 0]], "speed": 3},
                                         {"type": "RotateObject", "axisSpeed": [0, 10, 0]},
                                         {"type": "Balloon", "speed": 5}]},
        {"name": "drop", "components": [{"type": "Spawner", "startPosition": [0, 5, 0], "underY": -10}]},
        {"name": "blast", "components": [{"type": "ExplosionForce", "explosionForce": 900, "explosionRadius": 4}]},
        {"name": "decor", "components": [{"type": "envInstantiate", "env": "burst"}]},
        {"id": "crate", "name": "crate", "components": [
            {"type": "CarteDestructible", "destroyedVersion": "broken", "Crate": "crate"}]}]})"},
             {"Broken", R"({"objects": [{"name": "car", "components": [
                 {"type": "GetPoints", "foot": null, "tri": null, "vlc": null, "prefab": "burst"}]}]})"}});
    ASSERT_TRUE(engine->scenes().loadNow("Course")) << engine->scenes().lastError();
    frames(1);
    // The single copy comes from "decor"; the scorer's prefab makes none until a target is hit.
    EXPECT_EQ(count("Burst"), 1);
    EXPECT_EQ(find<game::Spawner>("drop")->transform().position(), Vec3(0, 5, 0));

    EXPECT_FALSE(engine->scenes().loadNow("Broken"));
    const std::string error = engine->scenes().lastError();
    EXPECT_NE(error.find("GetPoints"), std::string::npos) << error;
    EXPECT_NE(error.find("'foot'"), std::string::npos) << error;
    EXPECT_NE(count("wheel"), 0);  // the running scene goes on
}

// Props on Bullet: the blast and the spawner's reset of a falling body.
struct PhysicalProps : Props {
    void SetUp() override {
        Props::SetUp();
        engine->addSystem(platform::makeBulletPhysics(*engine));
    }
    // One frame per physics step, so that n frames advance the simulation by a known amount.
    void steps(int n) { frames(n, engine::Time::kPhysicsStep); }
};

// Only a "Player" object is thrown, along the line from the contact point to the body, with a
// force that fades linearly to zero at the radius.
TEST_F(PhysicalProps, BlastThrowsThePlayerAwayFromTheFirstContact) {
    Object& car = object("car", "Player");
    Rigidbody& body = car.addComponent<Rigidbody>();
    body.useGravity = false;
    body.mass = 2.f;
    car.addComponent<engine::BoxCollider>();
    Object& walker = object("walker");
    Rigidbody& other = walker.addComponent<Rigidbody>();
    other.useGravity = false;
    auto& blast = object("mine").addComponent<game::ExplosionForce>();
    blast.explosionForce = 1000.f;
    blast.explosionRadius = 4.f;
    steps(1);

    engine::Collision bare = hitBy(car);
    blast.onCollisionEnter(bare);  // no contact point: ignored whole
    engine::Collision hit = bare;
    hit.contacts.push_back({});
    hit.contacts.back().point = {-2, 0, 0};
    // Were this contact used as well, the car would also gain speed along z, which the velocity
    // check below rules out.
    hit.contacts.push_back({});
    hit.contacts.back().point = {0, 0, -2};  // only the first contact counts
    engine::Collision miss = hitBy(walker);
    miss.contacts = hit.contacts;
    blast.onCollisionEnter(miss);
    blast.onCollisionEnter(hit);
    // The force takes effect in this step. Contact at distance 2 of radius 4 gives 500, and 500 *
    // 0.02 / 2 = 5 along x.
    steps(1);
    // Half strength at half the radius, over one 0.02 s step of a 2 kg body.
    expectNear(body.velocity(), {1000.f * 0.5f * 0.02f / 2.f, 0, 0}, 1e-2f);
    expectNear(other.velocity(), {0, 0, 0});

    engine::Collision ghost = hit;  // a Player collider with no body of its own
    ghost.rigidbody = nullptr;
    blast.onCollisionEnter(ghost);
    EXPECT_TRUE(engine->log().contains("ExplosionForce: 'car' has no rigid body; that step is skipped"));
}

// The reset is strict: a height equal to underY leaves the object alone, and -0.001 already brings
// it back. Only the position is restored.
TEST_F(Props, SpawnerResetsOnlyBelowItsHeight) {
    Object& drop = object("drop", "Untagged", {9, 9, 9});
    auto& spawn = drop.addComponent<game::Spawner>();
    spawn.startPosition = {1, 2, 3};
    spawn.underY = 0.f;
    frames(1);
    EXPECT_EQ(drop.transform().position(), Vec3(1, 2, 3));  // placed before its first frame
    struct Case {
        float y;
        bool reset;
    };
    for (const Case c : {Case{0.f, false}, Case{0.5f, false}, Case{-0.001f, true}, Case{-50.f, true}}) {
        SCOPED_TRACE(c.y);
        drop.transform().setPosition({4, c.y, 4});
        drop.transform().setEulerAngles({0, 30, 0});
        frames(1);
        EXPECT_EQ(drop.transform().position(), c.reset ? Vec3(1, 2, 3) : Vec3(4, c.y, 4));
        EXPECT_NEAR(drop.transform().eulerAngles().y, 30.f, 1e-3f);  // rotation left alone
    }
}

// Moving the object back must not stop its body. No start position is set, so the reset goes to
// the origin, which is also where the fall begins.
TEST_F(PhysicalProps, SpawnerKeepsTheVelocityOfAFallenBody) {
    Object& ball = object("ball");
    Rigidbody& body = ball.addComponent<Rigidbody>();
    ball.addComponent<engine::BoxCollider>();
    auto& spawn = ball.addComponent<game::Spawner>();
    spawn.underY = -1.f;
    float fallSpeed = 0.f;
    bool reset = false;
    // A falling body never rises by itself, so a step that ends higher than it began is the reset.
    // The speed is read before each step, which leaves the last value from just before it. The
    // limit of 200 steps keeps a missing reset from looping forever.
    for (int i = 0; i < 200 && !reset; ++i) {
        const float before = ball.transform().position().y;
        fallSpeed = body.velocity().y;
        steps(1);
        reset = ball.transform().position().y > before;
    }
    ASSERT_TRUE(reset);
    expectNear(ball.transform().position(), {0, 0, 0});
    // A fall of just over 1 m at ordinary gravity reaches about 4.4 m/s.
    EXPECT_LT(fallSpeed, -4.f);
    EXPECT_LT(body.velocity().y, fallSpeed + 0.01f);  // still falling at least as fast
    steps(1);
    // At 4 m/s or more, one 0.02 s step covers at least 0.08 m; a body restarted from rest would
    // move far less.
    EXPECT_LT(ball.transform().position().y, -0.05f);
}

// The vehicle drives through a football's trigger volume and into a target.
struct DrivenScoring : Scoring {
    // The backend is added after the base set-up because that is what creates the engine.
    void SetUp() override {
        Scoring::SetUp();
        engine->addSystem(platform::makeBulletPhysics(*engine));
    }
};

// Here the events come from the physics backend instead of direct calls: 10 for the football's
// trigger and 20 for the target's collision make the 30 expected.
TEST_F(DrivenScoring, TheVehicleScoresWhatItTouchesOnTheWay) {
    Object& car = points->object();
    Rigidbody& body = car.addComponent<Rigidbody>();
    body.useGravity = false;
    car.addComponent<engine::BoxCollider>();
    Object& ball = heldProp("ball", "football");
    ball.transform().setPosition({3, 0, 0});
    // As a trigger the ball does not block the car, which keeps its speed for the target behind
    // it.
    ball.getComponent<engine::BoxCollider>()->isTrigger = true;
    ball.getComponent<Rigidbody>()->useGravity = false;
    Object& target = object("target", "target", {6, 0, 0});
    target.addComponent<engine::BoxCollider>().size = {1, 4, 4};
    body.setVelocity({6, 0, 0});
    // At 6 m/s the target is reached in about a second; 120 steps allow 2.4 s, and the loop ends
    // early once both have scored.
    for (int i = 0; i < 120 && points->score < 30; ++i) frames(1, engine::Time::kPhysicsStep);
    EXPECT_EQ(points->score, 30);
    EXPECT_FALSE(held(ball));
    EXPECT_FALSE(target.activeSelf());
    EXPECT_EQ(count("Burst"), 1);
}

}  // namespace
