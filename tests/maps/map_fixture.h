#pragma once
// Small maps and actors for the map tests: a map made from an image and loaded through its file,
// and actors registered in the world's identity registry as their map part.
#include <memory>
#include <string>

#include "maps/envirnoment.h"
#include "maps/map_file.h"
#include "platform/file_io.h"
#include "shared/identity.h"
#include "shared/logs.h"
#include "support/main_log.h"
#include "support/work_dir.h"

struct FakeActor : MapActor {
  explicit FakeActor(uint8_t race = 0) : race(race) { id = Identities().Register(ObjectKind::Actor, static_cast<MapActor*>(this)); }
  ~FakeActor() override { Identities().Unregister(id); }
  uint32_t MapActorId() const override { return id; }
  uint8_t MapRace() const override { return race; }
  bool MapIsGhost() const override { return ghost; }
  bool MapIsDead() const override { return dead; }
  bool MapStands() const override { return stands; }
  bool MapIsHidden() const override { return hidden; }
  bool MapObserverMode() const override { return observer; }
  bool MapInCastleWarAtWar() const override { return at_war; }
  int MapQuestFlag(int flag) const override { return flag == quest_flag ? quest_value : 0; }

  uint32_t id = 0;
  uint8_t race = 0;
  bool ghost = false, dead = false, stands = true, hidden = false, observer = false, at_war = false;
  int quest_flag = -1, quest_value = 0;
};

// A map loaded from the file that the image makes, in the current (temporary) directory.
inline std::unique_ptr<TEnvirnoment> load_image(const MapFileImage& image, const std::string& name = "test") {
  auto envir = std::make_unique<TEnvirnoment>();
  envir->sMapName = name;
  write_file_atomic(name + ".map", encode_map_file(image));
  if (!envir->LoadMapFile(name + ".map")) return nullptr;
  return envir;
}
