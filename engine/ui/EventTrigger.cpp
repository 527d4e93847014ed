/*
 * Loads trigger entries from scene data, appends entries made in code, and runs those whose kind
 * equals the event's. Both sorts share one list and are dispatched alike, bindings first and then
 * the handler. While they run, the list and the trigger itself may change under the loop.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/Engine.h"

namespace engine {

void Codec<EventTriggerEntry>::load(const Json& j, EventTriggerEntry& out, LoadContext& ctx) {
    if (!j.is_object()) throw LoadError("an event trigger entry is {\"event\": KIND, \"bindings\": [...]}");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "event" && it.key() != "bindings")
            throw LoadError("event trigger entry: unknown key '" + it.key() + "'");
    if (!j.contains("event")) throw LoadError("event trigger entry: \"event\" names the pointer event kind");
    // Filled apart and moved into out at the end, so a load that throws leaves out as it was.
    EventTriggerEntry e;
    try {
        Codec<PointerEventKind>::load(j["event"], e.kind, ctx);
    } catch (const LoadError& err) {
        throw LoadError(std::string("event trigger entry: \"event\": ") + err.what());
    }
    if (j.contains("bindings")) {
        try {
            Codec<std::vector<ButtonBinding>>::load(j["bindings"], e.bindings, ctx);
        } catch (const LoadError& err) {
            throw LoadError(std::string("event trigger entry: \"bindings\": ") + err.what());
        }
    }
    out = std::move(e);
}

FieldValue Codec<EventTriggerEntry>::read(const EventTriggerEntry& e) {
    return FieldValue::ofInt(static_cast<int>(e.kind));
}

void EventTrigger::addEntry(PointerEventKind kind, std::function<void(const PointerEventData&)> handler,
                            Component* owner) {
    EventTriggerEntry e;
    e.kind = kind;
    e.handler = std::move(handler);
    e.owner = owner;
    // An empty Ref could mean no owner was given or the owner is gone; this flag tells onPointer
    // which.
    e.hasOwner = owner != nullptr;
    entries.push_back(std::move(e));
}

void EventTrigger::onPointer(const PointerEventData& event) {
    if (!isActiveAndEnabled()) return;
    Log& l = log();
    Ref<Component> self(this);
    // Handlers may append entries or destroy this trigger: index loop, copies, re-checks.
    const std::size_t n = entries.size();
    // The count is taken beforehand, so entries appended by a handler wait for the next event.
    // self is tested before entries.size() because the list goes with the trigger.
    for (std::size_t i = 0; i < n && self && i < entries.size(); ++i) {
        if (entries[i].kind != event.kind) continue;
        const EventTriggerEntry entry = entries[i];
        for (const auto& b : entry.bindings) b.run(l);
        // Tested after the bindings have run, so one that destroys the owner also stops this
        // handler.
        if (entry.handler && (!entry.hasOwner || entry.owner)) entry.handler(event);
    }
}

}  // namespace engine
