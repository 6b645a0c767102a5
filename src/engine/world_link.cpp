/*
 * Answers with zero counts and no players, and lowers nothing.
 */
#include "engine/world_link.h"

WorldCounts world_counts() { return {}; }

void decay_world_peaks() {}

int online_player_count() { return 0; }
