// Contact events without a backend: touching pairs are written by hand, as the
// physics system would list them after a step.

#include <functional>

#include "TestSupport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ContactEvents.h"
#include "engine/physics/Rigidbody.h"

using namespace testing_support;
using engine::BoxCollider;
using engine::ColliderContact;
using engine::Collision;
using engine::ContactPoint;
using engine::Vec3;

namespace {

// Writes each enter event it receives to the shared journal as "label:kind other", then runs an
// optional handler. Tests use the handler to change the world in the middle of event delivery.
class Hits : public engine::Component {
public:
    std::string label;
    std::function<void(Hits&)> onHit;
    void onTriggerEnter(engine::Collider& other) override {
        // Journaled before the handler runs, so the line is there even if the handler destroys or
        // deactivates something.
        journal().push_back(label + ":trigger " + other.object().name());
        if (onHit) onHit(*this);
    }
    void onCollisionEnter(const Collision& c) override {
        journal().push_back(label + ":collision " + c.object->name());
        // Keeps a copy, so a test can look at the collision after the step is over. A later
        // collision overwrites it.
        last = c;
        if (onHit) onHit(*this);
    }
    Collision last;
};

// Owns the event tracker, which remembers across calls to step() what was touching. Each test has
// its own tracker and so starts with no contacts.
struct Events : EngineFixture {
    engine::ContactEvents events;

    Object& make(const std::string& name, Object* parent = nullptr) {
        Object& o = engine->world().createObject(name, parent);
        // The label equals the object's name, so "car:collision wall" reads as receiver, kind of
        // event, other object.
        o.addComponent<Hits>().label = name;
        return o;
    }
    BoxCollider& collider(Object& o) { return o.addComponent<BoxCollider>(); }
    // A body's collider as the backend would attach it.
    BoxCollider& partOf(Object& o, engine::Rigidbody& body) {
        auto& c = collider(o);
        // No backend runs here to link collider and body, so the link is made by hand. The
        // collider may sit on a child of the body's object.
        c.setAttachedRigidbody(&body);
        return c;
    }
    // Builds a pair with one contact point. The normal points out of b and into a, so swapping the
    // arguments without negating it would reverse its meaning.
    static ColliderContact touch(BoxCollider& a, BoxCollider& b, Vec3 normal = Vec3(0.f, 1.f, 0.f)) {
        ContactPoint p;
        p.normal = normal;
        return {&a, &b, {p}};
    }
    // Plays one physics step and returns just the lines it caused. The list must name every pair
    // still touching: a pair left out counts as separated and enters again when it returns.
    std::vector<std::string> step(const std::vector<ColliderContact>& touching) {
        // Throws away lines left from earlier, which would otherwise be mixed into this step's
        // result.
        take();
        events.process(engine->world(), touching);
        return take();
    }
};

TEST_F(Events, WithoutAPhysicsSystemScenesStillLoadAndSayItOnce) {
    scenes({{"S", R"({"objects": [
      {"name": "car", "components": [
        {"type": "Rigidbody", "mass": 900, "drag": 0.1, "isKinematic": true, "centerOfMass": [0, -0.5, 0]},
        {"type": "BoxCollider", "size": [2, 1, 4], "isTrigger": false},
        {"type": "WheelCollider", "radius": 0.4, "spring": 20000}]},
      {"name": "zone", "components": [{"type": "SphereCollider", "radius": 3, "isTrigger": true}]}]})"}});
    ASSERT_TRUE(engine->scenes().loadNow("S"));
    // Several frames run so that a warning repeated per frame would push the count below past 1.
    frames(5);
    EXPECT_EQ(engine->log().count("no physics system: bodies and colliders do nothing physical"), 1u);
    // The component data must load in full even though nothing simulates it.
    auto* rb = find<engine::Rigidbody>("car");
    ASSERT_NE(rb, nullptr);
    EXPECT_FLOAT_EQ(rb->mass, 900.f);
    EXPECT_TRUE(rb->isKinematic);
    EXPECT_FLOAT_EQ(rb->centerOfMass.y, -0.5f);
    EXPECT_EQ(find<BoxCollider>("car")->size, Vec3(2.f, 1.f, 4.f));
    EXPECT_TRUE(find<engine::Collider>("zone")->isTrigger);
}

TEST_F(Events, EntersArePerReceivingObjectAndOnlyOnNewContact) {
    Object& car = make("car");
    auto& rb = car.addComponent<engine::Rigidbody>();
    Object& front = make("front", &car);
    Object& rear = make("rear", &car);
    // Both boxes sit on children but belong to the car's body, so a contact concerns the child as
    // well as the car.
    auto& frontBox = partOf(front, rb);
    auto& rearBox = partOf(rear, rb);
    Object& wall = make("wall");
    auto& wallBox = collider(wall);

    // Two pairs give five lines: car hears of wall once although two of its boxes touch it, front
    // and rear hear once each, and wall hears of front and of rear.
    const auto j = step({touch(frontBox, wallBox), touch(rearBox, wallBox)});
    // The body's object hears once; each child hears; the wall hears each child object once.
    EXPECT_EQ(std::count(j.begin(), j.end(), "car:collision wall"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "front:collision wall"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "rear:collision wall"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "wall:collision front"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "wall:collision rear"), 1);
    EXPECT_EQ(j.size(), 5u);
    // The car's single event merges both pairs, one point from each.
    EXPECT_EQ(car.getComponent<Hits>()->last.contacts.size(), 2u);  // every point of both colliders

    EXPECT_TRUE(step({touch(frontBox, wallBox), touch(rearBox, wallBox)}).empty());
    // The front collider is replaced while touching: same objects, no new enter.
    engine->world().destroy(&frontBox);
    // The new box is a different collider in the same place, so contacts can't be told apart by
    // collider pointer alone.
    auto& newFront = partOf(front, rb);
    EXPECT_TRUE(step({touch(newFront, wallBox), touch(rearBox, wallBox)}).empty());
    // Apart for a step, then touching again: enters again.
    EXPECT_TRUE(step({touch(rearBox, wallBox)}).empty());
    // Rear never let go of the wall, so the car as a whole was still in contact and hears nothing
    // new. Just front and wall enter again.
    const auto again = step({touch(newFront, wallBox), touch(rearBox, wallBox)});
    EXPECT_EQ(again, (std::vector<std::string>{"front:collision wall", "wall:collision front"}));
}

TEST_F(Events, EachSideSeesTheOtherWithNormalsIntoItself) {
    Object& ball = make("ball");
    auto& rb = ball.addComponent<engine::Rigidbody>();
    // Stands in for the speed a backend would note before solving the contact. Relative velocity
    // is taken from this value.
    rb.state().velocityBeforeStep = Vec3(0.f, -4.f, 0.f);
    auto& ballBox = partOf(ball, rb);
    Object& floor = make("floor");
    auto& floorBox = collider(floor);
    step({touch(ballBox, floorBox, Vec3(0.f, 1.f, 0.f))});  // normal from the floor into the ball
    const Collision& seenByBall = ball.getComponent<Hits>()->last;
    const Collision& seenByFloor = floor.getComponent<Hits>()->last;
    EXPECT_EQ(seenByBall.collider, &floorBox);
    // The floor has a collider but no body, so the ball sees a null rigidbody and handlers must
    // allow for that.
    EXPECT_EQ(seenByBall.rigidbody, nullptr);
    EXPECT_EQ(seenByFloor.rigidbody, &rb);
    EXPECT_EQ(seenByBall.contacts[0].normal, Vec3(0.f, 1.f, 0.f));
    // The normal is flipped for the second collider of the pair, so each receiver sees it pointing
    // into itself.
    EXPECT_EQ(seenByFloor.contacts[0].normal, Vec3(0.f, -1.f, 0.f));
    // touch() fills in nothing but the normal, so thisCollider is set during processing, from the
    // receiver's side.
    EXPECT_EQ(seenByFloor.contacts[0].thisCollider, &floorBox);
    // Relative velocity is the other side's minus one's own: 0 - (-4) = 4 for the ball and -4 - 0
    // = -4 for the floor.
    EXPECT_EQ(seenByBall.relativeVelocity, Vec3(0.f, 4.f, 0.f));
    EXPECT_EQ(seenByFloor.relativeVelocity, Vec3(0.f, -4.f, 0.f));
}

TEST_F(Events, TriggersReachBothSidesWithTheOtherCollider) {
    Object& car = make("car");
    auto& carBox = collider(car);
    Object& gate = make("gate");
    auto& gateBox = collider(gate);
    gateBox.isTrigger = true;
    // One trigger collider makes the whole pair a trigger contact, and both objects get the
    // trigger event in place of a collision.
    EXPECT_EQ(step({touch(carBox, gateBox)}), (std::vector<std::string>{"car:trigger gate", "gate:trigger car"}));
    EXPECT_TRUE(step({touch(carBox, gateBox)}).empty());
}

TEST_F(Events, HandlersThatDestroyOrDeactivate) {
    Object& car = make("car");
    // A second receiver on the same object. getComponent<Hits>() returns the first one, labelled
    // "car", which hears before "car2".
    auto& second = car.addComponent<Hits>();
    second.label = "car2";
    auto& carBox = collider(car);
    Object& coin = make("coin");
    auto& coinBox = collider(coin);
    coinBox.isTrigger = true;
    Object& gate = make("gate");
    auto& gateBox = collider(gate);
    gateBox.isTrigger = true;

    // The first handler destroys the coin: the car's other component still hears of it,
    // and the coin, gone, hears nothing.
    car.getComponent<Hits>()->onHit = [&](Hits& self) {
        engine->world().destroy(&coin);
        self.onHit = nullptr;
    };
    auto j = step({touch(carBox, coinBox)});
    // car2 still reads the coin's name after the coin was destroyed, so the object has to stay
    // readable until delivery is done.
    EXPECT_EQ(j, (std::vector<std::string>{"car:trigger coin", "car2:trigger coin"}));

    // A receiver that deactivates itself gets nothing more in that step.
    car.getComponent<Hits>()->onHit = [&](Hits&) { car.setActive(false); };
    Object& other = make("other");
    auto& otherBox = collider(other);
    // Both contacts are new in this step. The car gets one line in total, from the gate, while
    // gate and other each hear of the car.
    j = step({touch(carBox, gateBox), touch(carBox, otherBox)});
    EXPECT_EQ(std::count(j.begin(), j.end(), "car:trigger gate"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "car2:trigger gate"), 0);
    EXPECT_EQ(std::count(j.begin(), j.end(), "car:collision other"), 0);
    EXPECT_EQ(std::count(j.begin(), j.end(), "gate:trigger car"), 1);   // the other side still hears
    EXPECT_EQ(std::count(j.begin(), j.end(), "other:collision car"), 1);
}

}  // namespace
