#pragma once
// The castles' answers to the libraries below them: the player's castles (its turn, shown name,
// palace door and return scroll), the map entry rule of a palace, and player entry's castle
// questions. Installed once, with the first castle manager, in front of whatever answered before
// (which keeps answering everything that is not the castles'); every answer asks the live
// CastleManager and gives the no-castle answer while there is none. The guild port's castle
// questions are answered by the guild manager's answers (guild_answers.cpp) the same way.
void InstallCastleAnswers();
