/*
 * Runs the thread that does the slow work with the database server: storing characters, loading
 * them for logins and hero requests, and changing the gold of players who are offline. Other
 * threads put jobs into three queues under lock_ and wake the thread. Each pass takes the saves
 * first, then the loads, then the gold changes, and holds no lock while it waits for the server.
 * Loaded characters go to the world, refused logins back to the main loop. A save stays in its
 * queue until it is stored or written to a recovery file, because loads and gold changes look
 * there before they trust the database.
 */
#include "links/front_engine.h"

#include <boost/asio/post.hpp>

#include <algorithm>
#include <chrono>
#include <exception>

#include "gate/run_socket.h"
#include "links/db_recovery.h"
#include "links/link_world.h"
#include "platform/clock.h"
#include "platform/event_loop.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/day_phase.h"
#include "shared/logs.h"
#include "shared/text_routines.h"

TFrontEngine* FrontEngine = nullptr;

namespace {

// From this many failures on, the warning is logged and a failed save ends the pass over the
// saves.
constexpr int32_t kFailLatch = 10;
// A result must stay below this, which also keeps it within an int32_t.
constexpr int64_t kGoldLimit = 2000000000;

void log_gold(const TGoldChangeInfo& change, std::string_view why) {
  MainOutMessage("[RunDB] gold change of " + IntToStr(change.nGold) + " for " + change.sCharName + " (ordered by " +
                 change.sGmName + ") not made: " + std::string(why));
}

}  // namespace

TFrontEngine::TFrontEngine(TDBSocket& Socket, EventLoop& MainLoop) : client_(Socket), main_loop_(MainLoop) {
  // The client watches the same flag, so a stop can also cut short a request that is waiting for
  // its reply.
  client_.SetStopFlag(&terminated_);
}

TFrontEngine::~TFrontEngine() { Terminate(); }

void TFrontEngine::Resume() {
  // A second call starts no second thread, and after Terminate the engine cannot be started again.
  if (thread_.joinable() || terminated_) return;
  thread_ = std::thread([this] { Execute(); });
}

void TFrontEngine::Terminate() {
  // The flag is set before the wake, so the woken thread sees it and leaves its loop. Jobs not
  // finished by then stay in their queues, where WriteRecoveryFiles can still pick up the saves. A
  // second call, as from the destructor, finds nothing to join.
  terminated_ = true;
  wake();
  if (thread_.joinable()) thread_.join();
}

void TFrontEngine::wake() {
  {
    std::lock_guard<std::mutex> guard(wake_lock_);
    // The flag remembers a wake that comes while the thread is busy with a pass; a bare notify
    // would be lost then.
    work_queued_ = true;
  }
  wake_.notify_one();
}

// --- The main thread ---

void TFrontEngine::QueueLoad(std::string_view sAccount, std::string_view sCharName, std::string_view sAddress,
                             int32_t nSessionNo, int32_t nClientVersion, int32_t nPayMode, int32_t nPayValue,
                             int32_t nSocket, int32_t nGateSessionIdx, int32_t nGateIdx, uint8_t btCertFlag) {
  auto job = std::make_unique<LoadJob>();
  TLoadDBInfo& info = job->Info;
  info.sAccount = sAccount;
  info.sCharName = sCharName;
  info.sAddress = sAddress;
  info.nSessionNo = nSessionNo;
  info.nClientVersion = nClientVersion;
  info.nPayMode = nPayMode;
  info.nPayValue = nPayValue;
  info.nSocket = nSocket;
  info.nGateSessionIdx = nGateSessionIdx;
  info.nGateIdx = nGateIdx;
  info.btCertFlag = btCertFlag;
  info.dwQueueTick = GetTickCount();
  {
    // The job is filled before the lock is taken, so the lock is held only for the push.
    ScopedLock guard(lock_);
    LoadQueue.push_back(std::move(job));
  }
  wake();
}

void TFrontEngine::QueueReloadOfPlayer(std::string_view sHeroName, std::string_view sText, uint8_t btMode,
                                       TPlayObject* PlayObject) {
  if (!PlayObject) return;
  PlayObject->boHeroRequestPending = 1;
  auto job = std::make_unique<LoadJob>();
  TLoadDBInfo& info = job->Info;
  info.sAccount = PlayObject->sAccount.view();
  info.sCharName = sHeroName;
  info.sAddress = PlayObject->sIPAddr.view();
  info.sText = std::string(sText);
  info.nSessionNo = PlayObject->nSelectID;
  // The entry split the version into its whole hundred millions and the rest.
  info.nClientVersion = static_cast<int32_t>(int64_t{PlayObject->nSoftVersionDateEx} + PlayObject->nSoftVersionDate);
  info.nPayMode = PlayObject->nPayMode;
  info.nPayValue = PlayObject->nPayType;
  info.nSocket = PlayObject->nSocket;
  info.nGateSessionIdx = PlayObject->wGateSessionIdx;
  info.nGateIdx = PlayObject->nGateIdx;
  info.btCertFlag = PlayObject->btCertFlag;
  info.dwQueueTick = GetTickCount();
  info.PlayObject = PlayObject;
  // Marks a hero request: work_load then does not look for the character in the world, and a
  // failure is answered through nResult instead of closing the session.
  info.boReload = 1;
  info.btReloadMode = btMode;
  {
    ScopedLock guard(lock_);
    LoadQueue.push_back(std::move(job));
  }
  wake();
}

// Takes over a save. True means that a save of the same account and character was pending and got
// the newer record; false means that a new job was queued, or that there was nothing to queue.
bool TFrontEngine::QueueSave(std::unique_ptr<TSaveRcd> SaveRcd) {
  if (!SaveRcd) return false;
  ScopedLock guard(lock_);
  for (const std::shared_ptr<SaveJob>& job : SaveQueue) {
    if (job->Rcd.sAccount == SaveRcd->sAccount && job->Rcd.sCharName == SaveRcd->sCharName) {
      // Only the record is replaced. Retry count and tick stay, so fresh content neither resets
      // the count of refusals nor goes out before the retry interval is over.
      job->Rcd.HumanRcd = SaveRcd->HumanRcd;
      // The content on its way is older than this: it must go again.
      if (job->boInFlight) job->boReplaced = true;
      return true;
    }
  }
  auto job = std::make_shared<SaveJob>();
  job->Rcd = std::move(*SaveRcd);
  SaveQueue.push_back(std::move(job));
  // wake takes wake_lock_ while lock_ is held. That order is fine because Execute lets wake_lock_
  // go before the next pass takes lock_.
  wake();
  return false;
}

void TFrontEngine::QueueGoldChange(std::string_view sGmName, std::string_view sCharName, int32_t nGold) {
  {
    ScopedLock guard(lock_);
    GoldQueue.push_back(TGoldChangeInfo{std::string(sGmName), std::string(sCharName), nGold});
  }
  wake();
}

// Stays true while the save is on its way to the server, since a job leaves SaveQueue only after
// the answer.
bool TFrontEngine::IsSaving(std::string_view sAccount, std::string_view sCharName) {
  ScopedLock guard(lock_);
  return std::any_of(SaveQueue.begin(), SaveQueue.end(), [&](const std::shared_ptr<SaveJob>& job) {
    return job->Rcd.sAccount.view() == sAccount && job->Rcd.sCharName.view() == sCharName;
  });
}

// Goes by the player's identity and not by name, so a pending hero save counts for the player it
// belongs to.
bool TFrontEngine::SavePendingFor(ObjectId PlayObject) {
  if (PlayObject == 0) return false;
  ScopedLock guard(lock_);
  return std::any_of(SaveQueue.begin(), SaveQueue.end(),
                     [&](const std::shared_ptr<SaveJob>& job) { return job->Rcd.PlayObject.id() == PlayObject; });
}

// Asks by name alone, because a gold change carries no account.
bool TFrontEngine::save_pending_for(std::string_view sCharName) {
  ScopedLock guard(lock_);
  return std::any_of(SaveQueue.begin(), SaveQueue.end(),
                     [&](const std::shared_ptr<SaveJob>& job) { return job->Rcd.sCharName.view() == sCharName; });
}

bool TFrontEngine::SaveQueueEmpty() {
  ScopedLock guard(lock_);
  return SaveQueue.empty();
}

int TFrontEngine::SaveQueueCount() {
  ScopedLock guard(lock_);
  return static_cast<int>(SaveQueue.size());
}

bool TFrontEngine::SaveQueueBusy() { return SaveQueueCount() >= kSaveQueueBusy; }

int TFrontEngine::LoadQueueCount() {
  ScopedLock guard(lock_);
  return static_cast<int>(LoadQueue.size());
}

// Copies the loads still queued; those the thread has already moved to its work list are not among
// them.
std::vector<TLoadDBInfo> TFrontEngine::PendingLoads() {
  ScopedLock guard(lock_);
  std::vector<TLoadDBInfo> out;
  for (const std::unique_ptr<LoadJob>& job : LoadQueue) out.push_back(job->Info);
  return out;
}

// Includes the saves the thread is working on, because the work list only shares the jobs of
// SaveQueue.
std::vector<TSaveRcd> TFrontEngine::PendingSaves() {
  ScopedLock guard(lock_);
  std::vector<TSaveRcd> out;
  for (const std::shared_ptr<SaveJob>& job : SaveQueue) out.push_back(job->Rcd);
  return out;
}

int TFrontEngine::GoldQueueCount() {
  ScopedLock guard(lock_);
  return static_cast<int>(GoldQueue.size());
}

void TFrontEngine::CancelLoad(int32_t nGateIdx, int32_t nSocket, int32_t nGateSessionIdx) {
  // Gate, socket and gate session together name the login. Entries of the work list become null
  // once they are dealt with, hence the test of the pointer.
  auto same = [&](const std::unique_ptr<LoadJob>& job) {
    return job && job->Info.nGateIdx == nGateIdx && job->Info.nSocket == nSocket &&
           job->Info.nGateSessionIdx == nGateSessionIdx;
  };
  ScopedLock guard(lock_);
  // Searches from the newest job back and cancels one job a call. Both lists are searched under
  // one hold of the lock, so a job that work_loads moves back for a retry cannot slip through
  // between them.
  for (size_t i = LoadQueue.size(); i-- > 0;) {
    if (same(LoadQueue[i])) {
      LoadQueue.erase(LoadQueue.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
  // The thread has it: it drops the load, and its answer, when it comes to it.
  for (size_t i = LoadWorkList.size(); i-- > 0;) {
    if (same(LoadWorkList[i]) && !LoadWorkList[i]->boCancelled) {
      // The job is only marked and not erased: work_loads uses it without the lock and counts on
      // its place in the list.
      LoadWorkList[i]->boCancelled = true;
      return;
    }
  }
}

int TFrontEngine::UnsavedCount() {
  ScopedLock guard(lock_);
  return static_cast<int>(unsaved_.size());
}

bool TFrontEngine::is_unsaved(std::string_view sAccount, std::string_view sCharName) {
  ScopedLock guard(lock_);
  return unsaved_.count({std::string(sAccount), std::string(sCharName)}) > 0;
}

// Writes each pending save to a recovery file in the working directory and takes it off the queue.
// A save whose file cannot be written stays queued, and the result counts only the files written.
int TFrontEngine::WriteRecoveryFiles() {
  ScopedLock guard(lock_);
  int written = 0;
  for (auto it = SaveQueue.begin(); it != SaveQueue.end();) {
    const TSaveRcd& rcd = (*it)->Rcd;
    std::string path, err;
    if (!WriteDBRecoveryFile(rcd, path, &err)) {
      MainOutMessage("[RunDB] !!! character " + rcd.sCharName.str() + " of account " + rcd.sAccount.str() +
                     " is NOT saved and its recovery file " + path + " could not be written: " + err);
      ++it;
      continue;
    }
    MainOutMessage("[RunDB] !!! character " + rcd.sCharName.str() + " of account " + rcd.sAccount.str() +
                   " was not taken by the database server; its record is in " + path);
    (*it)->boRemoved = true;
    // The messages that use rcd come before this, because erasing may free the job it refers to.
    it = SaveQueue.erase(it);
    ++written;
  }
  return written;
}

// Offers the recovery files of a directory to the database server as ordinary saves and returns
// how many were queued. The files stay in place until recovery_file_stored moves them.
int TFrontEngine::RestoreRecoveryFiles(const std::string& sDir) {
  int offered = 0;
  for (const std::string& name : FindDBRecoveryFiles(sDir)) {
    const std::string path = sDir.empty() ? name : sDir + "/" + name;
    const std::optional<std::string> bytes = read_file(path);
    auto job = std::make_shared<SaveJob>();
    // This reason stands when the file gave no bytes; otherwise ReadDBRecoveryFile puts its own in
    // its place.
    std::string why = "it cannot be read";
    if (!bytes || !ReadDBRecoveryFile(*bytes, job->Rcd, &why)) {
      MainOutMessage("[RunDB] recovery file " + name + " is not restored: " + why + "; it stays");
      continue;
    }
    const std::string who = "character " + job->Rcd.sCharName.str() + " of account " + job->Rcd.sAccount.str();
    // The name marks the job as a restored one: try_save hands it to recovery_file_stored once the
    // server has taken it.
    job->sRecoveryFile = name;
    job->Rcd.dwSaveTick = GetTickCount();
    // A file written after too many refusals carries the full count. Kept, it would send the save
    // back to a file at the first new refusal.
    job->Rcd.nRetryCount = 0;
    {
      ScopedLock guard(lock_);
      recovery_dir_ = sDir;
      // Looking for a newer save and queueing this one happen under one lock, so no save can come
      // in between and then be followed by the older record.
      const bool pending = std::any_of(SaveQueue.begin(), SaveQueue.end(), [&](const std::shared_ptr<SaveJob>& j) {
        return j->Rcd.sAccount == job->Rcd.sAccount && j->Rcd.sCharName == job->Rcd.sCharName &&
               j->Rcd.boIsHero == job->Rcd.boIsHero;
      });
      if (pending) {
        MainOutMessage("[RunDB] recovery file " + name + " is not restored: a newer save of " + who +
                       " is pending; it stays");
        continue;
      }
      SaveQueue.push_back(job);
    }
    MainOutMessage("[RunDB] recovery file " + name + ": " + who + " offered to the database server");
    ++offered;
  }
  if (offered > 0) wake();
  return offered;
}

// Finishes a restored save. The lock covers only the directory and the unsaved list; the file is
// moved after it is released. A file from an earlier run has no entry in the unsaved list, and the
// erase then does nothing.
void TFrontEngine::recovery_file_stored(const SaveJob& job) {
  std::string dir, moved_to, err;
  {
    ScopedLock guard(lock_);
    dir = recovery_dir_;
    // The database holds the character's last record again: it may log in.
    unsaved_.erase({job.Rcd.sAccount.str(), job.Rcd.sCharName.str()});
  }
  const std::string who = "character " + job.Rcd.sCharName.str() + " of account " + job.Rcd.sAccount.str();
  if (MoveRestoredDBRecoveryFile(job.sRecoveryFile, moved_to, &err, dir))
    MainOutMessage("[RunDB] recovery file " + job.sRecoveryFile + ": " + who + " stored by the database server; the file is now " + moved_to);
  else
    MainOutMessage("[RunDB] recovery file " + job.sRecoveryFile + ": " + who +
                   " stored by the database server, but the file could not be moved: " + err);
}

// --- The thread ---

void TFrontEngine::Execute() {
  while (!terminated_) {
    // An exception that left the thread's function would end the whole process.
    try {
      ProcessGameDate();
      UpdateDayPhase();
    } catch (...) {
      MainOutMessage("[Exception] TFrontEngine::Execute");
    }
    std::unique_lock<std::mutex> pause(wake_lock_);
    // Returns at once if work was queued during the pass, otherwise after at most a millisecond.
    // Passes therefore go on without new work, which is what retries saves and loads that had to
    // wait.
    wake_.wait_for(pause, std::chrono::milliseconds(1), [this] { return work_queued_; });
    // Clearing the flag loses no work: a job is pushed before its wake, so the next pass finds it
    // in the queue.
    work_queued_ = false;
  }
}

void TFrontEngine::UpdateDayPhase() { LightPhase = DayPhaseOfHour(DecodeDateTime(Now()).hour); }

void TFrontEngine::ProcessGameDate() {
  // Holds the step reached, which the log names after an exception.
  int code = 0;
  try {
    warn_if_link_failing();
    code = 1;
    {
      ScopedLock guard(lock_);
      // The saves are copied as shared pointers and stay in SaveQueue, so IsSaving still sees them
      // and QueueSave can still replace their content. Loads and gold changes are moved out
      // instead, leaving empty queues for new work.
      SaveWorkList = SaveQueue;
      LoadQueue.swap(LoadWorkList);
      gold_work_.swap(GoldQueue);
    }
    code = 2;
    // Saves go before loads, so a login waiting for its character's last save can often be served
    // in the same pass.
    work_saves();
    code = 3;
    SaveWorkList.clear();
    code = 4;
    work_loads();
    code = 5;
    {
      // CancelLoad reads this list from another thread, so even clearing it needs the lock.
      ScopedLock guard(lock_);
      LoadWorkList.clear();
    }
    code = 6;
    work_gold_changes();
  } catch (const std::exception& e) {
    MainOutMessage("[Exception] TFrontEngine::ProcessGameDate Code:" + IntToStr(code));
    MainOutMessage(e.what());
    // What this pass did not finish stays queued.
    ScopedLock guard(lock_);
    // The saves need no return, since they never left SaveQueue.
    SaveWorkList.clear();
    // Null entries are loads already dealt with; the rest go back for the next pass.
    for (std::unique_ptr<LoadJob>& job : LoadWorkList)
      if (job && !job->boCancelled) LoadQueue.push_back(std::move(job));
    LoadWorkList.clear();
    GoldQueue.insert(GoldQueue.end(), gold_work_.begin(), gold_work_.end());
    gold_work_.clear();
  }
}

void TFrontEngine::warn_if_link_failing() {
  if (client_.FailCount() < kFailLatch) return;
  const int64_t now = GetTickCount();
  // Passes come about every millisecond, so the warning is held to one in more than a second.
  if (now - warn_tick_ <= 1000) return;
  warn_tick_ = now;
  MainOutMessage("数据库服务器出现异常，请重新启动数据库服务器！！！"_gbk);
}

void TFrontEngine::work_saves() {
  for (const std::shared_ptr<SaveJob>& job : SaveWorkList) {
    // False from try_save ends the pass; the saves not reached stay in SaveQueue for the next one.
    if (terminated_ || !try_save(job)) break;
  }
}

// Sends one save in three steps: copy it under the lock, send the copy without the lock, settle
// the outcome under the lock again. The main thread can therefore queue and replace saves during
// the wait for the server. True lets the pass go on to the next save, also when this one was
// skipped.
bool TFrontEngine::try_save(const std::shared_ptr<SaveJob>& job) {
  TSaveRcd sent;
  {
    ScopedLock guard(lock_);
    if (job->boRemoved) return true;
    // Nothing can go while the link is down; every save stays pending for the reconnect.
    if (!client_.DBSocketConnected()) return false;
    // Only a save that was tried before waits for the interval; a new one goes out at once.
    if (job->boTried && GetTickCount() - job->Rcd.dwSaveTick <= kSaveRetryInterval) return true;
    sent = job->Rcd;
    job->boInFlight = true;
    // Cleared together with the copy, so afterwards it tells whether newer content came while this
    // copy was under way.
    job->boReplaced = false;
  }
  const bool ok = client_.DBSaveHumanRcd(sent.sAccount.view(), sent.sCharName.view(), sent.nSessionNo, sent.HumanRcd,
                                         sent.boIsHero);
  bool done = false;
  bool parked = false;
  {
    ScopedLock guard(lock_);
    job->boInFlight = false;
    job->boTried = true;
    if (!ok) {
      // A link that went down is waited for; only a connected server's refusals count.
      if (client_.DBSocketConnected()) ++job->Rcd.nRetryCount;
      job->Rcd.dwSaveTick = GetTickCount();
      if (job->Rcd.nRetryCount >= kSaveRefusalLimit && !job->boRemoved) parked = park_refused_save(job);
    } else if (job->boReplaced) {
      // The server stored the older content. The job stays queued and, counted as untried, sends
      // the newer record in the next pass without waiting.
      job->boTried = false;
    } else if (!job->boRemoved) {
      remove_save(job);
      done = true;
    }
  }
  // The file is moved only now, after the lock is released, so the disk does not hold up the other
  // threads.
  if (done && !job->sRecoveryFile.empty()) recovery_file_stored(*job);
  // The world is told once the save has left the queue, whether for the database or for a file.
  // Hero saves are not reported.
  if ((done || parked) && !sent.boIsHero) {
    if (LinkWorld* world = link_world()) world->SetSaveHandled(sent.PlayObject.id());
  }
  // While the link fails, one save a pass is enough to find out whether it is back.
  return ok || client_.FailCount() < kFailLatch;
}

// Gives up on a save refused too often and puts it into a recovery file. The caller holds lock_.
// The save leaves the queue only after the file is written; if writing fails it stays pending, and
// the next refusal tries the file again.
bool TFrontEngine::park_refused_save(const std::shared_ptr<SaveJob>& job) {
  const TSaveRcd& rcd = job->Rcd;
  std::string path, err;
  if (!WriteDBRecoveryFile(rcd, path, &err)) {
    MainOutMessage("[RunDB] !!! the database server refused the record of character " + rcd.sCharName.str() +
                   " of account " + rcd.sAccount.str() + " " + IntToStr(rcd.nRetryCount) +
                   " times and its recovery file " + path + " could not be written (" + err +
                   "): the save stays pending");
    return false;
  }
  MainOutMessage("[RunDB] !!! the database server refused the record of character " + rcd.sCharName.str() +
                 " of account " + rcd.sAccount.str() + " " + IntToStr(rcd.nRetryCount) +
                 " times: it is NOT in the database; its record is in " + path +
                 ", and its logins are refused until it is restored");
  // From here on work_load refuses to load this character, until recovery_file_stored takes the
  // entry out.
  unsaved_.insert({rcd.sAccount.str(), rcd.sCharName.str()});
  remove_save(job);
  return true;
}

// Needs lock_ held by the caller. The mark makes try_save pass over the job if a work list still
// holds it.
void TFrontEngine::remove_save(const std::shared_ptr<SaveJob>& job) {
  job->boRemoved = true;
  const auto it = std::find(SaveQueue.begin(), SaveQueue.end(), job);
  if (it != SaveQueue.end()) SaveQueue.erase(it);
}

void TFrontEngine::work_loads() {
  for (size_t i = 0;; ++i) {
    LoadJob* job = nullptr;
    {
      ScopedLock guard(lock_);
      if (i >= LoadWorkList.size()) break;
      // The plain pointer stays valid without the lock: other threads may mark a job of this list
      // as cancelled, but do not take it out.
      job = LoadWorkList[i].get();
      if (!job) continue;
      if (job->boCancelled) {
        LoadWorkList[i].reset();
        continue;
      }
    }
    std::unique_ptr<TUserOpenInfo> open;
    const LoadResult result = work_load(*job, open);
    std::unique_ptr<LoadJob> finished;
    {
      ScopedLock guard(lock_);
      // A load cut short by the stop is not the character's fault: it stays queued.
      if ((result == LoadResult::Retry || terminated_) && !job->boCancelled) {
        // The load goes to the end of LoadQueue and is tried again in a later pass. A cancelled
        // one is not put back and falls through to be dropped.
        LoadQueue.push_back(std::move(LoadWorkList[i]));
        continue;
      }
      // Taken out under the lock, after which CancelLoad can no longer reach the job and its
      // cancelled mark is final.
      finished = std::move(LoadWorkList[i]);
    }
    // A cancelled load's session is gone: its answer goes nowhere.
    if (finished->boCancelled) continue;
    if (open) hand_over(*finished, std::move(open));
    // Only a failed login closes the session; a hero request gets its failure as an answer.
    if (result == LoadResult::Failed && !finished->Info.boReload) refuse_session(finished->Info);
  }
}

// Decides on one load: Retry puts it back, Failed refuses a login, Done leaves an answer in open.
// A login whose character is still in the world first asks that player to leave and is retried, is
// retried again while the save is pending, and reads the database once the save is stored.
TFrontEngine::LoadResult TFrontEngine::work_load(LoadJob& job, std::unique_ptr<TUserOpenInfo>& open) {
  const TLoadDBInfo& info = job.Info;
  const std::string_view account = info.sAccount.view();
  const std::string_view name = info.sCharName.view();
  // The world is asked first: a player that leaves is taken off the list and has its save queued
  // in one step, so once it is no longer found its save is pending. Asked the other way round, a
  // player leaving between the two questions would be in neither, and its stale record would be
  // loaded before its last save was stored.
  LinkWorld* world = link_world();
  if (!info.boReload && world && world->FindPlayerByAccountAndName(account, name)) {
    world->MarkPlayerForSoftClose(account, name);
    return LoadResult::Retry;
  }
  // Creating or deleting a hero reads no record, so only logins and hero loads wait for a pending
  // save.
  const bool waits_for_save = !info.boReload || info.btReloadMode == 0;
  if (waits_for_save && IsSaving(account, name)) return LoadResult::Retry;
  // The database holds an older record than the recovery file: loading it would bring back what
  // the character has since lost, sold or given.
  if (waits_for_save && is_unsaved(account, name)) {
    MainOutMessage("[RunDB] login of character " + info.sCharName.str() + " of account " + info.sAccount.str() +
                   " refused: its last record is in a recovery file, not in the database");
    if (!info.boReload) return LoadResult::Failed;
    open = std::make_unique<TUserOpenInfo>();
    open->sAccount = info.sAccount;
    open->sCharName = info.sCharName;
    open->LoadInfo = info;
    // A hero load still gets an answer, with the same -1 as a load that failed.
    open->nResult = -1;
    return LoadResult::Done;
  }
  auto o = std::make_unique<TUserOpenInfo>();
  o->sAccount = info.sAccount;
  o->sCharName = info.sCharName;
  o->LoadInfo = info;
  if (!info.boReload) {
    if (!client_.DBLoadHumanRcd(account, name, info.sAddress.view(), info.nSessionNo, o->HumanRcd))
      return LoadResult::Failed;
    // A save that came while the record was on its way holds newer content than the reply.
    if (IsSaving(account, name)) return LoadResult::Retry;
    open = std::move(o);
    return LoadResult::Done;
  }
  switch (info.btReloadMode) {
    case 0:
      // The answers differ by request: a load gives 1 or -1, a creation the number from
      // DBQueryCount, a deletion 1 or 0.
      o->nResult = client_.DBLoadHumanRcdEx(account, name, info.sAddress.view(), info.nSessionNo, o->HumanRcd) ? 1 : -1;
      // Looks again after the load, because a save queued meanwhile is newer than the record just
      // read.
      if (IsSaving(account, name)) return LoadResult::Retry;
      break;
    case 1:
      o->nResult = client_.DBQueryCount(name, info.sText);
      break;
    case 2:
      o->nResult = client_.DBQueryCheck(account, name, info.sAddress.view(), info.nSessionNo) ? 1 : 0;
      break;
    default:
      o->nResult = -1;
      break;
  }
  open = std::move(o);
  return LoadResult::Done;
}

// Passes an answer on to the world. Without a world the answer is logged and freed here.
void TFrontEngine::hand_over(LoadJob& job, std::unique_ptr<TUserOpenInfo> open) {
  LinkWorld* world = link_world();
  if (!world) {
    MainOutMessage("[RunDB] no world to take the character " + job.Info.sCharName.str());
    return;
  }
  // From here on the world owns the object through the plain pointer.
  world->AddUserOpenInfo(open.release());
}

void TFrontEngine::refuse_session(const TLoadDBInfo& info) {
  // The three numbers are copied because the job, and info with it, is gone before the posted work
  // runs.
  const int32_t gate = info.nGateIdx, socket = info.nSocket, gate_session = info.nGateSessionIdx;
  boost::asio::post(main_loop_.io(), main_loop_.guard("TFrontEngine::RefuseSession", [gate, socket, gate_session] {
    // Checked when the work runs and not when it is posted, since the gate socket may be gone by
    // then.
    if (!RunSocket) return;
    RunSocket->SendKickToGate(gate, socket, gate_session);
    RunSocket->CloseUserSession(gate, socket, gate_session);
  }));
}

void TFrontEngine::work_gold_changes() {
  for (const TGoldChangeInfo& change : gold_work_) {
    // A change that has to wait returns to GoldQueue for the next pass. After a stop the remaining
    // ones are put back untried.
    if (terminated_ || !apply_gold_change(change)) {
      ScopedLock guard(lock_);
      GoldQueue.push_back(change);
    }
  }
  gold_work_.clear();
}

// Makes the change in the world if the player is online, otherwise by loading, changing and saving
// the record. True means settled, whether made or refused with a log line; false means only that
// it must wait.
bool TFrontEngine::apply_gold_change(const TGoldChangeInfo& change) {
  LinkWorld* world = link_world();
  if (world) {
    int32_t result = 0;
    switch (world->ChangeOnlineGold(change.sCharName, change.nGold, result)) {
      case TOnlineGold::Applied:
        world->QueueGoldChange(change);
        return true;
      case TOnlineGold::OutOfRange:
        log_gold(change, "the result would be out of range");
        return true;
      case TOnlineGold::NotOnline:
        break;
    }
  }
  // The pending save holds the gold as it was: the change waits until that save is stored.
  if (save_pending_for(change.sCharName)) return false;
  THumanRcd rcd;
  // The order names only the character, so the account check is switched off and the other
  // arguments are placeholders.
  if (!client_.DBLoadHumanRcd("1", change.sCharName, "1", 1, rcd, TDBAccountCheck::Skipped)) {
    log_gold(change, "the character could not be loaded");
    return true;
  }
  // Summed in 64 bits, as two int32_t values could overflow. The result must lie between 1 and
  // 1999999999: 1999999000 plus 1500 is refused, and so is 5000 minus 5000.
  const int64_t result = static_cast<int64_t>(rcd.nGold) + change.nGold;
  if (result <= 0 || result >= kGoldLimit) {
    log_gold(change, "the result " + IntToStr(result) + " would be out of range");
    return true;
  }
  rcd.nGold = static_cast<int32_t>(result);
  // Sent directly and not through SaveQueue, so a failure here is logged and not retried.
  if (!client_.DBSaveHumanRcd("1", change.sCharName, 1, rcd, false)) {
    log_gold(change, "the database server did not store it");
    return true;
  }
  if (world) world->QueueGoldChange(change);
  return true;
}
