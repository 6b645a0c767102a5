// How a name is coloured for each viewer (PK level, grey name, guilds, wars, castle sieges, slave
// level, walk lock and crazy mode), the guild relation of two actors, the actor's echo of its own
// speech and the administrator's report of a cell.
#include <string>

#include "actors/base_object.h"
#include "actors/guild_port.h"
#include "maps/envirnoment.h"
#include "maps/map_manager.h"
#include "platform/gbk.h"
#include "shared/config.h"

namespace {

// Works out the colour in which one actor sees another's name, and holds two small message helpers
// for own speech and cell reports. GetCharColor runs on the viewer: it starts from the viewed
// actor's GetNameColor and lets later rules override earlier ones, with GetGuildRelation supplying
// the guild part. Both also write the viewer's boGuildWarArea, so asking for a colour changes
// state.
constexpr int kSlaveColorCount = 9;
constexpr uint8_t kWalkLockColor = 125;
constexpr uint8_t kCrazyColor = 249;

// How a guild stands towards another, as the names of their members show it.
bool same_or_allied(const TGuildPort& guilds, const TGUild* guild, const TGUild* other) {
  // One direction of alliance is enough here, while GetGuildRelation asks for both.
  return guild && other && (guild == other || guilds.HasAlly(*guild, *other));
}

}  // namespace

uint8_t TBaseObject::GetNameColor() {
  const int32_t level = PKLevel();
  if (level >= 2) return Config.btPKLevel2NameColor;
  if (level == 1) return Config.btPKLevel1NameColor;
  return btNameColor;
}

// Returns 0 for no relation, 1 for the same guild, 2 for war and 3 for allies. The flag is written
// on the object the method is called on, which need not be either argument.
int TBaseObject::GetGuildRelation(TBaseObject* BaseObject1, TBaseObject* BaseObject2) {
  boGuildWarArea = 0;
  if (!BaseObject1 || !BaseObject2 || !BaseObject1->MyGuild || !BaseObject2->MyGuild) return 0;
  if (BaseObject1->InSafeZone() || BaseObject2->InSafeZone()) return 0;
  const TGuildPort& guilds = GuildPort();
  const TGUild& a = *BaseObject1->MyGuild;
  const TGUild& b = *BaseObject2->MyGuild;
  if (guilds.MemberCount(a) <= 0) return 0;
  // Set before the relation is known, so it stays 1 even when the two guilds turn out to be
  // strangers and 0 is returned.
  boGuildWarArea = 1;
  if (guilds.HasAlly(a, b) && guilds.HasAlly(b, a)) return 3;
  if (&a == &b) return 1;
  if (guilds.IsAtWarWith(a, b) && guilds.IsAtWarWith(b, a)) return 2;
  return 0;
}

uint8_t TBaseObject::GetCharColor(TBaseObject* BaseObject) {
  if (!BaseObject) return 0;
  uint8_t color = BaseObject->GetNameColor();
  const uint8_t race = BaseObject->btRaceServer;
  if (race == RC_HEROOBJECT) {
    if (BaseObject->PKLevel() <= 1 && BaseObject->boPKFlag) color = Config.btPKFlagNameColor;
    return color;
  }
  if (race != RC_PLAYOBJECT) {
    // Levels 0 to 8 index the colour table; a higher one keeps the actor's own colour.
    if (BaseObject->btSlaveExpLevel < kSlaveColorCount) color = Config.SlaveColor[BaseObject->btSlaveExpLevel];
    if (BaseObject->boWalkLock) return kWalkLockColor;
    if (BaseObject->boCrazyMode) return kCrazyColor;
    return color;
  }
  const TGuildPort& guilds = GuildPort();
  // At PK level 2 or above, the grey name and guild colours are skipped, but the castle rules
  // further down still apply.
  if (BaseObject->PKLevel() < 2) {
    if (BaseObject->boPKFlag) color = Config.btPKFlagNameColor;
    const int relation = GetGuildRelation(this, BaseObject);
    if (relation == 1 || relation == 3) color = Config.btAllyAndGuildNameColor;
    if (relation == 2) color = Config.btWarGuildNameColor;
    // On such a map guild membership alone decides, replacing the colours chosen above; two actors
    // without a guild compare as equal.
    if (BaseObject->PEnvir && BaseObject->PEnvir->boFIGHT3)
      color = MyGuild == BaseObject->MyGuild ? Config.btAllyAndGuildNameColor : Config.btWarGuildNameColor;
  }
  const TUserCastle* castle = guilds.InCastleWarArea(*BaseObject);
  if (castle && guilds.IsUnderWar(*castle) && btAreaMode != 0 && BaseObject->btAreaMode != 0) {
    color = Config.btInFreePKAreaNameColor;
    // GetGuildRelation may just have cleared this flag, for instance for an actor without a guild,
    // so it is set again.
    boGuildWarArea = 1;
    const TGUild* guild = MyGuild;
    const TGUild* other = BaseObject->MyGuild;
    // Owners and attackers see each other in the war colour and their own side in the ally colour.
    // Any other pairing, such as two attacking guilds that are not allied, keeps the free PK
    // colour set above.
    if (guild && guilds.IsMasterGuild(*castle, *guild)) {
      if (same_or_allied(guilds, guild, other))
        color = Config.btAllyAndGuildNameColor;
      else if (other && guilds.IsAttackGuild(*castle, *other))
        color = Config.btWarGuildNameColor;
    } else if (guild && guilds.IsAttackGuild(*castle, *guild)) {
      if (same_or_allied(guilds, guild, other))
        color = Config.btAllyAndGuildNameColor;
      else if (other && guilds.IsMasterGuild(*castle, *other))
        color = Config.btWarGuildNameColor;
    }
  }
  return color;
}

void TBaseObject::SelfSayMsg(std::string_view sMsg) {
  if (sMsg.empty()) return;
  SendMsg(nullptr, RM_HEAR, 0, Config.btHearMsgFColor, Config.btHearMsgBColor, 0, sMsg);
}

void TBaseObject::MapInfoCmd(std::string_view sMapName, int32_t nX, int32_t nY) {
  if (sMapName.empty() || nX < 0 || nY < 0) {
    SysMsg("请按正确格式输入: "_gbk + "MapInfo" + " 地图号 X Y"_gbk, mcGreen, mtHint);
    return;
  }
  TEnvirnoment* envir = MapManager ? MapManager->FindMap(sMapName) : nullptr;
  // An unknown map ends the command without a reply, unlike a cell that can't be read.
  if (!envir) return;
  TMapCell cell;
  if (!envir->CellAt(nX, nY, cell)) {
    SysMsg("取地图单元信息失败: "_gbk + std::string(sMapName), mcRed, mtHint);
    return;
  }
  SysMsg("标志: "_gbk + std::to_string(cell.btFlag), mcGreen, mtHint);
  // A cell without an object list gets only the flag line, not a count of 0.
  if (cell.ObjectList) SysMsg("对象数: "_gbk + std::to_string(cell.ObjectList->size()), mcGreen, mtHint);
}
