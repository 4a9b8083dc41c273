#pragma once
// The effects the game code plays through the sound board, by content path. Made by
// tools/synth; levels are set there too, so every effect is louder than the music.
namespace Sounds {
constexpr const char* kRope = "sounds/rope.ogg";      // the rope shoots out
constexpr const char* kReel = "sounds/reel.ogg";      // the rope winds back
constexpr const char* kWhoosh = "sounds/whoosh.ogg";  // the fist or the hand flies
constexpr const char* kTake = "sounds/take.ogg";      // an item is caught
constexpr const char* kThud = "sounds/thud.ogg";      // the hand lands at a wall
constexpr const char* kCrack = "sounds/crack.ogg";    // a cracked wall breaks
constexpr const char* kAlarm = "sounds/alarm.ogg";    // an alarm beam is crossed
constexpr const char* kBoing = "sounds/boing.ogg";    // the launch pad throws
constexpr const char* kSlap = "sounds/slap.ogg";      // a guard slaps or is hit
constexpr const char* kDoor = "sounds/door.ogg";      // the run level's door opens
constexpr const char* kCoin = "sounds/coin.ogg";      // a diamond of the reward lands
constexpr const char* kShot = "sounds/shot.ogg";      // a gun fires
constexpr const char* kCry = "sounds/cry.ogg";        // a runner falls
constexpr const char* kBlast = "sounds/blast.ogg";    // a mine goes off
constexpr const char* kSaw = "sounds/saw.ogg";        // a saw bites
constexpr const char* kRedLight = "sounds/redlight.ogg";  // the doll turns round
constexpr const char* kWin = "sounds/win.ogg";
constexpr const char* kLose = "sounds/lose.ogg";
}  // namespace Sounds
