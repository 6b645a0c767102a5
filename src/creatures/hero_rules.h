#pragma once
// Installs the hero's answers to what the engine asks of a hero (start-up, with the creature
// classes), and takes them away again.
void InstallHeroRules();
void RemoveHeroRules();
