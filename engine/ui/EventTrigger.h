#pragma once
// An event trigger: a list of entries, each a pointer event kind with handlers,
// bindings set in the scene and functions that code appends at run time (a
// camera that listens for drags on a screen-wide panel). It takes every pointer
// event that reaches it, whether or not an entry listens for that kind.

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Binding.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

struct EventTriggerEntry {
    PointerEventKind kind = PointerEventKind::PointerClick;
    std::vector<ButtonBinding> bindings;
    std::function<void(const PointerEventData&)> handler;
    // A handler added for a component stops being called once that component is gone.
    Ref<Component> owner;
    bool hasOwner = false;
};

template <>
struct Codec<EventTriggerEntry> {
    static constexpr bool kRecord = false;
    // {"event": "Drag", "bindings": [{"target": ..., "type": ..., "op": ...}]}
    static void load(const Json& j, EventTriggerEntry& out, LoadContext& ctx);
    static FieldValue read(const EventTriggerEntry& e);
    static std::string name() { return "event trigger entry"; }
};

class EventTrigger : public Component, public PointerHandler {
public:
    std::vector<EventTriggerEntry> entries;

    // Appends an entry; with an owner, the handler is skipped once the owner is destroyed.
    void addEntry(PointerEventKind kind, std::function<void(const PointerEventData&)> handler,
                  Component* owner = nullptr);

    bool handlesPointer(PointerEventKind) const override { return true; }
    void onPointer(const PointerEventData& event) override;
};

}  // namespace engine
