#pragma once
// Vehicle and level numbers as stored (1-based) and as array positions (0-based).

#include <cstddef>
#include <optional>
#include <string>

namespace game {

inline constexpr int kVehicleCount = 6;
inline constexpr int kLevelCount = 10;

// Position of vehicle or level number n in an array of `size` entries, if it has one.
inline std::optional<std::size_t> indexOf(int number, std::size_t size) {
    if (number < 1 || static_cast<std::size_t>(number) > size) return std::nullopt;
    return static_cast<std::size_t>(number - 1);
}
inline int numberOf(std::size_t index) { return static_cast<int>(index) + 1; }

// The ownership key of vehicle n: "Vehicle1" ... "Vehicle6".
inline std::string vehicleOwnedKey(int number) { return "Vehicle" + std::to_string(number); }

}  // namespace game
