/*
 * Keeps one dispatcher pointer and forwards typed lines and chat to it; the pointer is only
 * borrowed, so its owner must clear it before destroying the dispatcher.
 */
#include "player/user_line.h"

#include "player/play_object.h"

namespace {
TUserLineProcessor* g_processor = nullptr;
}

void SetUserLineProcessor(TUserLineProcessor* Processor) { g_processor = Processor; }
TUserLineProcessor* UserLineProcessor() { return g_processor; }

void ProcessUserLineMsg(TPlayObject& PlayObject, std::string_view sLine) {
  if (g_processor) g_processor->ProcessUserLineMsg(PlayObject, sLine);
}

void TPlayObject::ProcessSayMsg(std::string_view sData) {
  if (g_processor) g_processor->ProcessSayMsg(*this, sData);
}
