#pragma once
// The effects the game code plays through the sound board, by content path. Made by
// tools/synth; levels are set there too, so every effect is louder than the music.
namespace Sounds {
constexpr const char* kRope = "sounds/rope.wav";      // the rope shoots out
constexpr const char* kReel = "sounds/reel.wav";      // the rope winds back
constexpr const char* kWhoosh = "sounds/whoosh.wav";  // the fist or the hand flies
constexpr const char* kTake = "sounds/take.wav";      // an item is caught
constexpr const char* kThud = "sounds/thud.wav";      // the hand lands at a wall
constexpr const char* kCrack = "sounds/crack.wav";    // a cracked wall breaks
constexpr const char* kAlarm = "sounds/alarm.wav";    // an alarm beam is crossed
constexpr const char* kBoing = "sounds/boing.wav";    // the launch pad throws
constexpr const char* kSlap = "sounds/slap.wav";      // a guard slaps or is hit
constexpr const char* kDoor = "sounds/door.wav";      // the run level's door opens
constexpr const char* kCoin = "sounds/coin.wav";      // a diamond of the reward lands
constexpr const char* kShot = "sounds/shot.wav";      // a gun fires
constexpr const char* kCry = "sounds/cry.wav";        // a runner falls
constexpr const char* kBlast = "sounds/blast.wav";    // a mine goes off
constexpr const char* kSaw = "sounds/saw.wav";        // a saw bites
constexpr const char* kRedLight = "sounds/redlight.wav";  // the doll turns round
constexpr const char* kWin = "sounds/win.wav";
constexpr const char* kLose = "sounds/lose.wav";
}  // namespace Sounds
