/*
 * Serves typed preference reads from an in-memory map and passes only real changes on to the
 * backend's persist(). The getters fall back to the default through std::get_if, which gives null
 * when the variant holds another type.
 */
#include "engine/Prefs.h"

namespace engine {

std::int32_t PrefStore::getInt(const std::string& key, std::int32_t def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : def;
}

float PrefStore::getFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string PrefStore::getString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

std::optional<PrefValue> PrefStore::find(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void PrefStore::set(const std::string& key, PrefValue value) {
    auto it = values_.find(key);
    // Variant equality compares the held type too, so replacing integer 1 with float 1 still
    // counts as a change.
    if (it != values_.end() && it->second == value) return;  // nothing new to persist
    values_[key] = value;
    persist(key, value);
}

}  // namespace engine
