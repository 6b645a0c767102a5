/*
 * Owns the guilds and keeps their list file in step with creation and deletion. Live guilds stand
 * in GuildList, which every search walks; a removed one moves to retired_ and stays allocated, so
 * pointers held elsewhere remain valid. Building the manager also installs the guild port.
 * GuildManager must point at it before LoadGuildList runs, because the guild files look up allies
 * and enemies through that pointer. Run then ends expired wars and lets each guild do its pending
 * saves.
 */
#include "guilds/guild_manager.h"

#include "actors/guild_port.h"
#include "guilds/guild_answers.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/path.h"
#include "shared/config.h"
#include "shared/game_routines.h"
#include "shared/logs.h"
#include "shared/text_routines.h"

TGuildManager* GuildManager = nullptr;

TGuildManager::TGuildManager() : answers_(MakeGuildAnswers(*this)) { SetGuildPort(answers_.get()); }

TGuildManager::~TGuildManager() {
  // The port is cleared only if it is still this manager's, so one installed later by another
  // stays in place.
  if (&GuildPort() == answers_.get()) SetGuildPort(nullptr);
  if (GuildManager == this) GuildManager = nullptr;
}

int TGuildManager::LoadGuildList() {
  const std::string path = resolve_path(Config.sGuildFile);
  const auto lines = file_exists(path) ? read_lines(path) : std::nullopt;
  if (!lines) {
    MainOutMessage("行会信息文件未找到！！！"_gbk);
    return 0;
  }
  for (const std::string& line : *lines) {
    const std::string name = Trim(line);
    if (name.empty()) continue;
    if (!is_confined_name(name)) {
      MainOutMessage("Guild list: \"" + name + "\" refused: a guild name must stay inside the guild folder");
      continue;
    }
    if (shares_files(name)) {
      MainOutMessage("Guild list: " + name + " is listed again (its files are another entry's); only the first is loaded");
      continue;
    }
    GuildList.push_back(std::make_unique<TGUild>(name));
  }
  // Every guild exists before any is read, so allies and enemies resolve wherever they stand.
  for (size_t i = GuildList.size(); i-- > 0;) {
    if (GuildList[i]->LoadGuild()) continue;
    MainOutMessage(GuildList[i]->sGuildName + " 读取出错！！！"_gbk);
    // Guilds read earlier may already list this one as ally or enemy. Their pointers stay valid,
    // and the live tests leave it out.
    retire(i);
    SaveGuildList();
  }
  MainOutMessage("已读取 "_gbk + IntToStr(static_cast<int64_t>(GuildList.size())) + "个行会信息..."_gbk);
  return static_cast<int>(GuildList.size());
}

void TGuildManager::SaveGuildList() {
  // Only server 0 writes the list; the other servers leave it alone.
  if (ServerIndex != 0) return;
  std::vector<std::string> names;
  for (const auto& guild : GuildList) names.push_back(guild->sGuildName);
  const std::string path = resolve_path(Config.sGuildFile);
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0 && !dir_exists(path.substr(0, slash))) make_dirs(path.substr(0, slash));
  if (!write_lines(path, names)) MainOutMessage("行会信息保存失败！！！"_gbk);
}

TGUild* TGuildManager::GuildByName(std::string_view sName) const {
  for (const auto& guild : GuildList)
    if (guild->sGuildName == sName) return guild.get();
  return nullptr;
}

TGUild* TGuildManager::GuildOfMember(std::string_view sCharName) const {
  for (const auto& guild : GuildList)
    if (guild->HasMember(sCharName)) return guild.get();
  return nullptr;
}

bool TGuildManager::shares_files(std::string_view sName) const {
  for (const auto& guild : GuildList)
    if (same_text(guild->sGuildName, sName)) return true;
  return false;
}

bool TGuildManager::CreateGuild(std::string_view sGuildName, std::string_view sChief) {
  if (!CheckGuildName(sGuildName) || GuildByName(sGuildName) || shares_files(sGuildName)) return false;
  auto guild = std::make_unique<TGUild>(sGuildName);
  // The guild's file is saved before the list names it. A stop between the two leaves an unlisted
  // file, not a list entry that can't be loaded.
  if (guild->RankList.Empty()) guild->AddChiefRank(sChief);
  GuildList.push_back(std::move(guild));
  SaveGuildList();
  return true;
}

bool TGuildManager::DeleteGuild(std::string_view sGuildName) {
  for (size_t i = 0; i < GuildList.size(); ++i) {
    TGUild& guild = *GuildList[i];
    if (!same_text(guild.sGuildName, sGuildName)) continue;
    // A guild with two or more ranks is not deleted; its ranks must first be reduced to one.
    if (guild.RankList.Count() > 1) return false;
    // Must come before retire: once boRetired is set, SaveGuildInfoFile returns without writing,
    // and the emptied guild would not reach the disk.
    guild.Disband();
    retire(i);
    SaveGuildList();
    return true;
  }
  return false;
}

void TGuildManager::Run() {
  for (const auto& guild : GuildList) {
    // The wars end before CheckSave, so a save due in this run already leaves them out.
    if (guild->EndExpiredWars()) guild->Saved(GuildChange::WarEnded);
    guild->CheckSave();
  }
}

void TGuildManager::retire(size_t index) {
  GuildList[index]->boRetired = true;
  // Ownership moves first, so the erase below removes an empty slot and frees no guild.
  retired_.push_back(std::move(GuildList[index]));
  GuildList.erase(GuildList.begin() + static_cast<std::ptrdiff_t>(index));
}
