// Wheels on Bullet ray casts, rather than Bullet's raycast vehicle: that one
// reads brake as an impulse cap that it ignores while an engine force is set,
// has no wheel spin of its own (its rpm is only the ground speed), and casts
// rays that can land on triggers. Here each wheel is a ray for the ground, a
// spring and damper, and a spinning wheel with its own inertia that motor and
// brake torques act on; the tyre couples that spin and the body's motion at the
// contact, within a friction ellipse of forward and sideways grip times the load.
// The couplings are solved as impulses over a few passes before Bullet's step.

#include <algorithm>
#include <cmath>

#include "engine/Transform.h"
#include "engine/physics/WheelCollider.h"
#include "platform/physics/BulletInternal.h"

namespace platform::bullet {

namespace {

constexpr int kPasses = 4;
constexpr float kRollingResistance = 0.015f;  // of the load, as a force at the tyre
constexpr float kBearingFriction = 0.5f;      // N·m while airborne
constexpr float kMaxSpin = 600.f;             // rad/s

struct Contact {
    engine::WheelCollider* wheel;
    float radius, inertia, omega;
    bool grounded = false;
    btVector3 point, normal, forward;
    float load = 0.f;
    btRigidBody* ground = nullptr;  // a moving body under the wheel
    const btRigidBody* groundAny = nullptr;
    engine::Collider* collider = nullptr;
    float compression = 0.f;
    float brakeImpulse = 0.f, forwardImpulse = 0.f, sideImpulse = 0.f;
    float forwardSlip = 0.f, sideSlip = 0.f;
};

float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

btVector3 groundVelocity(const Contact& c) {
    if (!c.groundAny) return btVector3(0, 0, 0);
    return c.groundAny->getVelocityInLocalPoint(c.point - c.groundAny->getCenterOfMassPosition());
}

void push(btRigidBody& body, Contact& c, const btVector3& impulse) {
    body.applyImpulse(impulse, c.point - body.getCenterOfMassPosition());
    if (c.ground) c.ground->applyImpulse(-impulse, c.point - c.ground->getCenterOfMassPosition());
}

}  // namespace

void stepWheels(BodyRec& b, WheelWorld& world, const btVector3& gravity, float dt) {
    btRigidBody& body = *b.body;
    if (body.getInvMass() <= 0.f) return;
    const float bodyMass = 1.f / body.getInvMass();
    const float massShare = bodyMass / float(std::max<std::size_t>(b.wheels.size(), 1));
    const btVector3 fall = b.gravity ? gravity * dt : btVector3(0, 0, 0);

    std::vector<Contact> contacts;
    contacts.reserve(b.wheels.size());
    for (WheelRec* rec : b.wheels) {
        engine::WheelCollider& w = *rec->comp;
        const engine::Transform& t = w.transform();
        Contact c;
        c.wheel = &w;
        c.radius = std::max(std::fabs(finiteOr(w.radius, 0.5f)), 0.01f);
        c.inertia = std::max(0.5f * std::max(finiteOr(w.mass, 20.f), 0.1f) * c.radius * c.radius, 1e-3f);
        c.omega = w.state().angularVelocity + finiteOr(w.motorTorque, 0.f) / c.inertia * dt;
        const float travel = std::max(finiteOr(w.suspensionDistance, 0.f), 0.f);
        const engine::Quat q = t.rotation();
        const btVector3 up = toBt(q * engine::kUp);
        c.forward = toBt(q * (engine::angleAxis(finiteOr(w.steerAngle, 0.f), engine::kUp) * engine::kForward));
        const btVector3 top = toBt(t.position());
        const float length = travel + c.radius;

        WheelWorld::RayHit hit;
        if (world.wheelRay(top, top - up * length, &body, hit) && hit.normal.dot(up) > 0.f) {
            c.grounded = true;
            c.point = hit.point;
            c.normal = hit.normal;
            c.collider = hit.collider;
            c.compression = length - hit.fraction * length;
            c.groundAny = btRigidBody::upcast(hit.object);
            if (c.groundAny && !c.groundAny->isStaticOrKinematicObject())
                c.ground = const_cast<btRigidBody*>(c.groundAny);

            const btVector3 rel = c.point - body.getCenterOfMassPosition();
            const btVector3 v = body.getVelocityInLocalPoint(rel) - groundVelocity(c);
            const float compressionSpeed = -v.dot(up);
            float damping = std::max(finiteOr(w.damper, 0.f), 0.f) * compressionSpeed;
            // An explicit damper stronger than the mass it carries would overshoot and blow up.
            const float dampingCap = massShare * std::fabs(compressionSpeed) / dt;
            damping = std::clamp(damping, -dampingCap, dampingCap);
            c.load = std::max(std::max(finiteOr(w.spring, 0.f), 0.f) * c.compression + damping, 0.f);
            push(body, c, up * (c.load * dt));
        }
        contacts.push_back(c);
    }

    for (int pass = 0; pass < kPasses; ++pass) {
        for (Contact& c : contacts) {
            if (!c.grounded) continue;
            const engine::WheelCollider& w = *c.wheel;
            btVector3 f = c.forward - c.normal * c.forward.dot(c.normal);
            if (f.length2() < 1e-8f) continue;
            f.normalize();
            const btVector3 s = c.normal.cross(f);  // to the wheel's right
            const btVector3 rel = c.point - body.getCenterOfMassPosition();
            // Aim at the velocity the contact will have after gravity acts in this step,
            // so parked and braked cars hold on slopes.
            const btVector3 v = body.getVelocityInLocalPoint(rel) + fall - groundVelocity(c);

            // Brake (and rolling resistance): a capped torque that stops the spin.
            const float brakeCap =
                (std::max(finiteOr(w.brakeTorque, 0.f), 0.f) + kRollingResistance * c.load * c.radius) * dt;
            const float brake = std::clamp(c.brakeImpulse - c.omega * c.inertia, -brakeCap, brakeCap);
            c.omega += (brake - c.brakeImpulse) / c.inertia;
            c.brakeImpulse = brake;

            // Tyre: zero the slip between the tread and the ground, along and across.
            const float slip = v.dot(f) - c.omega * c.radius;
            const float side = v.dot(s);
            float kForward = body.computeImpulseDenominator(c.point, f) + c.radius * c.radius / c.inertia;
            float kSide = body.computeImpulseDenominator(c.point, s);
            if (c.ground) {
                kForward += c.ground->computeImpulseDenominator(c.point, f);
                kSide += c.ground->computeImpulseDenominator(c.point, s);
            }
            float along = c.forwardImpulse - slip / kForward;
            float across = c.sideImpulse - side / kSide;
            // Friction ellipse; with no grip one way, nothing passes that way.
            const float maxAlong = std::max(finiteOr(w.forwardGrip, 0.f), 0.f) * c.load * dt;
            const float maxAcross = std::max(finiteOr(w.sidewaysGrip, 0.f), 0.f) * c.load * dt;
            if (maxAlong <= 0.f) along = 0.f;
            if (maxAcross <= 0.f) across = 0.f;
            const float ea = maxAlong > 0.f ? along / maxAlong : 0.f;
            const float es = maxAcross > 0.f ? across / maxAcross : 0.f;
            if (const float e = ea * ea + es * es; e > 1.f) {
                const float k = 1.f / std::sqrt(e);
                along *= k;
                across *= k;
            }
            const float dAlong = along - c.forwardImpulse;
            const float dAcross = across - c.sideImpulse;
            c.forwardImpulse = along;
            c.sideImpulse = across;
            push(body, c, f * dAlong + s * dAcross);
            c.omega -= dAlong * c.radius / c.inertia;
            c.forwardSlip = slip;
            c.sideSlip = side;
        }
    }

    for (Contact& c : contacts) {
        engine::WheelCollider& w = *c.wheel;
        auto& st = w.state();
        if (!c.grounded) {
            // Spinning free: the brake and the bearings slow it.
            const float cap = (std::max(finiteOr(w.brakeTorque, 0.f), 0.f) + kBearingFriction) * dt / c.inertia;
            c.omega = std::fabs(c.omega) <= cap ? 0.f : c.omega - std::copysign(cap, c.omega);
        }
        st.angularVelocity = std::clamp(c.omega, -kMaxSpin, kMaxSpin);
        st.spinAngle = std::fmod(st.spinAngle + st.angularVelocity * dt * engine::kRadToDeg, 360.f);
        if (st.spinAngle < 0.f) st.spinAngle += 360.f;
        st.grounded = c.grounded;
        st.compression = c.grounded ? c.compression : 0.f;
        if (c.grounded) {
            st.hit.point = toGlm(c.point);
            st.hit.normal = toGlm(c.normal);
            st.hit.collider = c.collider;
            st.hit.force = c.load;
            st.hit.forwardSlip = c.forwardSlip;
            st.hit.sidewaysSlip = c.sideSlip;
        } else {
            st.hit = {};
        }
    }
}

}  // namespace platform::bullet
