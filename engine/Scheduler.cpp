/*
 * Holds delayed calls, timed destructions and coroutine routines, and run() works through them in
 * that order. A routine is resumed until it suspends; armWait() then copies the wait from its
 * promise into the entry, and finish() frees the coroutine once it is done, failed or stopped.
 * Finished entries stay in routines_ until run() sweeps them, so callbacks can stop routines while
 * the list is being walked. Each owner's routineCount_ tells the world whether there is anything
 * to stop.
 */
#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

namespace {
// Clock values are sums of rounded frame times, so a due time can be missed by a hair; this slack
// keeps the entry in its intended frame.
constexpr double kTimeEpsilon = 1e-7;
}

Scheduler::~Scheduler() { clear(); }

void Scheduler::clear() {
    for (auto& e : routines_)
        if (e->handle && !e->running) {
            e->handle.destroy();
            e->handle = {};
        }
    routines_.clear();
    calls_.clear();
    kills_.clear();
}

void Scheduler::invoke(Component& c, const std::string& op, float seconds) {
    // The frame number holds the call back until a later frame even with zero delay: added in
    // frame 7, it runs in frame 8 at the earliest.
    calls_.push_back({Ref<Component>(&c), op, engine_.time().gameTime() + seconds,
                      engine_.time().frameCount(), seq_++});
}

void Scheduler::cancelInvoke(Component& c, const std::string& op) {
    std::erase_if(calls_, [&](const Call& k) {
        return k.target.get() == &c && (op.empty() || k.op == op);
    });
}

void Scheduler::destroyAfter(Object& o, float seconds) {
    // Only one of the two refs is set. No frame is stored, so a zero delay can fall due in the
    // frame that added it.
    kills_.push_back({Ref<Object>(&o), nullptr, engine_.time().gameTime() + seconds, seq_++});
}

void Scheduler::destroyAfter(Component& c, float seconds) {
    kills_.push_back({nullptr, Ref<Component>(&c), engine_.time().gameTime() + seconds, seq_++});
}

void Scheduler::start(Component& owner, Routine routine) {
    // The handle is ours from here on, so each path must destroy it or store it in an entry.
    Routine::Handle h = routine.release();
    if (!h) return;
    if (owner.destroyed() || !owner.object().activeInHierarchy()) {
        engine_.log().warn("cannot start a routine of " + owner.typeName() + " on inactive object '" +
                           owner.object().name() + "'");
        h.destroy();
        return;
    }
    auto e = std::make_unique<Entry>();
    e->handle = h;
    e->owner = &owner;
    Entry& ref = *e;
    routines_.push_back(std::move(e));
    // Counted before the first resume, because a routine that ends at once is counted down again
    // in finish().
    ++owner.routineCount_;
    resume(ref);  // runs up to its first wait now
}

// Can be called twice on one entry: the cleared handle keeps the coroutine from being destroyed,
// and the owner counted down, a second time.
void Scheduler::finish(Entry& e) {
    if (e.handle) {
        e.handle.destroy();
        e.handle = {};
        --e.owner->routineCount_;
    }
    e.cancelled = true;
}

void Scheduler::resume(Entry& e) {
    // While this is set, stopRoutines() only flags the entry, since a coroutine must not be
    // destroyed while it is executing.
    e.running = true;
    e.handle.resume();
    e.running = false;
    // The promise keeps the exception that ended the coroutine; it is rethrown here only to get at
    // its message.
    if (auto err = e.handle.promise().error) {
        try {
            std::rethrow_exception(err);
        } catch (const std::exception& ex) {
            engine_.log().warn("routine of " + e.owner->typeName() + " failed: " + ex.what());
        } catch (...) {
            engine_.log().warn("routine of " + e.owner->typeName() + " failed");
        }
        finish(e);
        return;
    }
    if (e.cancelled || e.handle.done()) {
        finish(e);
        return;
    }
    armWait(e);
}

void Scheduler::armWait(Entry& e) {
    auto& p = e.handle.promise();
    e.kind = p.waitKind;
    // run() skips entries with the current frame number, so a routine is resumed at most once per
    // pass and a Frame wait lasts until the next frame.
    e.frame = engine_.time().frameCount();
    switch (e.kind) {
        // At game time 2.0 a wait of 0.5 is due at 2.5.
        case WaitKind::ScaledSeconds: e.due = engine_.time().gameTime() + p.waitAmount; break;
        case WaitKind::RealSeconds: e.due = engine_.time().realTime() + p.waitAmount; break;
        default: e.due = 0.0; break;
    }
}

void Scheduler::stopRoutines(Component& owner) {
    for (auto& e : routines_) {
        if (e->owner != &owner || e->cancelled) continue;
        e->cancelled = true;
        if (!e->running) finish(*e);  // a running one is finished when it suspends
    }
}

std::size_t Scheduler::routineCount() const {
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(),
                                                  [](const auto& e) { return !e->cancelled; }));
}

void Scheduler::run() {
    const std::int64_t frame = engine_.time().frameCount();
    const double now = engine_.time().gameTime();
    const double real = engine_.time().realTime();

    // Delayed calls due now, in due order; ones scheduled during this pass wait.
    std::vector<Call> due;
    // Due calls leave calls_ before one is invoked, so operations may schedule or cancel freely. A
    // cancel made during the pass no longer reaches calls already taken out.
    std::erase_if(calls_, [&](Call& c) {
        if (c.frame >= frame || c.due > now + kTimeEpsilon) return false;
        due.push_back(std::move(c));
        return true;
    });
    // Equal due times fall back to the order of scheduling.
    std::sort(due.begin(), due.end(),
              [](const Call& a, const Call& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    for (const Call& c : due) {
        Component* target = c.target.get();
        if (!target) continue;  // destroyed: the call is dropped
        const OpInfo* op = target->type() ? target->type()->findOp(c.op) : nullptr;
        if (!op) {
            engine_.log().warn("delayed call: " + target->typeName() + " has no operation '" + c.op + "'");
            continue;
        }
        try {
            OpArg arg;
            // A delayed call carries no value, so the operation gets a default argument of the
            // kind it expects.
            arg.kind = op->arg;
            op->invoke(*target, arg);
        } catch (const std::exception& ex) {
            engine_.log().warn("delayed call " + target->typeName() + "." + c.op + " failed: " + ex.what());
        }
    }

    std::vector<Kill> dueKills;
    std::erase_if(kills_, [&](Kill& k) {
        if (k.due > now + kTimeEpsilon) return false;
        dueKills.push_back(std::move(k));
        return true;
    });
    for (const Kill& k : dueKills) {
        // Each ref is read just before use, as an earlier destruction may have taken this target
        // with it.
        if (Object* o = k.object.get()) engine_.world().destroy(o);
        if (Component* c = k.component.get()) engine_.world().destroy(c);
    }

    // Routines started during the loop land past n; start() has already run them to their first
    // wait.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = *routines_[i];
        if (e.cancelled || !e.handle || e.frame >= frame) continue;
        bool ready = false;
        switch (e.kind) {
            case WaitKind::ScaledSeconds: ready = now + kTimeEpsilon >= e.due; break;
            case WaitKind::RealSeconds: ready = real + kTimeEpsilon >= e.due; break;
            case WaitKind::Frame:
            case WaitKind::None: ready = true; break;
        }
        if (ready) resume(e);
    }
    std::erase_if(routines_, [](const auto& e) { return e->cancelled && !e->running && !e->handle; });
}

}  // namespace engine
