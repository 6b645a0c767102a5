/*
 * Builds the global settings at start-up, filling in the two names that need GBK text.
 */
#include "engine/engine_settings.h"

#include "platform/gbk.h"

EngineSettings Settings = [] {
  EngineSettings s;
  s.sGameGoldName = "Orvel币"_gbk;
  s.sGamePointName = "游戏点"_gbk;
  return s;
}();
