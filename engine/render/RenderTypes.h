#pragma once

namespace engine {
class TypeRegistry;
// Cameras, lights, mesh filters and renderers, sprite renderers.
void registerRenderTypes(TypeRegistry& r);
}  // namespace engine
