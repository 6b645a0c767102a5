#pragma once
// One castle: a castle map with a main door, three walls, four guards and twelve archers, a palace
// map and a secret map, an owner guild, the guilds registered to attack it on a given day, and a
// treasury fed by trade tax. It lives in a folder of its own under the castle folder: an INI file
// of its settings and state (SabukW.txt) and a text file of its attackers (AttackSabukWall.txt),
// both written whole through a temporary file. Only the server that hosts the castle map makes its
// defenders, runs its sieges and writes its INI file; every server keeps the castle for lookups.
//
// Guilds are held by pointer: the guild manager keeps every guild (retired ones too) for the whole
// run. An owner or attacker whose guild left the registry answers no relation.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TBaseObject;
class TEnvirnoment;
class TGUild;
struct TMapDoor;
class TPlayObject;
class TPlayerCastle;

// One defence slot.
struct TObjUnit {
  int32_t nX = 0;
  int32_t nY = 0;
  std::string sMonName;
  bool boStatus = false;  // the main door only: it starts open
  int32_t nHP = 0;        // the HP it is made with; a guard or archer slot of 0 is empty
  TBaseObject* Creature = nullptr;
};

struct TAttackerInfo {
  double dtAttackDate = 0;  // the day of the siege
  std::string sGuildName;
  TGUild* AttackGuild = nullptr;
};

class TUserCastle {
public:
  explicit TUserCastle(std::string_view sFolderName);
  ~TUserCastle();
  TUserCastle(const TUserCastle&) = delete;
  TUserCastle& operator=(const TUserCastle&) = delete;

  TEnvirnoment* CastleEnvir = nullptr;
  TEnvirnoment* PalaceEnvir = nullptr;
  TEnvirnoment* SecretEnvir = nullptr;
  TMapDoor* PalaceDoor = nullptr;
  std::string sCastleMapName;
  std::string sCastleName;
  std::string sOwnerGuildName;
  TGUild* OwnerGuild = nullptr;
  std::string sHomeMap;
  int32_t nHomeX = 0;
  int32_t nHomeY = 0;
  double dtChangeDate = 0;
  double dtWarDate = 0;
  bool boWarCheckedToday = false;
  bool boWarOn = false;
  bool boEndWarningSent = false;
  int64_t dwWarStartTick = 0;
  int64_t dwGoldLogTick = 0;
  std::vector<TAttackerInfo> AttackerList;  // registration order
  // The guilds of the running siege: the attackers of the day, then the owner (an empty entry
  // when there is none; every walk skips it).
  std::vector<TGUild*> WarGuilds;
  TObjUnit MainDoor;
  TObjUnit LeftWall;
  TObjUnit CenterWall;
  TObjUnit RightWall;
  TObjUnit Guards[4];
  TObjUnit Archers[12];
  double dtIncomeDay = 0;
  int32_t nTotalGold = 0;
  int32_t nTodayIncome = 0;
  int32_t nWarRangeX = 0;
  int32_t nWarRangeY = 0;
  std::string sPalaceMapName;
  std::string sSecretMapName;
  int32_t nPalaceDoorX = 0;
  int32_t nPalaceDoorY = 0;
  std::string sFolder;
  // Further maps of the war area, each with its map (none when not found).
  std::vector<std::pair<std::string, TEnvirnoment*>> ExtraMaps;
  int32_t nTechLevel = 0;
  int32_t nPower = 0;

  // --- Files (castle_files.cpp) ---
  void Initialize();
  void LoadConfig();
  void SaveConfig();
  void LoadAttackerList();
  void SaveAttackerList();
  void SaveAll();
  std::string ConfigFileName() const;
  std::string AttackerFileName() const;
  // Whether this server hosts the castle map.
  bool HostedHere() const;

  // --- Lookups ---
  bool InWarArea(const TEnvirnoment* Envir, int32_t nX, int32_t nY) const;
  bool IsMasterGuild(const TGUild* Guild) const;
  bool IsMember(const TBaseObject* Actor) const;
  int32_t HomeX() const;
  int32_t HomeY() const;
  const std::string& GetMapName() const { return sCastleMapName; }
  bool CanEnterAt(int32_t nX, int32_t nY, const TBaseObject* Actor) const;
  std::string GetWarDateText() const;
  std::string GetAttackerListText() const;
  bool IsAttackerRegistered(const TGUild* Guild) const;

  // --- Siege (castle_war.cpp) ---
  void Run();
  bool RegisterAttacker(TGUild* Guild);
  bool IsAttackGuild(const TGUild* Guild) const;
  bool IsAttackAllyGuild(const TGUild* Guild) const;
  bool IsDefenseGuild(const TGUild* Guild) const;
  bool IsDefenseAllyGuild(const TGUild* Guild) const;
  int WarGuildCount() const { return static_cast<int>(WarGuilds.size()); }
  bool CanTakeOver(const TGUild* Guild) const;
  void SetOwner(TGUild* Guild);
  void StopWar();
  void RefreshPlayerNames();
  void SwitchMainDoor(bool boClose);

  // --- Treasury and repairs (castle_war.cpp) ---
  int32_t AddTaxGold(int32_t nAmount);
  int32_t WithdrawGold(TPlayObject* Player, int32_t nAmount);
  int32_t DepositGold(TPlayObject* Player, int32_t nAmount);
  bool RepairDoor();
  bool RepairWall(int nWall);

  // What the player's libraries see of the castle.
  TPlayerCastle& PlayerView() { return *view_; }

private:
  void start_siege();
  void forget_fallen(TObjUnit& Unit);
  void tell_world(const std::string& sText);

  std::unique_ptr<TPlayerCastle> view_;
};

// The castle files' dates: "yyyy-mm-dd hh:nn:ss" and "yyyy-mm-dd", written always so. Reading is
// lenient: "/" or "-" between the parts, one or two digits, the time optional. False for a text
// that is no date.
std::string CastleDateTimeText(double dt);
std::string CastleDateText(double dt);
bool ParseCastleDate(std::string_view sText, double& dt);
// The same calendar day.
bool SameDay(double a, double b);
