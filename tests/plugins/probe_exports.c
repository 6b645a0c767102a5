/*
 * A probe plug-in that uses the server's exported functions, as a module built elsewhere would:
 * plain C against the public header, its references to the exports resolved when it is loaded
 * into the program. The tests call its probe_* procedures with live objects and read back what
 * it saw through the exports.
 */
#define _GNU_SOURCE

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "korvane/plugin.h"

#define PROBE_EXPORT __attribute__((visibility("default")))

static TPlugAddLog add_log;

static void say(const char* text) {
  char line[300];
  snprintf(line, sizeof line, "Probe exports: %s", text);
  add_log(line, (int32_t)strlen(line), 1);
}

/* A length-prefixed text as a zero-terminated one; "(none)" for an empty result. */
static const char* unprefixed(const char* text, char* out, size_t size) {
  size_t n;
  if (!text) return "(none)";
  n = (unsigned char)text[0];
  if (n >= size) n = size - 1;
  memcpy(out, text + 1, n);
  out[n] = 0;
  return out;
}

/* A string list made, filled, put to (which changes nothing), read and freed. */
PROBE_EXPORT void probe_string_list(char* out, int32_t size) {
  TStringList* list = TStringList_Create();
  int32_t count;
  const char* second;
  char kept[64];
  TStringList_Add(list, "first");
  TStringList_AddObject(list, "second", (void*)list);
  TStringList_Put(list, 1, "changed");
  TStringList_PutObject(list, 1, 0);
  count = TStringList_Count(list);
  second = TStringList_Get(list, 1);
  snprintf(kept, sizeof kept, "%s", second ? second : "(none)");
  snprintf(out, (size_t)size, "count %d, [1] %s, object %s, [5] %s", count, kept,
           TStringList_GetObject(list, 1) == (void*)list ? "kept" : "lost",
           TStringList_Get(list, 5) ? "found" : "(none)");
  TStringList_Free(list);
}

PROBE_EXPORT void probe_versions(char* out, int32_t size) {
  snprintf(out, (size_t)size, "%d %d", TPlugOfEngine_GetUserVersion(), TPlugOfEngine_GetProductVersion());
}

/* The creature's name and position through the exports; the position read in place. */
PROBE_EXPORT void probe_actor(TBaseObject* actor, char* out, int32_t size) {
  char name[64];
  int32_t* x = TBaseObject_nCurrX(actor);
  int32_t* y = TBaseObject_nCurrY(actor);
  if (x && y)
    snprintf(out, (size_t)size, "%s at %d:%d", unprefixed(TBaseObject_sCharName(actor), name, sizeof name), *x, *y);
  else
    snprintf(out, (size_t)size, "%s nowhere", unprefixed(TBaseObject_sCharName(actor), name, sizeof name));
}

/* The address of the creature's X, for a reader that follows it in place. */
PROBE_EXPORT int32_t* probe_x_address(TBaseObject* actor) { return TBaseObject_nCurrX(actor); }

/* The tick stamps 99 and 100: the first stamped and found, the second none. */
PROBE_EXPORT void probe_ticks(TPlayObject* player, char* out, int32_t size) {
  uint32_t* last;
  uint32_t* beyond;
  TPlayObject_SetPlayObjectTick(player, 99);
  TPlayObject_SetPlayObjectTick(player, 100);
  last = TPlayObject_GetPlayObjectTick(player, 99);
  beyond = TPlayObject_GetPlayObjectTick(player, 100);
  snprintf(out, (size_t)size, "99 %s, 100 %s", last ? (*last ? "stamped" : "unstamped") : "(none)",
           beyond ? "found" : "(none)");
}

/* Items into the player's storage until it refuses one: how many it took. */
PROBE_EXPORT int32_t probe_fill_storage(TPlayObject* player, const TUserItem* item, int32_t tries) {
  int32_t taken = 0;
  while (tries-- > 0)
    if (PlayObject_AddItemToStorage(player, item) == -1) ++taken;
  return taken;
}

/* A spread of the operation exports on a test creature: the magic manager's amulet check and
 * power roll, the shield twice (the second refused while the first runs), a creature made and
 * freed by the module, and a creature the module did not make, which the free export refuses. */
PROBE_EXPORT void probe_operations(TBaseObject* monster, char* out, int32_t size) {
  TMagicManager* manager = TMagicManager_GetMagicManager();
  int32_t slot = -1;
  uint8_t amulet = TMagicManager_CheckAmulet(manager, monster, 1, 1, &slot);
  uint16_t roll = TMagicManager_GetRPow(manager, (10 << 16) | 10);
  uint8_t first = TBaseObject_MagBubbleDefenceUp(monster, 1, 5);
  uint8_t second = TBaseObject_MagBubbleDefenceUp(monster, 1, 5);
  TBaseObject* made = TBaseObject_Create();
  int32_t* made_x = TBaseObject_nCurrX(made);
  TBaseObject_Free(made);
  TBaseObject_Free(monster);
  snprintf(out, (size_t)size, "manager %s, amulet %d slot %d, roll %d, shield %d then %d, made %s, freed %s, kept %s",
           manager ? "found" : "(none)", amulet, slot, roll, first, second, made_x ? "live" : "(none)",
           TBaseObject_nCurrX(made) ? "no" : "yes", TBaseObject_nCurrX(monster) ? "yes" : "no");
}

/* The "@probe" command of a player, taken through the user-command hook: the first time the
 * player's name and position, read through the exports; after that the X the probe keeps the
 * address of, read in place. */
static int32_t* kept_x;

static uint8_t probe_user_cmd(TPlayObject* player, const char* cmd, const char* p1, const char* p2, const char* p3,
                              const char* p4, const char* p5, const char* p6, const char* p7) {
  TBaseObject* actor = (TBaseObject*)player; /* a player is handed out as its creature */
  char line[128];
  char name[64];
  (void)p1, (void)p2, (void)p3, (void)p4, (void)p5, (void)p6, (void)p7;
  if (!cmd || strcmp(cmd, "probe") != 0) return 0;
  if (!kept_x) {
    int32_t* y = TBaseObject_nCurrY(actor);
    kept_x = TBaseObject_nCurrX(actor);
    if (!kept_x || !y) return 0;
    snprintf(line, sizeof line, "%s at %d:%d", unprefixed(TBaseObject_sCharName(actor), name, sizeof name), *kept_x,
             *y);
  } else {
    snprintf(line, sizeof line, "in place %d", *kept_x);
  }
  say(line);
  return 1;
}

/* The module's own handle, which the family setters take. */
static void take_user_commands(void) {
  Dl_info info;
  void* self;
  if (!dladdr((void*)&probe_user_cmd, &info) || !info.dli_fname) return;
  self = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
  if (!self) return;
  TPlayObject_SetHookUserCmd((intptr_t)self, &probe_user_cmd);
  dlclose(self);
}

PROBE_EXPORT const char* Init(intptr_t app_window, TPlugAddLog log, TPlugFindEngineProc find, TPlugSetProc set,
                              THostTableAccessor table) {
  char text[64];
  (void)app_window, (void)find, (void)set, (void)table;
  add_log = log;
  probe_versions(text, sizeof text);
  say(text);
  take_user_commands();
  return "Probe exports";
}
