/*
 * A probe plug-in for the loader's tests, written as a module built elsewhere would be: plain C
 * against the plug-in interface alone. One source, several modules (see CMakeLists.txt):
 *   probe_a, probe_b  two plug-ins with their own names (PROBE_ID 1 and 2); probe_b alone has
 *                     its own configuration (Config);
 *   noinit            a library that exports no Init;
 *   probe_null        an Init that returns no description;
 *   probe_long        an Init whose description does not end within 255 bytes;
 *   probe_crash       a start procedure, and an exported hook, that dereference null;
 *   probe_crash_thread a start procedure whose own thread dereferences null.
 * What a probe sees and does it writes to the log, so a test can read it back.
 */
#define _POSIX_C_SOURCE 200809L

#include <stdio.h>
#include <string.h>

#include "korvane/plugin.h"

#if defined(PROBE_CRASH_THREAD)
#include <pthread.h>
#endif

#ifndef PROBE_ID
#define PROBE_ID 0
#endif

#define PROBE_EXPORT __attribute__((visibility("default")))
/* Not every form of the probe uses everything. */
#define PROBE_OWN static __attribute__((unused))

PROBE_OWN TPlugAddLog add_log;
PROBE_OWN TPlugFindEngineProc find_engine_proc;
PROBE_OWN intptr_t loading_handle;

#if PROBE_ID == 2
PROBE_OWN const char* const kName = "Probe B";
#elif defined(PROBE_CRASH) || defined(PROBE_CRASH_THREAD)
PROBE_OWN const char* const kName = "Probe crash";
#else
PROBE_OWN const char* const kName = "Probe A";
#endif

/* A line to the log: "<name>: <text>" to target 1 (the main log), or to target 0 (the view). */
PROBE_OWN void say(int32_t target, const char* text) {
  char line[256];
  snprintf(line, sizeof line, "%s: %s", kName, text);
  add_log(line, (int32_t)strlen(line), target);
}

/* Stands in for a cipher: the plain text of a line is the line reversed. */
PROBE_OWN void reverse_line(const char* source, char* dest, int32_t length) {
  int32_t i;
  for (i = 0; i < length && i < KORVANE_DECRYPT_LINE_SIZE - 1; ++i) dest[i] = source[length - 1 - i];
}

PROBE_OWN void other_reverse_line(const char* source, char* dest, int32_t length) {
  (void)source;
  (void)length;
  dest[0] = '?';
}

PROBE_OWN uint8_t start_proc(void) {
#if defined(PROBE_CRASH)
  {
    int* volatile nowhere = 0;
    *nowhere = 1;
  }
#endif
  say(1, "started");
  /* The first probe stops the start procedures of those after it. */
  return PROBE_ID == 1 ? 0 : 1;
}

#if defined(PROBE_CRASH_THREAD)
static void* crash_in_thread(void* unused) {
  int* volatile nowhere = 0;
  (void)unused;
  *nowhere = 1;
  return 0;
}

static uint8_t start_thread_proc(void) {
  pthread_t thread;
  say(1, "starting a thread");
  if (pthread_create(&thread, 0, crash_in_thread, 0) == 0) pthread_join(thread, 0);
  return 1;
}
#endif

/* The probe's user-command hook, which the tests set through the hook table. */
PROBE_EXPORT uint8_t probe_user_cmd(TPlayObject* player, const char* cmd, const char* p1, const char* p2,
                                    const char* p3, const char* p4, const char* p5, const char* p6, const char* p7) {
  (void)player, (void)cmd, (void)p1, (void)p2, (void)p3, (void)p4, (void)p5, (void)p6, (void)p7;
  return PROBE_ID;
}

/* The handle this probe's Init read through HostTableAccessor(6). */
PROBE_EXPORT intptr_t probe_loading_handle(void) { return loading_handle; }

/* An observing hook that sets the caption through the engine's procedure. */
PROBE_EXPORT void probe_engine_run(TUserEngine* engine) {
  TChangeCaptionText caption = (TChangeCaptionText)find_engine_proc("ChangeCaptionText", 17);
  (void)engine;
  if (caption) caption("Probe running", 13);
}

#if defined(PROBE_CRASH)
PROBE_EXPORT int32_t probe_crash_hook(TBaseObject* actor) {
  int* volatile nowhere = 0;
  (void)actor;
  return *nowhere;
}
#endif

#if !defined(PROBE_NO_INIT)
PROBE_EXPORT const char* Init(intptr_t app_window, TPlugAddLog log, TPlugFindEngineProc find, TPlugSetProc set,
                              THostTableAccessor table) {
  char text[200];
  TChangeCaptionText caption;
  TPlugAddStartProc add_start = (TPlugAddStartProc)table(KORVANE_HOST_ADD_START_PROC);
  add_log = log;
  find_engine_proc = find;
  loading_handle = *(const intptr_t*)table(KORVANE_HOST_LOADING_HANDLE);

  snprintf(text, sizeof text, "window %ld", (long)app_window);
  say(1, text);
  say(0, "a line for the view");
  say(1, "a line for the log");
  /* Nothing is written for an empty line. */
  log("nothing", 0, 1);
  log(0, 5, 1);

  caption = (TChangeCaptionText)find("changecaptiontext", 17);
  if (caption) caption("Probe caption", 13);
  snprintf(text, sizeof text, "caption found %d, shorter name found %d", caption != 0,
           find("ChangeCaptionTex", 16) != 0);
  say(1, text);
  snprintf(text, sizeof text, "accessor 7 %d, accessor -1 %d", table(7) != 0, table(-1) != 0);
  say(1, text);

#if PROBE_ID == 1
  {
    TPlugSetProcCode reserve = (TPlugSetProcCode)table(KORVANE_HOST_SET_PROC_CODE);
    TPlugSetProcByCode set_by_code = (TPlugSetProcByCode)table(KORVANE_HOST_SET_PROC_BY_CODE);
    TPlugGetProcCode code_of = (TPlugGetProcCode)table(KORVANE_HOST_GET_PROC_CODE);
    int reserved = reserve("DeCryptString", 13, 7);
    int by_name = set((void*)reverse_line, "DeCryptString", 13);
    int by_code = set_by_code((void*)reverse_line, "decryptstring", 13, 7);
    int again = set_by_code((void*)other_reverse_line, "DeCryptString", 13, 7);
    snprintf(text, sizeof text, "reserved %d, by name %d, by code %d, again %d, code %d", reserved, by_name, by_code,
             again, (int)code_of("DeCryptString", 13));
    say(1, text);
  }
#else
  snprintf(text, sizeof text, "set a taken name %d", set((void*)other_reverse_line, "DeCryptString", 13));
  say(1, text);
#endif

#if defined(PROBE_CRASH_THREAD)
  add_start(start_thread_proc);
#else
  add_start(start_proc);
#endif

#if defined(PROBE_NULL_DESCRIPTION)
  return 0;
#elif defined(PROBE_LONG_DESCRIPTION)
  {
    static char long_text[301];
    memset(long_text, 'L', 300);
    return long_text;
  }
#else
  return kName;
#endif
}

PROBE_EXPORT void UnInit(void) { say(1, "UnInit"); }

#if PROBE_ID == 2
PROBE_EXPORT void Config(void) { say(1, "Config"); }
#endif
#endif
