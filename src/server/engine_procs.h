#pragma once
// The procedures the server offers plug-ins by name (ProcArray), registered once when the
// program starts, before the configuration is loaded and before any plug-in.
#include <cstdint>

// "ChangeCaptionText": a status text of 1 to 49 bytes replaces the one the main window shows in
// brackets after the server's name; any other length is ignored.
void SetCaptionStatus(const char* sText, int32_t nLength);

void RegisterEngineProcs();
