/*
 * Declares the function that enters the ads types into a type registry.
 */
#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {
void registerAdsTypes(engine::TypeRegistry& r);
}
