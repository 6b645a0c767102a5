#pragma once
// The steps that every configuration load runs first, before its own keys: the built-in
// experience tables, the message texts (String.ini section String), the command table
// (Command.ini) and the experience sections of !Setup.txt.
void InitDefaultExpTables();
void LoadStringIni();
void LoadGameCommand();
void LoadExpConfig();
