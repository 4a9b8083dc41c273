#pragma once
// How the last level was lost, so the lose screen can say it. Not saved: it only
// lives from the loss to the lose screen.

enum class LoseCause { Caught = 0, Shot = 1, OutOfTime = 2, Blast = 3, Saw = 4 };

// Records the cause of a loss that is about to happen; once the level is over the
// first cause stands.
void NoteLoss(LoseCause cause);
