#pragma once
// Installs the makers of the monster, guard, castle-unit, player-like monster and hero classes in
// the engine, and the hero's answers to it (start-up, and tests that make creatures by race).
void InstallCreatureClasses();
// Takes them away again.
void RemoveCreatureClasses();
