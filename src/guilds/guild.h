#pragma once
// One guild: its ranks and members, notices, allies and wars, the guild contest, its points and
// its script variables, with its two files in the guild folder (a text file of four blocks and an
// INI file of points). Every change is written at once and once more 30 to 40 s later (the save
// rules below). The guild manager owns every guild for the whole run, so the plain pointers that
// players (MyGuild), allies and wars hold stay valid; a guild removed from the registry is retired,
// and the walks below skip it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini.h"
#include "shared/dynamic_var.h"
#include "shared/lists.h"

class TBaseObject;
class TGUild;
class TPlayObject;

struct TGuildRank {
  int32_t nRankNo = 0;  // 1 the chief rank, 99 the rank new members join
  std::string sRankName;
  TStringList Members;  // character names; the object is the online player (TBaseObject*) or none
};

struct TGuildWar {
  TGUild* OtherGuild = nullptr;
  int64_t dwStartTick = 0;  // started or last restarted
  uint32_t dwDuration = 0;  // ms
};

// What a change of a guild costs in saving: one table, kGuildSaveRules in guild.cpp.
enum class GuildChange {
  AddMember,
  DelMember,
  RanksFromText,
  StartWar,
  WarEnded,
  AddAlly,
  DelAlly,
  CreateWithChief,
  Disband,
  NoticeReplaced,
  Points,
};

class TGUild {
public:
  explicit TGUild(std::string_view sName);
  ~TGUild();
  TGUild(const TGUild&) = delete;
  TGUild& operator=(const TGUild&) = delete;

  std::string sGuildName;
  TStringList NoticeLines;
  TStringList WarList;   // the other guild's name; the object a TGuildWar the guild owns
  TStringList AllyList;  // the ally's name; the object that guild
  TListOf<TGuildRank> RankList;  // owned, in file order
  int32_t nContestTotal = 0;
  uint8_t boContestOn = 0;
  TStringList ContestMembers;  // the object: deaths in the low 16 bits, points in the high 16 bits
  uint8_t boAllyAllowed = 0;
  int64_t dwChangeTick = 0;
  uint8_t boSavePending = 0;
  TListOf<TDynamicVar> NamedVars;  // owned; the scripts' GUILD variables, never saved here
  std::unique_ptr<TIniFile> IniFile;
  int32_t nBuildPoint = 0;
  int32_t nAurae = 0;
  int32_t nStability = 0;
  int32_t nFlourishing = 0;
  int32_t nChiefItemCount = 0;

  // Whether the guild is still in the registry (a guild made outside one counts as kept).
  bool IsLive() const { return !boRetired; }

  // --- Files ---
  // The text file, then the INI file; the result is the text file's. A missing file changes
  // nothing.
  bool LoadGuild();
  bool LoadGuildFile(const std::string& sPath);
  // The text file's content as the writer makes it.
  std::string GuildFileText() const;
  bool SaveGuildFile(const std::string& sPath) const;
  void LoadGuildConfig();
  bool SaveGuildConfig();
  // The text file and the INI file (another server of the cluster writes name.<index> alone).
  void SaveGuildInfoFile();
  void MarkChanged();
  void CheckSave();
  // Applies the save rule of a change.
  void Saved(GuildChange Change);
  // Keeps a copy of the text file (master only), lets every online member go, empties the guild
  // and saves it so.
  void Disband();
  // Rank 1 named GuildChief with the chief as its only member, saved at once.
  void AddChiefRank(std::string_view sChief);

  // --- Members and ranks ---
  bool HasMember(std::string_view sCharName) const;
  int MemberCount() const;
  // Links the player to its entry, gives its rank and queues 10301 to it; false (the rank number
  // untouched) when the guild does not list it. The rank name is cleared first.
  bool GetRankInfo(TBaseObject& Player, int32_t& nRankNo, std::string& sRankName);
  std::string GetChiefName() const;
  void DetachMember(const TBaseObject& Player);
  void RefreshMemberNames();
  void ClearRanks();
  bool AddMember(TBaseObject& Player);
  bool DelMemberByName(std::string_view sCharName);
  bool CanDisbandBy(std::string_view sCharName);
  // 0 accepted, -1 the text is the current table, -2 to -7 refused (see guild_ranks.cpp).
  int UpdateRanksFromText(std::string_view sRankText);
  // The chief's notice replaces the old one and is saved at once.
  void SetNotices(const std::vector<std::string>& Lines);

  // --- Allies and wars (another guild no longer in the registry is never an ally or enemy) ---
  bool HasAlly(const TGUild* Guild) const;
  bool AddAlly(TGUild* Guild);
  bool DelAlly(const TGUild* Guild);
  bool IsAtWarWith(const TGUild* Guild) const;
  bool IsNotAtWarWith(const TGUild* Guild) const { return !IsAtWarWith(Guild); }
  bool HasWar() const;
  std::vector<std::string> WarGuildNames() const;
  std::vector<std::string> AllyGuildNames() const;
  TGuildWar* StartWar(TGUild* Guild);
  void EndWar(const TGUild* Guild);
  // The war against the guild ends at the manager's next run, however long the machine has run.
  void EndWarAtNextRun(const TGUild* Guild);
  // The wars that ran out end (from the last to the first); true when one did.
  bool EndExpiredWars();

  // --- Messages ---
  void SendGuildMsg(std::string_view sMsg);

  // --- The guild contest ---
  void StartContest();
  void EndContest();
  void AddContestMember(std::string_view sCharName);
  void CountContestDeath(std::string_view sCharName);
  void AddContestPoints(std::string_view sCharName, int32_t nPoints);

  // --- Points (written by the next manager run) ---
  void SetBuildPoint(int32_t nValue);
  void SetAuraePoint(int32_t nValue);
  void SetStabilityPoint(int32_t nValue);
  void SetFlourishPoint(int32_t nValue);
  void SetChiefItemCount(int32_t nValue);

private:
  friend class TGuildManager;
  void clear_wars();
  void clear_contents();
  void set_point(int32_t& Field, int32_t nValue);

  bool boRetired = false;
};

// Frees a rank list's records and empties it.
void FreeRanks(TListOf<TGuildRank>& Ranks);

// The guild folder's file of a guild name with the suffix; empty for a name that would leave the
// folder (logged).
std::string GuildFilePath(std::string_view sGuildName, std::string_view sSuffix);

// The player the entry points at, while it is still a player of the world; none otherwise.
TPlayObject* OnlineMember(const TStringList& Members, int Index);
