/*
 * Gives the object tags one shared spelling each, so that handlers compare against a constant and
 * not a literal. The texts have to equal the tags set on the objects, odd spellings included.
 */
#pragma once
// Object tags the handlers compare.

namespace game::tags {
// Level play.
inline constexpr const char* kPlayer = "Player";
inline constexpr const char* kCheckPoint = "CheckPoint";
inline constexpr const char* kFinish = "Finish";
inline constexpr const char* kBall = "ball";
inline constexpr const char* kFail = "Fail";
// Same text as the preference key keys::kGameOver, but a separate constant: changing one leaves
// the other alone.
inline constexpr const char* kGameOver = "GameOver";
inline constexpr const char* kBalloon = "ballon";
inline constexpr const char* kEndPoint = "EndPoint";
// Props.
inline constexpr const char* kFootball = "football";
inline constexpr const char* kCard = "card";
// A different tag from "card": an exact comparison with one does not match the other.
inline constexpr const char* kCards = "cards";
inline constexpr const char* kBottle = "bottle";
inline constexpr const char* kVlc = "vlc";
inline constexpr const char* kBox = "box";
inline constexpr const char* kTarget = "target";
inline constexpr const char* kPipe = "pipe";
inline constexpr const char* kUntagged = "Untagged";
// Damage.
inline constexpr const char* kConcrete = "Concrete";
// Waypoint vehicles.
inline constexpr const char* kHardle = "Hardle";
inline constexpr const char* kTruck = "Truck";
inline constexpr const char* kSignal = "signal";
// Cameras.
inline constexpr const char* kMainCamera = "MainCamera";
}  // namespace game::tags
