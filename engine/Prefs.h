#pragma once
// The preference store: integer, float and text values by case-sensitive key.
// A key holds one type; reading it as another type, or reading a missing key,
// gives the caller's default. A write is visible at once and is made durable by
// the backend without waiting for save(); save() is an explicit full flush.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace engine {

using PrefValue = std::variant<std::int32_t, float, std::string>;

enum class PrefKind { Int = 0, Float = 1, Text = 2 };

inline PrefKind prefKind(const PrefValue& v) { return static_cast<PrefKind>(v.index()); }

class PrefStore {
public:
    virtual ~PrefStore() = default;

    std::int32_t getInt(const std::string& key, std::int32_t def = 0) const;
    float getFloat(const std::string& key, float def = 0.f) const;
    std::string getString(const std::string& key, const std::string& def = {}) const;
    bool hasKey(const std::string& key) const { return values_.count(key) > 0; }
    std::optional<PrefValue> find(const std::string& key) const;

    void setInt(const std::string& key, std::int32_t value) { set(key, value); }
    void setFloat(const std::string& key, float value) { set(key, value); }
    void setString(const std::string& key, const std::string& value) { set(key, value); }

    // Forces everything written so far onto persistent storage.
    virtual void save() {}

    const std::map<std::string, PrefValue>& all() const { return values_; }

protected:
    // Backends persist one changed value; called after the in-memory value changed.
    virtual void persist(const std::string& key, const PrefValue& value) {}
    // Backends fill the cache when they open.
    void loadValue(const std::string& key, PrefValue value) { values_[key] = std::move(value); }
    void clearValues() { values_.clear(); }

private:
    void set(const std::string& key, PrefValue value);
    std::map<std::string, PrefValue> values_;
};

// In-memory store: tests, and the fallback when no file can be written.
class MemoryPrefStore : public PrefStore {};

}  // namespace engine
