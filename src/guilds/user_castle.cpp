// A castle's lookups: its war area, its owner and members, its home point, who may pass its palace
// door, and its attacker list as the NPC dialogs show it; and the castle as the player's libraries
// see it.
#include "guilds/user_castle.h"

#include "actors/base_object.h"
#include "guilds/castle_texts.h"
#include "guilds/guild.h"
#include "maps/map_objects.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "platform/random.h"
#include "player/player_services.h"
#include "shared/config.h"

namespace {

constexpr int32_t kHomeSpread = 4;
// Counted in bytes of the quoted names and tested before a name is added, so a line may run past
// it: with quoted names of 12 bytes, the fourth still joins at 36 and the fifth opens a new line
// at 48.
constexpr size_t kAttackerLineLength = 40;

// Holds the castle by reference. The castle owns its view and cannot be copied or moved, so the
// reference stays valid for the view's whole life.
class PlayerCastleView final : public TPlayerCastle {
public:
  explicit PlayerCastleView(TUserCastle& castle) : c_(castle) {}
  std::string Name() const override { return c_.sCastleName; }
  std::string HomeMap() const override { return c_.sHomeMap; }
  int32_t HomeX() const override { return c_.HomeX(); }
  int32_t HomeY() const override { return c_.HomeY(); }
  bool WarRunning() const override { return c_.boWarOn; }
  const TEnvirnoment* PalaceEnvir() const override { return c_.PalaceEnvir; }
  bool IsMasterGuild(const TGUild* Guild) const override { return c_.IsMasterGuild(Guild); }
  bool IsAttackGuild(const TGUild* Guild) const override { return c_.IsAttackGuild(Guild); }
  bool CanTakeOver(TGUild* Guild) override { return c_.CanTakeOver(Guild); }
  void SetOwner(TGUild* Guild) override {
    if (Guild) c_.SetOwner(Guild);
  }
  int WarGuildCount() const override { return c_.WarGuildCount(); }
  void StopWar() override { c_.StopWar(); }
  int32_t PalaceDoorIndex() const override { return c_.PalaceDoor ? c_.PalaceDoor->nDoorIndex : -1; }
  bool CanEnterAt(int32_t nX, int32_t nY, const TBaseObject* Actor) override { return c_.CanEnterAt(nX, nY, Actor); }

private:
  TUserCastle& c_;
};

std::string day_text(double dt) {
  const DateTimeParts p = DecodeDateTime(dt);
  return CastleText("%d年%d月%d日"_gbk, {p.year, p.month, p.day});
}

}  // namespace

TUserCastle::TUserCastle(std::string_view sFolderName) : sFolder(sFolderName) {
  sCastleName = Config.sCastleName;
  sHomeMap = Config.sCastleHomeMap;
  nHomeX = Config.nCastleHomeX;
  nHomeY = Config.nCastleHomeY;
  nWarRangeX = Config.nCastleWarRangeX;
  nWarRangeY = Config.nCastleWarRangeY;
  sPalaceMapName = "0150";
  sSecretMapName = "D701";
  view_ = std::make_unique<PlayerCastleView>(*this);
}

// Defined here because the header only declares TPlayerCastle, and unique_ptr needs the complete
// type to delete the view.
TUserCastle::~TUserCastle() = default;

bool TUserCastle::InWarArea(const TEnvirnoment* Envir, int32_t nX, int32_t nY) const {
  // Without this test a null map would match a palace or secret map that is not set.
  if (!Envir) return false;
  // Widened to 64 bits so that extreme coordinates cannot overflow the subtraction. The limits are
  // exclusive: home X 600 with range 100 takes in 501 to 699.
  if (Envir == CastleEnvir && std::abs(int64_t{nHomeX} - nX) < nWarRangeX && std::abs(int64_t{nHomeY} - nY) < nWarRangeY)
    return true;
  if (Envir == PalaceEnvir || Envir == SecretEnvir) return true;
  for (const auto& [name, envir] : ExtraMaps)
    if (envir == Envir) return true;
  return false;
}

bool TUserCastle::IsMasterGuild(const TGUild* Guild) const {
  // The pointer may outlast the guild's place in the registry, so a match alone is not enough: a
  // retired owner has no members here.
  return OwnerGuild && OwnerGuild == Guild && OwnerGuild->IsLive();
}

bool TUserCastle::IsMember(const TBaseObject* Actor) const { return Actor && IsMasterGuild(Actor->MyGuild); }

// Each call draws one of nine offsets, so a home X of 100 gives 96 to 104. X and Y are drawn
// separately, and a second call gives another point.
int32_t TUserCastle::HomeX() const { return nHomeX - kHomeSpread + Random(2 * kHomeSpread + 1); }
int32_t TUserCastle::HomeY() const { return nHomeY - kHomeSpread + Random(2 * kHomeSpread + 1); }

bool TUserCastle::CanEnterAt(int32_t nX, int32_t nY, const TBaseObject* Actor) const {
  if (IsMember(Actor)) return true;
  // Anyone else passes only from the exact cell of a wall that has fallen; a wall slot without a
  // creature opens nothing.
  for (const TObjUnit* wall : {&LeftWall, &CenterWall, &RightWall}) {
    const TBaseObject* w = wall->Creature;
    if (w && w->nCurrX == nX && w->nCurrY == nY && w->boDeath) return true;
  }
  return false;
}

std::string TUserCastle::GetWarDateText() const {
  return AttackerList.empty() ? std::string() : day_text(AttackerList.front().dtAttackDate);
}

std::string TUserCastle::GetAttackerListText() const {
  std::string text;
  size_t added = 0;
  for (size_t i = 0; i < AttackerList.size(); ++i) {
    const TAttackerInfo& a = AttackerList[i];
    // Only neighbours are compared, in registration order: entries for days 1, 1, 2 give two
    // headings, but 1, 2, 1 would give three.
    if (i == 0 || !SameDay(a.dtAttackDate, AttackerList[i - 1].dtAttackDate)) {
      if (!text.empty()) text += "\\";
      text += day_text(a.dtAttackDate) + "\\";
      added = 0;
    }
    if (added > kAttackerLineLength) {
      text += "\\";
      added = 0;
    }
    const std::string name = "\"" + a.sGuildName + "\"";
    text += name;
    added += name.size();
  }
  return text;
}

bool TUserCastle::IsAttackerRegistered(const TGUild* Guild) const {
  // An entry may hold a null guild, which a null argument would otherwise match.
  if (!Guild) return false;
  for (const TAttackerInfo& a : AttackerList)
    if (a.AttackGuild == Guild) return true;
  return false;
}
