#pragma once
// Bindings from widgets to operations. Each names a target object, a component
// type and an operation (with an optional argument); they are resolved when the
// scene loads, so a binding to an unknown operation fails the load and the
// message names the widget's object.

#include <string>

#include "engine/Component.h"
#include "engine/Reflection.h"

namespace engine {

class Log;

struct ButtonBinding {
    Ref<Component> target;
    std::string typeName;
    std::string op;
    OpArg arg;
    // Value bindings only: the operation takes the widget's new value instead of `arg`.
    bool passesValue = false;

    // True when this binding runs `typeName.op` (with `arg` when one is given).
    bool runs(const std::string& type, const std::string& operation, const std::string* argText) const;
    void run(Log& log) const;
    // A value-changed call: the value goes to operations that take it.
    void run(Log& log, bool value) const;
};

// A toggle's value-changed binding: like a click binding, except that an
// operation taking a flag and given no "arg" receives the toggle's new value.
struct ValueBinding : ButtonBinding {};

template <>
struct Codec<ButtonBinding> {
    static constexpr bool kRecord = false;
    // {"target": "objectId", "type": "MainMenu", "op": "Play", "arg": ...}
    static void load(const Json& j, ButtonBinding& out, LoadContext& ctx);
    static FieldValue read(const ButtonBinding& b) { return FieldValue::ofText(b.typeName + "." + b.op); }
    static std::string name() { return "click binding"; }
};

template <>
struct Codec<ValueBinding> {
    static constexpr bool kRecord = false;
    static void load(const Json& j, ValueBinding& out, LoadContext& ctx);
    static FieldValue read(const ValueBinding& b) { return FieldValue::ofText(b.typeName + "." + b.op); }
    static std::string name() { return "value binding"; }
};

}  // namespace engine
