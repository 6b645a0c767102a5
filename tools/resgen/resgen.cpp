// Writes the stored (enciphered) texts as C++ string literals, one a line, in the order of the
// entries: korvane_resgen "text 1" "text 2" ... > src/shared/res_text_stored.inc
#include <cstdio>

#include "shared/res_text.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) std::printf("\"%s\",\n", EncryptResText(argv[i], ResTextKey()).c_str());
  return 0;
}
