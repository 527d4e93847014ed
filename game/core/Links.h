#pragma once
// The web pages the game opens. Scheme and host come from the "links"
// settings of each site; only paths and queries are fixed here.

namespace game::links {

// The maker's privacy page, opened from the consent panel.
inline constexpr const char* kPrivacySite = "privacy";
inline constexpr const char* kPrivacyPath = "/privacy-policy.php";

// The app store's developer page: the maker's other games, and the game's own page for rating.
inline constexpr const char* kStoreSite = "store";
inline constexpr const char* kStorePath = "/store/apps/developer";
inline constexpr const char* kStoreQueryKey = "id";
inline constexpr const char* kDeveloperId = "Quillmoor";
inline constexpr const char* kPackageId = "com.quillmoor.brakenridge";

}  // namespace game::links
