#pragma once
// Scene names as the build list spells them, and the start-up scene loaded by number.

namespace game::scenes {
inline constexpr const char* kMainMenu = "Main Menu";
inline constexpr const char* kGamePlay = "GamePlay";
inline constexpr const char* kFreeMode = "FreeMode";
inline constexpr const char* kGameOver = "Game Over";
inline constexpr int kAfterConsentIndex = 1;  // the scene shown after the consent panel
}  // namespace game::scenes
