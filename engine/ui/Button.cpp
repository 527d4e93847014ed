#include "engine/ui/Button.h"

#include "engine/Engine.h"

namespace engine {

bool Button::press() {
    if (!interactable || !isActiveAndEnabled()) return false;
    // Copy: an operation may change or destroy this button.
    const auto bindings = onClick;
    Log& l = log();
    for (const auto& b : bindings) b.run(l);
    return true;
}

}  // namespace engine
