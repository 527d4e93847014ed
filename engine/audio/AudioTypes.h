#pragma once

namespace engine {
class TypeRegistry;
// Audio sources and listeners.
void registerAudioTypes(TypeRegistry& r);
}  // namespace engine
