// Ties between this process and its relatives that only some systems offer.
// Each returns whether the system made the tie; without it the program
// works on, only less tidily after the death of one of them.
#pragma once

namespace tallimor {

// Asks that this process get the signal when its parent dies.
bool signalOnParentDeath(int signal);

// Makes this process the new parent of the orphans of its descendants, so it
// can wait for them.
bool adoptDescendantOrphans();

}  // namespace tallimor
