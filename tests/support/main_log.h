#pragma once
// Whether a line of the main log queued so far holds the text; the lines are taken off the queue.
#include <string>

#include "shared/logs.h"

inline bool main_log_has(const std::string& needle) {
  for (const std::string& line : TakeMainLog())
    if (line.find(needle) != std::string::npos) return true;
  return false;
}
