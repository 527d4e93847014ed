#pragma once
// The preference keys: everything the game remembers, and every hand-over
// between scenes, goes through these. Case matters ("RateUs" and "Rateus" differ).

namespace game::keys {

// Lasting progress.
inline constexpr const char* kConsentAnswered = "GDPRPenal";  // 1 = consent panel answered
inline constexpr const char* kConsentAccepted = "AdmobGdpr";  // 1 accepted, 0 rejected
inline constexpr const char* kShowRateDialog = "ShowRateDialog";
inline constexpr const char* kAlreadyRated = "AlreadyRated";
inline constexpr const char* kTotalEarning = "TotalEarning";  // the coin balance
inline constexpr const char* kUnlockedLevel = "UnlockedLevel";
inline constexpr const char* kRateUs = "RateUs";
inline constexpr const char* kRateUsShown = "Rateus";

// Hand-over between scenes.
inline constexpr const char* kVehicle = "Vehicle";        // chosen vehicle, 1..6
inline constexpr const char* kModeSelect = "modeSelect";  // 1 level mode, 2 free drive
inline constexpr const char* kLevel = "Level";            // chosen level, 1..10
inline constexpr const char* kEarning = "Earning";
inline constexpr const char* kTime = "Time";
inline constexpr const char* kGameOver = "GameOver";  // outcome text, see outcome below

// Counters of single screens.
inline constexpr const char* kInfo = "info";
inline constexpr const char* kNextTarget = "NextTarget";
inline constexpr const char* kRemainingTime = "RemaningTime";

// Written, read by nothing.
inline constexpr const char* kTexture = "texture";
inline constexpr const char* kUnlockLevelAdd = "unlockleveladd";
inline constexpr const char* kControl = "Control";
inline constexpr const char* kFirstLevelSetUp = "1";
inline constexpr const char* kRewardType = "RewardType";
inline constexpr const char* kCoinReward = "CoinReward";  // the "RewardType" that pays coins for a video

}  // namespace game::keys

namespace game::outcome {
inline constexpr const char* kLevelComplete = "LevelComplete";
inline constexpr const char* kCrash = "Crash";
inline constexpr const char* kTimeUp = "TimeUp";
inline constexpr const char* kLevelSkipped = "LevelSkipped";
}  // namespace game::outcome
