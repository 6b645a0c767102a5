#pragma once
// A scripted database server: a TCP server on a port of its own that speaks the world server's
// database-link frames. It keeps 3164-byte character records in memory, answers loads (1000,
// 1001), saves (1010, 1011) and the hero requests (1003, 1004) from them, logs every request
// (with whether its frame and check were sound) for the test to look at, and misbehaves on
// demand: no reply, a reply held back until the test lets it go, a wrong check, a wrong nId, a
// record of another account, a disconnect on a save, a reply written in pieces, a stale reply
// for an earlier query id before the right one, and an added delay for every reply. It may keep
// its records in a file instead of memory alone, so that they outlive the process: the file is
// rewritten whole, atomically, before a save is answered as stored.
//
// It runs on its own thread, so a world whose database thread waits for it needs no help from
// the test's thread; the test reads its log and store at any time.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "peers/record_file.h"
#include "shared/codec.h"

namespace peers {

// A record with the character name at 28 and the account at 255 (short strings), the gold at 68
// and the rest zero.
std::string make_record(std::string_view name, std::string_view account, int32_t gold = 0);
std::string record_name(const std::string& record);
std::string record_account(const std::string& record);
int32_t record_gold(const std::string& record);

// The check of a frame: the coded 4 bytes of ((id & 0xFFFF) ^ 0xAA) | ((data length + 6) << 16).
std::string db_check(int32_t query_id, size_t data_len);
// "#" id "/" data check "!".
std::string db_frame(int32_t query_id, std::string_view data);

class ScriptedDBServer {
public:
  enum class Fault {
    NoReply,           // the request is logged and never answered
    Hold,              // the reply waits until release_held()
    WrongCheck,        // the reply's check is damaged
    WrongRecog,        // the reply carries nId 0
    OtherAccount,      // a load answers with a record whose account is another
    DisconnectOnSave,  // a save closes the connection before it is stored or answered
    Split,             // the reply goes in several writes, a few milliseconds apart
    StaleFirst,        // a well-formed reply for the previous query id goes first
    OtherName,         // a load answers with another character name
    ShortRecord,       // a load answers with a record one character short
    Unended,           // the reply opens its frame and sends set_unended_bytes() more, never its end
  };

  struct Request {
    int32_t query_id = 0;
    TDefMessage msg;
    std::string account;   // the account the request names
    std::string name;      // the character the request names
    std::string address;   // loads: the client address
    int32_t session = 0;   // loads: the request's session number
    std::string record;    // saves: the decoded record
    std::string text;      // 1003: the decoded request text
    bool sound = false;    // the frame's check and layout were right
    bool stored = false;   // saves: the record was stored (and written to the file, when kept in one)
    int64_t at_ms = 0;     // when it arrived, on the server's clock
  };

  ScriptedDBServer();
  ~ScriptedDBServer();
  ScriptedDBServer(const ScriptedDBServer&) = delete;
  ScriptedDBServer& operator=(const ScriptedDBServer&) = delete;

  // Starts listening (on the port it had before, or a new one); false when it cannot, with
  // errno saying why.
  bool start();
  // Starts listening on that port (0: any free one).
  bool start(int port);
  // Closes the listener and every connection (an outage); the port is kept for start().
  void stop();
  int port() const { return port_; }
  bool listening() const;
  // Connections accepted so far, and open now.
  int accepted() const;
  int connections() const;
  // Drops the open connections but keeps listening.
  void disconnect_all();

  // The clock that stamps the requests (real milliseconds unless given; a test gives the
  // world's fake clock so that it can measure the world's retry intervals).
  void set_clock(std::function<int64_t()> ticks);

  // --- The store ---
  // False when the record could not be written to the file the store is kept in.
  bool put(std::string_view name, std::string record);
  bool put_character(std::string_view account, std::string_view name, int32_t gold = 0);
  std::optional<std::string> record(std::string_view name) const;
  size_t stored_count() const;
  // What 1003 answers (1 done, 2 name taken, 3 too many characters).
  void set_create_result(int32_t result);
  // Keeps the store in the file at path: what the file holds replaces the store now (a missing
  // file holds nothing), and every change is written to it, through a temporary file renamed
  // over it, before it is answered. A save that cannot be written is answered as refused and
  // leaves the store as it was. False, with the reason in why, when the file cannot be read or
  // is not such a file: then nothing changes and the file is left alone.
  bool keep_records_in(const std::string& path, std::string* why = nullptr);
  // Saves stored in all, and of one character.
  int64_t saves_stored() const;
  int64_t saves_stored(std::string_view name) const;
  // Changes that could not be written to the file, and why the last one could not.
  int64_t file_failures() const;
  std::string last_file_failure() const;

  // --- Faults ---
  // The next count requests of the given ident (0: any) get the fault, once skip such requests
  // have gone by as usual.
  void fault_next(Fault fault, int count = 1, uint16_t ident = 0, int skip = 0);
  void clear_faults();
  // Every reply waits this long (real time) before it is written.
  void set_reply_delay(int ms);
  // What an unended reply sends after its "#id/" (100 MB unless set).
  void set_unended_bytes(size_t bytes);
  // Writes the replies held back by Fault::Hold, in order.
  void release_held();
  size_t held_count() const;

  // --- The log ---
  // Whether requests are logged (on by default; a long run keeps only the counters).
  void keep_log(bool keep);
  std::vector<Request> requests() const;
  size_t request_count(uint16_t ident = 0) const;
  // Requests of that ident, in order.
  std::vector<Request> requests_of(uint16_t ident) const;
  // Waits (real time) until the condition on the log holds.
  bool wait_until(const std::function<bool()>& done, int timeout_ms = 5000) const;

private:
  struct Client {
    int fd = -1;
    std::string rx;
  };
  struct Pending {
    int fd = -1;
    int64_t due_ms = 0;
    std::string bytes;
    bool split = false;
  };
  struct FaultRule {
    Fault fault;
    int count;
    uint16_t ident;
    int skip;
  };

  void run();
  void handle(Client& c, std::string_view frame_text);
  std::optional<Fault> take_fault(uint16_t ident);
  void reply(int fd, int32_t query_id, const TDefMessage& msg, std::string_view body, std::optional<Fault> fault);
  void write_now(int fd, const std::string& bytes, bool split);
  void close_client(int fd);
  void wake();
  // Sets (or, without a record, erases) a character's record; false when the file could not
  // take the change, which is then undone.
  bool change(const std::string& name, std::optional<std::string> record);

  mutable std::mutex mu_;
  mutable std::condition_variable changed_;
  int listen_fd_ = -1;
  int port_ = 0;
  int wake_fd_[2] = {-1, -1};
  std::vector<Client> clients_;
  int accepted_ = 0;
  RecordStore store_;
  std::string file_;  // where the store is kept, or empty
  int64_t file_failures_ = 0;
  std::string last_file_failure_;
  std::map<std::string, int64_t> saves_of_;
  int64_t saves_ = 0;
  bool keep_log_ = true;
  std::vector<Request> log_;
  std::deque<FaultRule> faults_;
  std::vector<Pending> delayed_;
  std::vector<Pending> held_;
  int reply_delay_ms_ = 0;
  size_t unended_bytes_ = 100u << 20;
  int32_t create_result_ = 1;
  std::function<int64_t()> ticks_;
  bool stop_thread_ = false;
  std::thread thread_;
};

}  // namespace peers
