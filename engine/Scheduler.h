#pragma once
// Delayed calls (a component's own operation by name after N scaled seconds),
// delayed destruction, and the timed routines. Due entries run once per frame,
// after the frame's updates; entries added while that pass runs wait for the next.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/Routine.h"

namespace engine {

class Engine;
class Component;
class Object;

class Scheduler {
public:
    explicit Scheduler(Engine& engine) : engine_(engine) {}
    ~Scheduler();

    void invoke(Component& c, const std::string& op, float seconds);
    void cancelInvoke(Component& c, const std::string& op);  // empty op: all of c's calls
    void destroyAfter(Object& o, float seconds);
    void destroyAfter(Component& c, float seconds);

    void start(Component& owner, Routine routine);
    void stopRoutines(Component& owner);
    std::size_t routineCount() const;
    std::size_t pendingCalls() const { return calls_.size(); }

    // Runs due calls, destructions and routine resumptions.
    void run();
    // Drops everything (engine shutdown).
    void clear();

private:
    struct Call {
        Ref<Component> target;
        std::string op;
        double due;
        std::int64_t frame;
        std::uint64_t seq;
    };
    struct Kill {
        Ref<Object> object;
        Ref<Component> component;
        double due;
        std::uint64_t seq;
    };
    struct Entry {
        Routine::Handle handle;
        Component* owner;
        double due = 0.0;
        WaitKind kind = WaitKind::None;
        std::int64_t frame = 0;  // frame in which it last suspended
        bool running = false;
        bool cancelled = false;
    };
    void resume(Entry& e);
    void armWait(Entry& e);
    void finish(Entry& e);

    Engine& engine_;
    std::vector<Call> calls_;
    std::vector<Kill> kills_;
    std::vector<std::unique_ptr<Entry>> routines_;  // stable while resumed routines start others
    std::uint64_t seq_ = 0;
    bool inRun_ = false;
};

}  // namespace engine
