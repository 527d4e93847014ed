#pragma once

namespace engine {
class TypeRegistry;
// Canvases, rect transforms, labels, images, buttons, toggles, scroll views, event triggers.
void registerUiTypes(TypeRegistry& r);
}  // namespace engine
