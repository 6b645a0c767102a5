// The program body: sets the edition and runs what the server has so far.
#include <cstdio>

#include "platform/edition.h"
#include "platform/gbk.h"
#include "shared/logs.h"
#include "shared/res_text.h"

int main(int argc, char** argv) {
  set_edition(KORVANE_EDITION);
  MainOutMessage("Korvane world server, edition " + std::to_string(Edition()));
  const std::string label = GetResText(ResText::VersionLabel);
  if (!label.empty()) MainOutMessage(label);
  MainOutMessage("the start-up chain is not built yet; nothing more to run");
  for (const auto& line : TakeMainLog()) std::printf("%s\n", to_utf8(line).c_str());
  return 0;
}
