#pragma once
// A button: pressing it runs its click bindings in order. Each binding names a
// target object, a component type and an operation (with an optional argument);
// they are resolved when the scene loads, so a binding to an unknown operation
// fails the load and names the button.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Reflection.h"

namespace engine {

struct ButtonBinding {
    Ref<Component> target;
    std::string typeName;
    std::string op;
    OpArg arg;

    // True when this binding runs `typeName.op` (with `arg` when one is given).
    bool runs(const std::string& type, const std::string& operation, const std::string* argText) const;
    void run(Log& log) const;
};

template <>
struct Codec<ButtonBinding> {
    static constexpr bool kRecord = false;
    // {"target": "objectId", "type": "MainMenu", "op": "Play", "arg": ...}
    static void load(const Json& j, ButtonBinding& out, LoadContext& ctx);
    static FieldValue read(const ButtonBinding& b) { return FieldValue::ofText(b.typeName + "." + b.op); }
    static std::string name() { return "click binding"; }
};

class Button : public Component {
public:
    bool interactable = true;
    std::vector<ButtonBinding> onClick;

    // A click: runs every binding in order when the button is interactable and active.
    bool press();
};

}  // namespace engine
