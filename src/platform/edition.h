#pragma once
// The program is built in two editions from the same sources. The executable sets the edition
// once at start-up from its compile definition; tests may switch it to cover both.
int Edition();
void set_edition(int edition);
inline bool SecondEdition() { return Edition() == 2; }
