#pragma once
// The app store's developer page, for the maker's other games and for rating.
// Scheme and host come from the "store" site of the content settings.

namespace game::store {
inline constexpr const char* kSite = "store";
inline constexpr const char* kDeveloperPath = "/store/apps/developer";
inline constexpr const char* kIdKey = "id";
inline constexpr const char* kDeveloperId = "Quillmoor";
inline constexpr const char* kAppId = "com.quillmoor.brakenridge";
}  // namespace game::store
