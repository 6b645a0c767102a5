/*
 * Writes one line about a fatal signal to a descriptor, then hands the signal on. Ordinary code
 * prepares fixed memory for the handler: TrackModule and DescribeTrackedModule fill g_modules,
 * PlugInCallScope sets the thread's t_mark, and SetFatalReportFile stores the descriptor. On a
 * signal, report() takes the module from the mark or else from the faulting instruction's address,
 * builds the text on the stack and writes it. Until a descriptor is set nothing is written, though
 * the signal is still passed on.
 */
#include "platform/fatal_signals.h"

#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/gbk.h"

namespace {

constexpr int kRangesPerModule = 8;
constexpr size_t kNameBytes = 256;

// One entry of the table. The handler reads it while other threads may write it: an entry is
// filled before it is marked in use and marked unused before it is emptied; a description
// written while a report runs can at worst come out garbled.
struct Tracked {
  // Stored with release after the ranges and file name and loaded with acquire, so a reader that
  // sees true also sees what was written before it.
  std::atomic<bool> used{false};
  int range_count = 0;
  AddressRange ranges[kRangesPerModule];
  char file[kNameBytes] = {};
  char description[kNameBytes] = {};  // GBK, for log lines
  // Converted when the description is set, because the conversion allocates and takes a lock,
  // which a signal handler must not do.
  char shown[kNameBytes] = {};        // UTF-8, for the report
};

Tracked g_modules[kTrackedModules];
thread_local PlugInCallMark t_mark;

std::atomic<int> g_report_fd{-1};
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
struct sigaction g_previous[sizeof kFatalSignals / sizeof kFatalSignals[0]];
std::atomic<bool> g_installed{false};
// An alternate stack, so that a stack overflow of the main thread is reported too.
alignas(16) char g_alt_stack[64 * 1024];

void copy_text(char (&to)[kNameBytes], std::string_view from) {
  const size_t n = from.size() < kNameBytes - 1 ? from.size() : kNameBytes - 1;
  std::memcpy(to, from.data(), n);
  to[n] = '\0';
}

bool valid(int module) { return module >= 0 && module < kTrackedModules; }

// --- For the handler: only plain memory, write() and sigaction() ---

int module_at(uintptr_t address) {
  if (address == 0) return -1;
  for (int i = 0; i < kTrackedModules; ++i) {
    const Tracked& m = g_modules[i];
    if (!m.used.load(std::memory_order_acquire)) continue;
    for (int r = 0; r < m.range_count; ++r)
      if (m.ranges[r].holds(address)) return i;
  }
  return -1;
}

// Text built without allocating; at most 1023 bytes are kept, further ones are dropped, and size,
// not a zero byte, marks the end.
struct Line {
  char text[1024];
  size_t size = 0;
  void add(const char* s) {
    while (*s && size < sizeof text - 1) text[size++] = *s++;
  }
  void add_bytes(const char* s, size_t n) {
    for (size_t i = 0; i < n && s[i] && size < sizeof text - 1; ++i) text[size++] = s[i];
  }
  void add_number(long value) {
    char digits[24];
    int n = 0;
    // Negating as unsigned gives even the smallest long its magnitude. Digits come out last first
    // (for 135: 5, 3, 1) and are copied back in reverse; 0 still yields one digit.
    unsigned long v = value < 0 ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
      digits[n++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v && n < 24);
    if (value < 0) add("-");
    while (n > 0 && size < sizeof text - 1) text[size++] = digits[--n];
  }
};

uintptr_t faulting_instruction(void* context) {
  if (!context) return 0;
  const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
  return static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
  return static_cast<uintptr_t>(uc->uc_mcontext.pc);
#else
  (void)uc;
  return 0;
#endif
}

const char* signal_name(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
  }
  return "signal";
}

void report(int sig, void* context) {
  const int fd = g_report_fd.load(std::memory_order_relaxed);
  if (fd < 0) return;
  const PlugInCallMark mark = t_mark;
  int module = mark.module;
  const bool in_call = mark.hook != nullptr;
  // Inside a call the mark decides even when the faulting instruction lies elsewhere, as when a
  // plug-in hands a bad pointer to a C library function; the address serves only outside a call.
  if (!in_call) module = module_at(faulting_instruction(context));
  if (!in_call && module < 0) return;  // the server's own fault: its own report says enough
  Line line;
  line.add("[Fatal] ");
  line.add(signal_name(sig));
  line.add(" (");
  line.add_number(sig);
  line.add(") in plug-in ");
  if (valid(module) && g_modules[module].used.load(std::memory_order_acquire)) {
    const Tracked& m = g_modules[module];
    line.add_bytes(m.file, kNameBytes);
    if (m.shown[0]) {
      line.add(" \"");
      line.add_bytes(m.shown, kNameBytes);
      line.add("\"");
    }
  } else {
    line.add("(unknown module)");
  }
  if (in_call) {
    line.add(", hook ");
    line.add(mark.hook);
  } else {
    line.add(", outside any plug-in call");
  }
  line.add(": the server stops\n");
  size_t done = 0;
  while (done < line.size) {
    const ssize_t n = ::write(fd, line.text + done, line.size - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
}

void on_fatal_signal(int sig, siginfo_t* info, void* context) {
  const int saved_errno = errno;
  report(sig, context);
  // Has to come before the return or the raise below, or the signal would arrive here again. A
  // raised signal stays blocked until this handler returns, then reaches the restored handler.
  for (size_t i = 0; i < sizeof kFatalSignals / sizeof kFatalSignals[0]; ++i)
    if (kFatalSignals[i] == sig) ::sigaction(sig, &g_previous[i], nullptr);
  errno = saved_errno;
  // A fault the processor raised comes again when the instruction is retried, now to the
  // previous handler with its own details; a signal that was sent is sent again.
  if (!info || info->si_code <= 0 || sig == SIGABRT) ::raise(sig);
}

}  // namespace

int TrackModule(std::string_view file_name, const std::vector<AddressRange>& ranges) {
  for (int i = 0; i < kTrackedModules; ++i) {
    Tracked& m = g_modules[i];
    if (m.used.load(std::memory_order_acquire)) continue;
    m.range_count = 0;
    for (const AddressRange& r : ranges)
      if (m.range_count < kRangesPerModule) m.ranges[m.range_count++] = r;
    copy_text(m.file, file_name);
    m.description[0] = '\0';
    m.shown[0] = '\0';
    m.used.store(true, std::memory_order_release);
    return i;
  }
  return -1;
}

void DescribeTrackedModule(int module, std::string_view description) {
  if (!valid(module)) return;
  Tracked& m = g_modules[module];
  copy_text(m.description, description);
  // Works from the cut copy and is cut again: 100 Chinese characters are 200 bytes of GBK but 300
  // of UTF-8, of which 255 stay.
  copy_text(m.shown, to_utf8(m.description));
}

// Clears only the flag, leaving the texts for a handler already reading them. The next TrackModule
// may reuse the index, so callers must drop it.
void UntrackModule(int module) {
  if (!valid(module)) return;
  g_modules[module].used.store(false, std::memory_order_release);
}

int TrackedModuleAt(uintptr_t address) { return module_at(address); }

std::string TrackedModuleText(int module) {
  if (!valid(module) || !g_modules[module].used.load(std::memory_order_acquire)) return "an unknown module";
  const Tracked& m = g_modules[module];
  return m.description[0] ? std::string(m.description) : std::string(m.file);
}

PlugInCallScope::PlugInCallScope(int module, const char* hook) : module_(t_mark.module), hook_(t_mark.hook) {
  t_mark.module = module;
  // report() takes a non-null hook as the sign of a call under way, so a null name is replaced.
  // Only the pointer is kept: the text must outlive the scope.
  t_mark.hook = hook ? hook : "(unnamed)";
}

PlugInCallScope::~PlugInCallScope() {
  t_mark.module = module_;
  t_mark.hook = hook_;
}

PlugInCallMark CurrentPlugInCall() { return t_mark; }

void InstallFatalSignalReport() {
  // A second pass would save on_fatal_signal itself in g_previous, and restoring it would bring
  // the signal back here without end.
  if (g_installed.exchange(true)) return;
  stack_t current{};
  // Keeps an alternate stack the thread already has. The setting covers the calling thread alone.
  if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
    stack_t alt{};
    alt.ss_sp = g_alt_stack;
    alt.ss_size = sizeof g_alt_stack;
    ::sigaltstack(&alt, nullptr);
  }
  struct sigaction action{};
  action.sa_sigaction = on_fatal_signal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < sizeof kFatalSignals / sizeof kFatalSignals[0]; ++i)
    ::sigaction(kFatalSignals[i], &action, &g_previous[i]);
}

void SetFatalReportFile(int fd) { g_report_fd.store(fd, std::memory_order_relaxed); }
