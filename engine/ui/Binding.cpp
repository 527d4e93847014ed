/*
 * Loads UI bindings from JSON and runs the component operations they name. Loading checks the
 * type, operation, argument and target in turn, so a stored binding has a component that existed
 * then. Running looks the target and operation up again, because the target may have been
 * destroyed since, and reports a failing operation to the log.
 */
#include "engine/ui/Binding.h"

#include "engine/Engine.h"

namespace engine {

namespace {

void loadBinding(const Json& j, ButtonBinding& out, LoadContext& ctx, const std::string& what, bool valueBinding) {
    if (!j.is_object()) throw LoadError("a " + what + " is {\"target\", \"type\", \"op\", \"arg\"}");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "target" && it.key() != "type" && it.key() != "op" && it.key() != "arg")
            throw LoadError(what + ": unknown key '" + it.key() + "'");
    if (!j.contains("type") || !j["type"].is_string()) throw LoadError(what + ": \"type\" names a component type");
    if (!j.contains("op") || !j["op"].is_string()) throw LoadError(what + ": \"op\" names an operation");
    // Filled as a local and moved to out at the end, so a throw part way leaves out untouched.
    ButtonBinding b;
    b.typeName = j["type"].get<std::string>();
    b.op = j["op"].get<std::string>();
    const TypeInfo* type = ctx.types().find(b.typeName);
    if (!type) throw LoadError(what + ": unknown component type '" + b.typeName + "'");
    const OpInfo* op = type->findOp(b.op);
    if (!op) throw LoadError(what + ": " + b.typeName + " has no operation '" + b.op + "'");
    // Without "arg", a bool operation takes the control's value at run time; with one, the binding
    // keeps that fixed argument whatever the value.
    if (valueBinding && op->arg == ArgKind::Bool && !j.contains("arg")) {
        b.passesValue = true;
        b.arg.kind = ArgKind::Bool;
    } else {
        const Json arg = j.contains("arg") ? j["arg"] : Json();
        auto parsed = OpArg::fromJson(arg, op->arg);
        if (!parsed)
            throw LoadError(what + ": " + b.typeName + "." + b.op + " takes " + argKindName(op->arg) + ", got " +
                            arg.dump());
        b.arg = *parsed;
    }
    if (!j.contains("target")) throw LoadError(what + ": \"target\" names the object with the component");
    Object* o = detail::loadObjectRef(j["target"], ctx);
    if (!o) throw LoadError(what + ": no target object");
    Component* c = o->getComponent(b.typeName);
    if (!c) throw LoadError(what + ": object '" + o->name() + "' has no " + b.typeName + " component");
    b.target = c;
    out = std::move(b);
}

}  // namespace

bool ButtonBinding::runs(const std::string& type, const std::string& operation, const std::string* argText) const {
    if (op != operation) return false;
    Component* c = target.get();
    const TypeInfo* want = c ? c->engine().types().find(type) : nullptr;
    // A base type matches too, but only while the target is alive; after that the stored type name
    // must be equal.
    if (typeName != type && !(c && c->type() && want && c->type()->isA(*want))) return false;
    // A null argText matches any argument.
    return !argText || arg.describe() == *argText;
}

void ButtonBinding::run(Log& log) const {
    Component* c = target.get();
    if (!c) return;  // its target was destroyed
    const OpInfo* info = c->type() ? c->type()->findOp(op) : nullptr;
    if (!info) return;
    try {
        info->invoke(*c, arg);
    } catch (const std::exception& e) {
        log.warn(typeName + "." + op + " failed: " + e.what());
    }
}

void ButtonBinding::run(Log& log, bool value) const {
    if (!passesValue) return run(log);
    // Works on a copy, since the method is const and the stored argument must not change between
    // runs.
    ButtonBinding withValue = *this;
    withValue.arg.boolean = value;
    withValue.passesValue = false;
    withValue.run(log);
}

void Codec<ButtonBinding>::load(const Json& j, ButtonBinding& out, LoadContext& ctx) {
    loadBinding(j, out, ctx, "click binding", false);
}

void Codec<ValueBinding>::load(const Json& j, ValueBinding& out, LoadContext& ctx) {
    loadBinding(j, out, ctx, "value binding", true);
}

}  // namespace engine
