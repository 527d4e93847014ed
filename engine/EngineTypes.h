#pragma once

namespace engine {
class TypeRegistry;
// The engine's own component and record types, available to every scene.
void registerEngineTypes(TypeRegistry& r);
}  // namespace engine
