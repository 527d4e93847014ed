#pragma once

#include <string_view>

namespace engine {
class Component;
class Object;
class TypeRegistry;
}  // namespace engine

namespace game {
// Stunt props, their scoring, and the balloon register; the kart, the waypoint
// vehicle and mesh damage.
void registerPropTypes(engine::TypeRegistry& r);

// A prop rule that needs a rigid body `prop` lacks skips that step; the first time
// for each prop it says so in the log, naming the rule and the prop.
void reportMissingBody(engine::Component& rule, std::string_view ruleName, const engine::Object& prop);
}  // namespace game
