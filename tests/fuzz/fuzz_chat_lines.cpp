// Arbitrary bytes as the chat lines of a player beside a listener in view: speech, whispers,
// the count queries, group, guild and shout lines, "@" lines with the password words, with a
// pending password step chosen for each line, names on the mute list and the chat ban, on a
// QUIZ map or not. No line crashes or leaks; a line typed while a password step is pending
// never reaches the filter, the speaker's speech or shouts, the listener, or the last said line.
//
// Layout: byte 0 the permission, byte 1 the switches (1 the password system, 2 a password set,
// 4 the chat ban, 8 a QUIZ map), then the lines, separated by "\n"; the first byte of each line
// chooses its pending step (its value mod 8: 1 new, 2 repeat, 3 old, 4 login unlock, 5 storage
// unlock, else none) and, with 8 set, mutes the speaker for (byte >> 4) seconds.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "commands/command_line.h"
#include "engine/user_engine.h"
#include "fuzz_world.h"
#include "player/play_object.h"
#include "shared/logs.h"
#include "shared/server_lists.h"

namespace {

bool g_pending = false;  // a password step waits for the line now offered

uint8_t filter(TPlayObject*, const char*, char*) {
  if (g_pending) std::abort();
  return 0;
}

struct World {
  World() {
    make_fuzz_world();
    UserEngine = new TUserEngine;
    InstallCommandLine();
    TEnvirnoment* town = MapManager->FindMap("town");
    speaker = add("Hero", town, 10, 10);
    listener = add("Ear", town, 11, 10);
    CommandHooks().FilterMsg = filter;
  }
  TPlayObject* add(const char* name, TEnvirnoment* town, int x, int y) {
    auto* p = new TPlayObject;
    p->sCharName = name;
    p->boLogonDone = 1;
    place_actor(p, town, x, y, RC_PLAYOBJECT, 100, 100);
    UserEngine->PlayObjectList.AddObject(name, p);
    return p;
  }
  TPlayObject* speaker = nullptr;
  TPlayObject* listener = nullptr;
};

void set_pending(TPlayObject& p, uint8_t step) {
  p.boAwaitNewPassword = step == 1;
  p.boAwaitPasswordRepeat = step == 2;
  p.boAwaitOldPassword = step == 3;
  p.boAwaitLoginUnlock = step == 4;
  p.boAwaitStorageUnlock = step == 5;
}

bool is_chat(uint16_t ident) { return ident == RM_HEAR || ident == RM_CRY || ident == RM_WHISPER; }

// Takes the actor's queue; true when a chat message came from the speaker.
bool heard_chat(TPlayObject& p) {
  bool heard = false;
  TProcessMessage m;
  while (p.TakeMessage(m)) heard = heard || is_chat(m.wIdent);
  return heard;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World* world = new World;
  if (size < 2) return 0;
  TPlayObject& p = *world->speaker;
  const uint8_t switches = data[1];
  Config.boPasswordLockSystem = (switches & 1) != 0;
  p.sBankPassword = (switches & 2) ? "Secret" : "";
  p.boDisableSayMsg = (switches & 4) ? 1 : 0;
  p.PEnvir->boQUIZ = (switches & 8) ? 1 : 0;
  p.sNewPassword = "Secret";
  p.btPasswordErrors = 0;

  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  for_each_fuzz_line(text, [&](std::string_view line) {
    const uint8_t control = static_cast<uint8_t>(line[0]);
    p.btPermission = data[0];
    set_pending(p, control % 8);
    {
      ScopedLock guard(ShutUpList.lock());
      ShutUpList.Clear();
      if (control & 8) ShutUpList.InsertSortedInt("Hero", static_cast<intptr_t>(GetTickCount() + (control >> 4) * 1000));
    }
    g_fuzz_clock.advance(700);
    g_pending = p.PasswordStatePending();
    const std::string last = p.sLastSayText;
    ProcessCommandLine(p, line.substr(1));
    const bool spoke = heard_chat(p);
    const bool heard = heard_chat(*world->listener);
    if (g_pending && (spoke || heard || p.sLastSayText != last)) std::abort();
    g_pending = false;
  });
  set_pending(p, 0);
  ClearLogQueues();
  return 0;
}
