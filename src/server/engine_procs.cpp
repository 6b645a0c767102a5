#include "server/engine_procs.h"

#include "korvane/plugin.h"
#include "server/main_state.h"
#include "shared/plug_procs.h"

namespace {
constexpr int32_t kCaptionStatusMax = 49;
}  // namespace

void SetCaptionStatus(const char* sText, int32_t nLength) {
  if (!sText || nLength < 1 || nLength > kCaptionStatusMax) return;
  CaptionStatus.assign(sText, static_cast<size_t>(nLength));
}

void RegisterEngineProcs() {
  const TChangeCaptionText caption = SetCaptionStatus;
  AddEngineProc(reinterpret_cast<void*>(caption), "ChangeCaptionText");
}
