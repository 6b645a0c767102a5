// The declared rows, in the order the dispatcher compares them, and the checks before handlers.
#include "commands/command_table.h"

#include "commands/admin_commands.h"
#include "commands/chat_commands.h"
#include "commands/command_handlers.h"
#include "commands/item_commands.h"
#include "commands/monster_commands.h"
#include "commands/reload_commands.h"
#include "commands/travel_commands.h"
#include "platform/gbk.h"
#include "player/play_object.h"

namespace {

// Rows whose handler is not in place yet are swallowed (their word is taken, nothing happens).
constexpr std::array<TCommandRow, kCommandOrderCount> kRows = {{
    {GameCmdId::PasswordLock, 1, TCheckKind::None, CmdPasswordWord},
    {GameCmdId::StorageSetPassword, 2, TCheckKind::None, CmdPasswordWord},
    {GameCmdId::StorageUserClearPassword, 3, TCheckKind::None, CmdPasswordWord},
    {GameCmdId::StorageChgPassword, 4, TCheckKind::None, CmdPasswordWord},
    {GameCmdId::StorageUnLock, 5, TCheckKind::None, CmdPasswordWord},
    {GameCmdId::PasswordUnLock, 6, TCheckKind::None, CmdPasswordWord},
    {GameCmdId::StorageLock, 7, TCheckKind::None, CmdPasswordWord},
    {GameCmdId::MemberFunc, 8, TCheckKind::None, CmdMemberFunc},
    {GameCmdId::MemberFuncEx, 9, TCheckKind::None, CmdMemberFunc},
    {GameCmdId::RemoteMsg, 10, TCheckKind::None, CmdRemoteMsg},
    {GameCmdId::Dear, 11, TCheckKind::None, CmdSearchDear},
    {GameCmdId::Master, 12, TCheckKind::None, CmdSearchMaster},
    {GameCmdId::MasterRecall, 13, TCheckKind::None, CmdMasterRecall},
    {GameCmdId::DearRecall, 14, TCheckKind::None, CmdDearRecall},
    {GameCmdId::AllowDearRecall, 15, TCheckKind::None, CmdSwitch},
    {GameCmdId::AllowMasterRecall, 16, TCheckKind::None, CmdSwitch},
    {GameCmdId::Date, 17, TCheckKind::None, CmdDate},
    {GameCmdId::PrvMsg, 18, TCheckKind::Record, CmdPrvMsg},
    {GameCmdId::AllowRebirth, 19, TCheckKind::None, CmdSwitch},
    {GameCmdId::USERITEM, 20, TCheckKind::Record, CmdTakeUserItem},
    {GameCmdId::SIGNMOVE, 21, TCheckKind::Record, CmdSignMove},
    {GameCmdId::SHOWEFFECT, 22, TCheckKind::Record, CmdShowEffect},
    {GameCmdId::AllowMsg, 23, TCheckKind::None, CmdSwitch},
    {GameCmdId::LetShout, 24, TCheckKind::None, CmdSwitch},
    {GameCmdId::LetTrade, 25, TCheckKind::None, CmdSwitch},
    {GameCmdId::BanGuildChat, 26, TCheckKind::None, CmdSwitch},
    {GameCmdId::LetGuild, 27, TCheckKind::None, CmdSwitch},
    {GameCmdId::EndGuild, 28, TCheckKind::None, CmdEndGuild},
    {GameCmdId::AuthAlly, 29, TCheckKind::None, CmdAuthAlly},
    {GameCmdId::AllowGroupCall, 30, TCheckKind::None, CmdAllowGroupRecall},
    {GameCmdId::GroupCall, 31, TCheckKind::None, CmdGroupRecall},
    {GameCmdId::AllowGuildReCall, 32, TCheckKind::None, CmdSwitch},
    {GameCmdId::GuildReCall, 33, TCheckKind::None, CmdGuildRecall},
    {GameCmdId::Auth, 34, TCheckKind::None, CmdGuildAlly},
    {GameCmdId::AuthCancel, 35, TCheckKind::None, CmdGuildBreakAlly},
    {GameCmdId::ViewDiary, 36, TCheckKind::None, CmdNothing},
    {GameCmdId::AttackMode, 37, TCheckKind::None, CmdAttackMode},
    {GameCmdId::Rest, 38, TCheckKind::None, CmdRest},
    {GameCmdId::TakeOnHorse, 39, TCheckKind::None, CmdTakeOnHorse},
    {GameCmdId::TakeOffHorse, 40, TCheckKind::None, CmdTakeOffHorse},
    {GameCmdId::TestGa, 41, TCheckKind::Swallowed, nullptr},
    {GameCmdId::MapInfo, 42, TCheckKind::Record, CmdMapInfo},
    {GameCmdId::ClearBag, 43, TCheckKind::Record, CmdClearBag},
    {GameCmdId::ShowUseItemInfo, 44, TCheckKind::Record, CmdShowUseItemInfo},
    {GameCmdId::BindUseItem, 45, TCheckKind::Record, CmdBindUseItem},
    {GameCmdId::SbkDoor, 46, TCheckKind::None, CmdNothing},
    {GameCmdId::UserMove, 47, TCheckKind::None, CmdUserMove},
    {GameCmdId::Searching, 48, TCheckKind::None, CmdSearching},
    {GameCmdId::LockLogin, 49, TCheckKind::Record, CmdLockLogin},
    {GameCmdId::HumanLocal, 50, TCheckKind::Record, CmdHumanLocal},
    {GameCmdId::Move, 51, TCheckKind::Record, CmdMapMoveHuman},
    {GameCmdId::PositionMove, 52, TCheckKind::Record, CmdPositionMove},
    {GameCmdId::Info, 53, TCheckKind::Record, CmdHumanInfo},
    {GameCmdId::MobLevel, 54, TCheckKind::Record, CmdMobLevel},
    {GameCmdId::MobCount, 55, TCheckKind::Record, CmdMobCount},
    {GameCmdId::HumanCount, 56, TCheckKind::Record, CmdHumanCount},
    {GameCmdId::Kick, 57, TCheckKind::Record, CmdKickHuman},
    {GameCmdId::Ting, 58, TCheckKind::Record, CmdTing},
    {GameCmdId::SuperTing, 59, TCheckKind::Record, CmdSuperTing},
    {GameCmdId::MapMove, 60, TCheckKind::Record, CmdMapMove},
    {GameCmdId::Shutup, 61, TCheckKind::Record, CmdShutup},
    {GameCmdId::Map, 62, TCheckKind::Record, CmdShowMapInfo},
    {GameCmdId::ReleaseShutup, 63, TCheckKind::Record, CmdShutupRelease},
    {GameCmdId::ShutupList, 64, TCheckKind::Record, CmdShutupList},
    {GameCmdId::GameMaster, 65, TCheckKind::None, CmdModeSwitch},
    {GameCmdId::ObServer, 66, TCheckKind::None, CmdModeSwitch},
    {GameCmdId::SuperMan, 67, TCheckKind::None, CmdModeSwitch},
    {GameCmdId::Level, 68, TCheckKind::Record, CmdLevel},
    {GameCmdId::SabukWallGold, 69, TCheckKind::Record, CmdSabukWallGold},
    {GameCmdId::Recall, 70, TCheckKind::Record, CmdRecallHuman},
    {GameCmdId::ReGoto, 71, TCheckKind::Record, CmdReGotoHuman},
    {GameCmdId::Flag, 72, TCheckKind::Record, CmdShowHumanFlag},
    {GameCmdId::ShowOpen, 73, TCheckKind::None, CmdNothing},
    {GameCmdId::ShowUnit, 74, TCheckKind::None, CmdNothing},
    {GameCmdId::Attack, 75, TCheckKind::Swallowed, nullptr},
    {GameCmdId::Mob, 76, TCheckKind::Record, CmdMob},
    {GameCmdId::MobNpc, 77, TCheckKind::Record, CmdMobNpc},
    {GameCmdId::NpcScript, 78, TCheckKind::Record, CmdNpcScript},
    {GameCmdId::DelNpc, 79, TCheckKind::Record, CmdDelNpc},
    {GameCmdId::RecallMob, 80, TCheckKind::Record, CmdRecallMob},
    {GameCmdId::LuckPoint, 81, TCheckKind::Record, CmdLuckPoint},
    {GameCmdId::LotteryTicket, 82, TCheckKind::Record, CmdLotteryTicket},
    {GameCmdId::ReloadGuild, 83, TCheckKind::Record, CmdReloadGuild},
    {GameCmdId::ReloadLineNotice, 84, TCheckKind::Record, CmdReloadLineNotice},
    {GameCmdId::ReloadAbuse, 85, TCheckKind::Record, CmdReloadAbuse},
    {GameCmdId::FreePenalty, 86, TCheckKind::Record, CmdPkPoints},
    {GameCmdId::PkPoint, 87, TCheckKind::Record, CmdPkPoints},
    {GameCmdId::IncPkPoint, 88, TCheckKind::Record, CmdPkPoints},
    {GameCmdId::Make, 89, TCheckKind::Record, CmdMakeItem},
    {GameCmdId::ViewWhisper, 90, TCheckKind::Record, CmdViewWhisper},
    {GameCmdId::ReAlive, 91, TCheckKind::Record, CmdReAlive},
    {GameCmdId::Kill, 92, TCheckKind::Record, CmdKill},
    {GameCmdId::SuperMake, 93, TCheckKind::Record, CmdSuperMake},
    {GameCmdId::ChangeJob, 94, TCheckKind::Record, CmdChangeJob},
    {GameCmdId::ChangeGender, 95, TCheckKind::Record, CmdChangeGender},
    {GameCmdId::Hair, 96, TCheckKind::Record, CmdHair},
    {GameCmdId::BonusPoint, 97, TCheckKind::Record, CmdBonusPoint},
    {GameCmdId::DelBonuPoint, 98, TCheckKind::Record, CmdDelBonusPoint},
    {GameCmdId::RestBonuPoint, 99, TCheckKind::Record, CmdRestBonusPoint},
    {GameCmdId::SetPermission, 100, TCheckKind::Record, CmdSetPermission},
    {GameCmdId::ReNewLevel, 101, TCheckKind::Fixed6, CmdReNewLevel},
    {GameCmdId::DelGold, 102, TCheckKind::Record, CmdDelGold},
    {GameCmdId::AddGold, 103, TCheckKind::Fixed6, CmdAddGold},
    {GameCmdId::GameGold, 104, TCheckKind::Record, CmdControlPoint},
    {GameCmdId::GamePoint, 105, TCheckKind::Record, CmdControlPoint},
    {GameCmdId::CreditPoint, 106, TCheckKind::Record, CmdControlPoint},
    {GameCmdId::Training, 107, TCheckKind::Record, CmdTraining},
    {GameCmdId::DeleteItem, 108, TCheckKind::Record, CmdDeleteItem},
    {GameCmdId::DeleteSkill, 109, TCheckKind::Record, CmdDeleteSkill},
    {GameCmdId::OpTraining, 110, TCheckKind::Record, CmdTrainingSkill},
    {GameCmdId::ClearMission, 111, TCheckKind::Record, CmdClearMission},
    {GameCmdId::StartQuest, 112, TCheckKind::Record, CmdStartQuest},
    {GameCmdId::DenyIPaddrLogon, 113, TCheckKind::Record, CmdDenyLogon},
    {GameCmdId::ChangeDearName, 114, TCheckKind::Record, CmdRelationName},
    {GameCmdId::ChangeMasterName, 115, TCheckKind::Record, CmdRelationName},
    {GameCmdId::ClearMon, 116, TCheckKind::Record, CmdClearMon},
    {GameCmdId::DenyAccountLogon, 117, TCheckKind::Record, CmdDenyLogon},
    {GameCmdId::DenyCharNameLogon, 118, TCheckKind::Record, CmdDenyLogon},
    {GameCmdId::DelDenyIPLogon, 119, TCheckKind::Record, CmdDelDenyLogon},
    {GameCmdId::DelDenyAccountLogon, 120, TCheckKind::Record, CmdDelDenyLogon},
    {GameCmdId::DelDenyCharNameLogon, 121, TCheckKind::Record, CmdDelDenyLogon},
    {GameCmdId::ShowDenyIPLogon, 122, TCheckKind::Record, CmdShowDenyLogon},
    {GameCmdId::ShowDenyAccountLogon, 123, TCheckKind::Above5, CmdShowDenyLogon},
    {GameCmdId::ShowDenyCharNameLogon, 124, TCheckKind::Record, CmdShowDenyLogon},
    {GameCmdId::Mission, 125, TCheckKind::Record, CmdMission},
    {GameCmdId::MobPlace, 126, TCheckKind::Record, CmdMobPlace},
    {GameCmdId::SetMapMode, 127, TCheckKind::Fixed6, CmdSetMapMode},
    {GameCmdId::ShoweMapMode, 128, TCheckKind::Above5, CmdShowMapMode},
    {GameCmdId::StorageClearPassword, 129, TCheckKind::RecordSilent, CmdClrPassword},
    {GameCmdId::ContestPoint, 130, TCheckKind::Record, CmdContestPoint},
    {GameCmdId::StartContest, 131, TCheckKind::Record, CmdStartContest},
    {GameCmdId::EndContest, 132, TCheckKind::Record, CmdEndContest},
    {GameCmdId::Announcement, 133, TCheckKind::Record, CmdAnnouncement},
    {GameCmdId::DisableSendMsg, 134, TCheckKind::Record, CmdDisableSendMsg},
    {GameCmdId::EnableSendMsg, 135, TCheckKind::Record, CmdEnableSendMsg},
    {GameCmdId::RefineWeapon, 136, TCheckKind::Record, CmdRefineWeapon},
    {GameCmdId::DisableSendMsgList, 137, TCheckKind::Record, CmdDisableSendMsgList},
    {GameCmdId::BackStep, 138, TCheckKind::Fixed6, CmdBackStep},
    {GameCmdId::Ball, 139, TCheckKind::Swallowed, nullptr},
    {GameCmdId::ChangeLuck, 140, TCheckKind::Swallowed, nullptr},
    {GameCmdId::Hunger, 141, TCheckKind::Above5, CmdHunger},
    {GameCmdId::NameColor, 142, TCheckKind::Swallowed, nullptr},
    {GameCmdId::Transparecy, 143, TCheckKind::Swallowed, nullptr},
    {GameCmdId::Level0, 144, TCheckKind::Swallowed, nullptr},
    {GameCmdId::SetFlag, 145, TCheckKind::Record, CmdSetFlag},
    {GameCmdId::ReConnection, 146, TCheckKind::Exactly10, CmdReconnection},
    {GameCmdId::DisableFilter, 147, TCheckKind::Above5, CmdDisableFilter},
    {GameCmdId::ChangeUserFull, 148, TCheckKind::Fixed6, CmdChangeServerLimit},
    {GameCmdId::ChangeZenFastStep, 149, TCheckKind::Fixed6, CmdChangeServerLimit},
    {GameCmdId::OXQuizRoom, 150, TCheckKind::Swallowed, nullptr},
    {GameCmdId::Gsa, 151, TCheckKind::Swallowed, nullptr},
    {GameCmdId::ChangeItemName, 152, TCheckKind::Fixed6, CmdChangeItemName},
    {GameCmdId::FireBurn, 153, TCheckKind::Above5, CmdFireBurn},
    {GameCmdId::TestFire, 154, TCheckKind::Record, CmdTestFire},
    {GameCmdId::TestStatus, 155, TCheckKind::Above5, CmdTestStatus},
    {GameCmdId::DelGameGold, 156, TCheckKind::Fixed6, CmdDelGamePoint},
    {GameCmdId::AddGamePoint, 157, TCheckKind::Fixed6, CmdAddGamePoint},
    {GameCmdId::TestGoldChange, 158, TCheckKind::Swallowed, nullptr},
    {GameCmdId::ReloadAdmin, 159, TCheckKind::Fixed6, CmdReloadAdmin},
    {GameCmdId::ReloadNpc, 160, TCheckKind::Above5, CmdReloadNpc},
    {GameCmdId::ReloadManage, 161, TCheckKind::Record, CmdReloadManage},
    {GameCmdId::ReloadRobotManage, 162, TCheckKind::Fixed6, CmdReloadRobotManage},
    {GameCmdId::ReloadRobot, 163, TCheckKind::Record, CmdReloadRobot},
    {GameCmdId::ReloadMonitems, 164, TCheckKind::Above5, CmdReloadMonItems},
    {GameCmdId::ReloadDiary, 165, TCheckKind::Swallowed, nullptr},
    {GameCmdId::ReloadItemDB, 166, TCheckKind::Record, CmdReloadTable},
    {GameCmdId::ReloadMagicDB, 167, TCheckKind::Record, CmdReloadTable},
    {GameCmdId::ReloadMonsterDB, 168, TCheckKind::Record, CmdReloadTable},
    {GameCmdId::ReLoadMinMap, 169, TCheckKind::Record, CmdReloadTable},
    {GameCmdId::AdjuestTLevel, 170, TCheckKind::Record, CmdAdjustLevel},
    {GameCmdId::AdjuestExp, 171, TCheckKind::Record, CmdAdjustExp},
    {GameCmdId::AddGuild, 172, TCheckKind::Record, CmdAddGuild},
    {GameCmdId::DelGuild, 173, TCheckKind::Record, CmdDelGuild},
    {GameCmdId::ChangeSabukLord, 174, TCheckKind::Record, CmdChangeSabukLord},
    {GameCmdId::ForcedWallConQuestWar, 175, TCheckKind::Record, CmdForcedWallConquestWar},
    {GameCmdId::AddToItemEvent, 176, TCheckKind::Swallowed, nullptr},
    {GameCmdId::AddToItemEventAspieces, 177, TCheckKind::Swallowed, nullptr},
    {GameCmdId::ItemEventList, 178, TCheckKind::Swallowed, nullptr},
    {GameCmdId::StartIngGiftNO, 179, TCheckKind::Swallowed, nullptr},
    {GameCmdId::DeleteAllItemEvent, 180, TCheckKind::Swallowed, nullptr},
    {GameCmdId::StartItemEvent, 181, TCheckKind::Swallowed, nullptr},
    {GameCmdId::ItemEventTerm, 182, TCheckKind::Swallowed, nullptr},
    {GameCmdId::AdjuestTestLevel, 183, TCheckKind::Swallowed, nullptr},
    {GameCmdId::OpDeleteSkill, 184, TCheckKind::Swallowed, nullptr},
    {GameCmdId::ChangeWeaponDura, 185, TCheckKind::Swallowed, nullptr},
    {GameCmdId::ReloadGuildAll, 186, TCheckKind::Swallowed, nullptr},
    {GameCmdId::SpiritStart, 187, TCheckKind::Above5, CmdSpiritStart},
    {GameCmdId::SpiritStop, 188, TCheckKind::Above5, CmdSpiritStop},
    {GameCmdId::TestServerConfig, 189, TCheckKind::Record, CmdTestServerConfig},
    {GameCmdId::ServerStatus, 190, TCheckKind::Swallowed, nullptr},
    {GameCmdId::TestGetBagItem, 191, TCheckKind::Record, CmdTestGetBagItems},
    {GameCmdId::MobFireBurn, 192, TCheckKind::Record, CmdMobFireBurn},
    {GameCmdId::TestSpeedMode, 193, TCheckKind::Record, CmdTestSpeedMode},
}};

// Dispatch::Compare finds a row by position, as rows[order - 1], and never reads nOrder, so the
// written number must agree with the place in the table. Run names its ranges by these numbers:
// Compare(8, 48) reads indexes 7 to 47. A row inserted in the middle shifts all later ones, so
// their numbers and the range ends in Run (7, 48, 49, 137, 152) have to move with it, or a command
// slips to the other side of the plug-in hook, the red broadcast or a permission gate.
constexpr bool OrdersRunInSequence() {
  // Indexes start at 0 and orders at 1: kRows[0] holds 1 and kRows[48] holds 49, the row Run
  // compares on its own. If rows 49 and 50 changed places, i = 48 would find 50 where 49 is due
  // and the check would fail there.
  for (int i = 0; i < kCommandOrderCount; ++i)
    if (kRows[i].nOrder != i + 1) return false;
  return true;
}
// Compare takes the word from GameCmd(row.Slot), so two rows with one slot would answer to the
// same word. The lower order would match first and Run would return, which leaves the second row
// out of reach. This compares slots, not words: two different slots whose records hold the same
// word pass here, and at run time the lower order wins.
constexpr bool SlotsAreDistinct() {
  // One mark for each slot number, all false at the start; the empty braces matter, because a
  // constant evaluation may not read an uninitialised element.
  std::array<bool, kGameCmdCount> seen{};
  for (const TCommandRow& row : kRows) {
    const auto slot = static_cast<size_t>(row.Slot);
    // The range is tested before the mark is read. The other way round, a slot past the end would
    // index outside the array and break the constant evaluation itself, where now it gives a plain
    // false.
    if (slot >= kGameCmdCount || seen[slot]) return false;
    // Marked only after the test; marked earlier, each row would collide with itself.
    seen[slot] = true;
  }
  // True means that no slot is used twice, not that each slot has a row. A slot without a row is
  // accepted here, and its word is then never matched by the dispatcher.
  return true;
}
// Both checks run while compiling, so a misnumbered table stops the build and costs nothing at run
// time. The 193 in the text is written by hand and has to follow kCommandOrderCount when rows are
// added.
static_assert(OrdersRunInSequence(), "every order from 1 to 193 once, in sequence");
// Catches a copied row that was given its new order but kept the old slot, which the sequence
// check lets through.
static_assert(SlotsAreDistinct(), "no slot twice");

}  // namespace

// The table itself is local to this file, so this reference is how the dispatcher reaches it. It
// refers to constant data that lasts for the whole program: a caller may keep it but not change
// it.
const std::array<TCommandRow, kCommandOrderCount>& CommandRows() { return kRows; }

// Compare calls this once the word has matched and before the handler runs. A false answer stops
// the handler only: Compare still reports a match, so the word is used up, no later row is tried
// and the unknown-command line is not sent. The red line sent here is therefore the only answer a
// refused player gets, and the kinds that refuse without it leave the player with no reply.
bool PassesCommandCheck(TPlayObject& PlayObject, const TCommandRow& Row) {
  // The table row says which kind of check applies; the limits come from the slot's record. The
  // two are joined here by the slot.
  const TGameCmd& cmd = GameCmd(Row.Slot);
  const int permission = PlayObject.btPermission;
  // The shared last step of several kinds: true without a word, or the red line and false. It
  // captures by reference, which holds because it is used only within this call.
  const auto record = [&] {
    // The minimum itself passes: with a minimum of 3, permission 3 goes on and permission 2 gets
    // the red line.
    if (permission >= cmd.nMinPermission) return true;
    PlayObject.SysMsg("权限不够！！！"_gbk, mcRed, mtHint);
    return false;
  };
  // Every case returns, so none falls into the next. For the rows from 138 on, the gates in Run
  // have already acted: off a test server, permission 4 never gets here for order 145, even if the
  // record's minimum is 3.
  switch (Row.Check) {
    case TCheckKind::Record:
      return record();
    // The same minimum as Record without the red line, so a refused player is not told that the
    // word exists. StorageClearPassword is the row that uses it.
    case TCheckKind::RecordSilent:
      return permission >= cmd.nMinPermission;
    case TCheckKind::MinMax:
      // Both ends are inclusive: with a minimum of 2 and a maximum of 5, permissions 2 to 5 pass,
      // 6 is refused here and 1 by record(). Returning at once keeps a player from getting the red
      // line twice when the minimum lies above the maximum.
      if (permission > cmd.nMaxPermission) {
        PlayObject.SysMsg("权限不够！！！"_gbk, mcRed, mtHint);
        return false;
      }
      return record();
    // The fixed floor comes first and refuses silently; only from 6 up is the record asked. With a
    // record minimum of 8, permission 5 gets no reply, 7 gets the red line and 8 passes. A record
    // minimum below 6 therefore cannot open the command to lower permissions, not even on a test
    // server, where the gates in Run let everyone through.
    case TCheckKind::Fixed6:
      return permission >= 6 && record();
    // For whole numbers this is the same bound as Fixed6: 5 fails and 6 goes on to the record. A
    // change to one of the two leaves the other as it was.
    case TCheckKind::Above5:
      return permission > 5 && record();
    // Equality, not a floor: 11 is refused just as 9 is, both silently. The record still applies
    // after it, so a minimum above 10 closes the command to everyone, and permission 10 then sees
    // the red line.
    case TCheckKind::Exactly10:
      return permission == 10 && record();
    // The record's minimum is not looked at, so raising it does not restrict these commands. Any
    // condition has to be in the handler, as CmdGuildAlly does with IsGuildChief.
    case TCheckKind::None:
      return true;
    // Refused for every permission and without a message. The rows of this kind carry a null
    // handler, which Compare tests only after this check has passed. Giving such a row a handler
    // is not enough to bring it to life: its kind has to change too, or the answer stays false.
    case TCheckKind::Swallowed:
      return false;
  }
  // Reached only by a value that has no case above. A kind added to TCheckKind but not to the
  // switch ends here, so its commands are refused in silence, not opened to everyone.
  return false;
}
