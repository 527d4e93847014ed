#pragma once

namespace engine {
class TypeRegistry;
// Web links.
void registerOsTypes(TypeRegistry& r);
}  // namespace engine
