#pragma once
// LoadConfig fills the configuration record and the stand-alone settings from !Setup.txt,
// String.ini and Command.ini, at start-up and on every reload. Nothing is reset first: keys in the
// files overwrite the settings, and keys missing from them are written back with the values in
// memory. Each file is rewritten at most once per load.
//
// It may raise EIniFileException when a file cannot be written: the keys read before keep their
// new values, the rest their old ones.
void LoadConfig();
