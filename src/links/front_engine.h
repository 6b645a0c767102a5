#pragma once
// The database thread. It owns the queues the main thread fills (character loads, saves and gold
// changes), works them off one request at a time against the database server, puts loaded
// characters on the world's login queue and keeps the world's light phase.
//
// A save is never dropped: it stays pending, and the character counts as still saving, until
// the database server has stored it; while the link is down it waits, and it is retried at least
// 5000 ms apart. A save the connected database server has refused kSaveRefusalLimit times is
// written to its recovery file instead and leaves the queue; the character's logins are then
// refused (kicked and closed) for as long as the server runs, since the database holds an older
// record. A save replaced while it is on its way is sent again. Loads and saves name their
// player by identity, so a player freed meanwhile is simply not found.
//
// Lock order: the world's locks (the run lock, the engine lock) and the gate link's lock may be
// held when the main thread calls in here; the thread itself never calls out while it holds the
// queue lock.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "links/db_client.h"
#include "links/db_records.h"
#include "platform/lock.h"

class EventLoop;
class TDBSocket;
class TPlayObject;

class TFrontEngine {
public:
  // Pending saves from which the world defers new logins and periodic saves.
  static constexpr int kSaveQueueBusy = 2000;
  // Least time between two attempts of one save.
  static constexpr int64_t kSaveRetryInterval = 5000;
  // Refusals of one save by a connected database server before it goes to its recovery file.
  static constexpr int32_t kSaveRefusalLimit = 50;

  // Created suspended: the thread starts with Resume.
  TFrontEngine(TDBSocket& Socket, EventLoop& MainLoop);
  // Stops the thread.
  ~TFrontEngine();
  TFrontEngine(const TFrontEngine&) = delete;
  TFrontEngine& operator=(const TFrontEngine&) = delete;

  void Resume();
  // Asks the thread to end (a wait for a reply ends at once) and waits for it.
  void Terminate();
  bool Running() const { return thread_.joinable(); }

  // --- The main thread ---
  void QueueLoad(std::string_view sAccount, std::string_view sCharName, std::string_view sAddress, int32_t nSessionNo,
                 int32_t nClientVersion, int32_t nPayMode, int32_t nPayValue, int32_t nSocket,
                 int32_t nGateSessionIdx, int32_t nGateIdx, uint8_t btCertFlag);
  // A hero request of a player in the world: 0 loads the hero, 1 creates it (with the request
  // text), 2 deletes it. Sets the player's hero-request flag.
  void QueueReloadOfPlayer(std::string_view sHeroName, std::string_view sText, uint8_t btMode,
                           TPlayObject* PlayObject);
  // True when a pending save of the same account and character took the record instead (the
  // given save is then dropped).
  bool QueueSave(std::unique_ptr<TSaveRcd> SaveRcd);
  void QueueGoldChange(std::string_view sGmName, std::string_view sCharName, int32_t nGold);
  bool IsSaving(std::string_view sAccount, std::string_view sCharName);
  // Whether a pending save (the player's or its hero's) names this player.
  bool SavePendingFor(ObjectId PlayObject);
  bool SaveQueueEmpty();
  int SaveQueueCount();
  bool SaveQueueBusy();
  // A session closed before its character loaded: its last pending load is dropped, also when
  // the thread has already taken it to work on.
  void CancelLoad(int32_t nGateIdx, int32_t nSocket, int32_t nGateSessionIdx);
  int LoadQueueCount();
  // The loads waiting, in order (for the views and the tests).
  std::vector<TLoadDBInfo> PendingLoads();
  // The pending saves, in order (for the views and the tests).
  std::vector<TSaveRcd> PendingSaves();
  int GoldQueueCount();
  // The close gave up waiting for the database server: every pending save is written to its
  // recovery file in the working directory and leaves the queue. Gives the number written.
  int WriteRecoveryFiles();
  // The database link stands: every recovery file of the directory (the working directory when
  // empty) is offered back as a save, each logged; once stored, its file moves to
  // DBRecovery/restored/. A file that cannot be read, or whose character has a save pending
  // already, stays. Gives the number offered.
  int RestoreRecoveryFiles(const std::string& sDir = {});
  // The characters whose last record went to a recovery file while the database server was
  // connected but refused it (for the status).
  int UnsavedCount();

  // --- The thread ---
  void Execute();
  void ProcessGameDate();
  void UpdateDayPhase();

  TDBClient& Client() { return client_; }

private:
  struct LoadJob {
    TLoadDBInfo Info;
    bool boCancelled = false;  // the session closed while the thread had the load
  };
  struct SaveJob {
    TSaveRcd Rcd;
    bool boTried = false;
    bool boInFlight = false;
    bool boReplaced = false;  // new content arrived while the old was on its way
    bool boRemoved = false;
    std::string sRecoveryFile;  // the recovery file it came from, moved once it is stored
  };
  enum class LoadResult { Done, Retry, Failed };

  void warn_if_link_failing();
  void work_saves();
  // Sends one save; false when the link is failing and no further save should be tried now.
  bool try_save(const std::shared_ptr<SaveJob>& job);
  void work_loads();
  LoadResult work_load(LoadJob& job, std::unique_ptr<TUserOpenInfo>& open);
  void work_gold_changes();
  // false when the change must wait for a pending save of the character.
  bool apply_gold_change(const TGoldChangeInfo& change);
  void hand_over(LoadJob& job, std::unique_ptr<TUserOpenInfo> open);
  void refuse_session(const TLoadDBInfo& info);
  void remove_save(const std::shared_ptr<SaveJob>& job);
  void recovery_file_stored(const SaveJob& job);
  std::string recovery_dir_;
  // Writes a save the database server keeps refusing to its recovery file; true when it left
  // the queue.
  bool park_refused_save(const std::shared_ptr<SaveJob>& job);
  bool is_unsaved(std::string_view sAccount, std::string_view sCharName);
  bool save_pending_for(std::string_view sCharName);
  void wake();

  TDBClient client_;
  EventLoop& main_loop_;
  TCriticalSection lock_;  // the queues
  std::vector<std::unique_ptr<LoadJob>> LoadQueue;
  std::vector<std::shared_ptr<SaveJob>> SaveQueue;
  std::vector<TGoldChangeInfo> GoldQueue;
  std::vector<std::unique_ptr<LoadJob>> LoadWorkList;
  std::vector<std::shared_ptr<SaveJob>> SaveWorkList;
  std::vector<TGoldChangeInfo> gold_work_;  // the gold changes of this pass
  // Account and character of each save parked in a recovery file (under the queue lock).
  std::set<std::pair<std::string, std::string>> unsaved_;
  int64_t warn_tick_ = 0;
  // New work from the main thread ends the thread's pause between passes early.
  std::mutex wake_lock_;
  std::condition_variable wake_;
  bool work_queued_ = false;
  std::atomic<bool> terminated_{false};
  std::thread thread_;
};

// Created suspended by start-up, resumed when the engine starts, stopped and freed at the close.
extern TFrontEngine* FrontEngine;
