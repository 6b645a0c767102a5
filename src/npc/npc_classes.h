#pragma once
// Installs in the engine the makers of the two NPC classes it makes by race: the town guard and
// the training dummy (start-up, and tests).
void InstallNpcClasses();
void RemoveNpcClasses();

class TUserEngine;
// The engine runs the manage NPC's labels through the NPC library.
void InstallManageNpcLink(TUserEngine& engine);
