#pragma once
// A plug-in's native code shares the server's memory: a fault in it cannot be contained, and
// carrying on after one could save corrupt records, so a fatal signal ends the server as any
// crash does. What the server adds is one line in the main log naming the plug-in: the module
// and hook of the plug-in call under way on the faulting thread, or, for a fault outside such a
// call (a module's own thread), the module whose code holds the faulting instruction.
//
// The handler uses only async-signal-safe calls: it reads a fixed table of modules and a
// thread-local mark, writes the line to a descriptor opened beforehand, then puts the previous
// handler back and lets the signal take its course (so a sanitizer's report still follows).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dynamic_library.h"

// Modules the table can hold at once; a module beyond them loads but is not named in a report.
constexpr int kTrackedModules = 64;

// Enters a module into the table: its file name and the memory its code occupies. Its index, or
// -1 when the table is full.
int TrackModule(std::string_view file_name, const std::vector<AddressRange>& ranges);
// The module's description (GBK), once it has one.
void DescribeTrackedModule(int module, std::string_view description);
// Takes a module out of the table before its memory goes away.
void UntrackModule(int module);
// The module whose memory holds the address, or -1.
int TrackedModuleAt(uintptr_t address);
template <typename Proc>
int TrackedModuleOf(Proc* proc) {
  return TrackedModuleAt(reinterpret_cast<uintptr_t>(proc));
}
// How log lines name a module (GBK): its description, else its file name; "an unknown module"
// for -1 or an index no longer in use.
std::string TrackedModuleText(int module);

// The plug-in call under way on this thread: set for the call's length, the outer call's mark
// put back afterwards (a hook may call the server, which may call another hook).
class PlugInCallScope {
public:
  PlugInCallScope(int module, const char* hook);
  ~PlugInCallScope();
  PlugInCallScope(const PlugInCallScope&) = delete;
  PlugInCallScope& operator=(const PlugInCallScope&) = delete;

private:
  int module_;
  const char* hook_;
};
// The mark of this thread's call under way; hook is nullptr outside any.
struct PlugInCallMark {
  int module = -1;
  const char* hook = nullptr;
};
PlugInCallMark CurrentPlugInCall();

// Installs the handler of the fatal signals (segmentation fault, bus error, illegal instruction,
// arithmetic fault, abort), once, keeping the handlers it replaces.
void InstallFatalSignalReport();
// The descriptor the line goes to; -1 for none. The caller keeps it open.
void SetFatalReportFile(int fd);
