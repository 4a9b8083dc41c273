#include "game/moments/MomentTable.h"

#include "game/sound/Sounds.h"

const std::array<MomentEntry, size_t(Moment::Count)>& MomentTable::All() {
    using M = Moment;
    // In the order of Moment.
    static const std::array<MomentEntry, size_t(Moment::Count)> table = {{
        {M::Take, "take", "TakeBurst", true, Sounds::kTake, 0, 0},
        {M::LastTake, "last take", "WinFlourish", true, Sounds::kWin, 0.06f, 0.3f},
        {M::Stun, "stun", "Stars", false, Sounds::kSlap, 0.03f, 0.15f},
        {M::Alarm, "alarm", "AlarmSweep", true, Sounds::kAlarm, 0.08f, 0.35f},
        // Cracks run from where the rope struck (CrackSpread); dust as the wall gives way.
        {M::CrackedWall, "cracked wall", "Cracks", false, Sounds::kCrack, 0.12f, 0.35f},
        {M::WallLanding, "wall landing", "LandingDust", true, Sounds::kThud, 0.08f, 0.3f},
        {M::PadLaunch, "pad launch", "PadRing", true, Sounds::kBoing, 0, 0},
        {M::Mine, "mine", "Blast", false, Sounds::kBlast, 0.35f, 0.6f},
        {M::Saw, "saw", "HitBurst", true, Sounds::kSaw, 0.2f, 0.4f},
        // The sight line at once; the turret swings round (GunAim), then the muzzle flashes
        // and the bullet is seen leaving it.
        {M::Shot, "shot", "SightLine", false, Sounds::kShot, 0, 0},
        // With the doll's head swaying round to watch with red eyes (DollGaze).
        {M::RedLight, "red light", "RedEdge", true, Sounds::kRedLight, 0, 0},
        {M::Finish, "finish", "FinishConfetti", true, Sounds::kWin, 0, 0},
        {M::Win, "win", "WinScene", false, Sounds::kWin, 0, 0},
        {M::Lose, "lose", "LoseScene", false, Sounds::kLose, 0, 0},
        {M::Purchase, "purchase", "PurchaseBurst", true, Sounds::kCoin, 0, 0},
    }};
    return table;
}
