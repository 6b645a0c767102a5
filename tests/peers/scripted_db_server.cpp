/*
 * Plays a character database for tests: one background thread accepts connections, cuts their
 * bytes into "#id/data!" frames and answers load, save, create and delete requests, working on
 * records kept in memory and, if asked, in a file. run() passes a complete frame to handle(),
 * which picks a fault to act out, logs the request, changes the store through change() and answers
 * through reply(). An answer is written at once, queued until due, or held until release_held().
 * The test's threads share this state under mu_, and a byte in a pipe wakes the thread's poll.
 * change(), take_fault(), close_client(), handle(), reply() and write_now() expect the caller to
 * hold mu_.
 */
#include "peers/scripted_db_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

#include "peers/peer_wait.h"
#include "platform/file_io.h"

namespace peers {

namespace {

// An offset points at the length byte, and the character count leaves that byte out: the name
// takes bytes 28 to 42, the account 255 to 265.
constexpr size_t kNameOffset = 28, kNameChars = 14;
constexpr size_t kAccountOffset = 255, kAccountChars = 10;
constexpr size_t kGoldOffset = 68;
// Only kLoad and kSave are answered under a number of their own (1100, 1101); the hero requests
// are answered under the request's number.
constexpr uint16_t kLoad = 1000, kLoadHero = 1001, kCreateHero = 1003, kDeleteHero = 1004, kSave = 1010,
                   kSaveHero = 1011, kLoadReply = 1100, kSaveReply = 1101;

// Writes a length byte and then the full width, cutting a longer text and zeroing the tail so that
// nothing of an earlier, longer value stays. "Hero" in 14 characters gives the byte 4, the four
// letters and ten zeros.
void put_short(std::string& rec, size_t offset, size_t chars, std::string_view s) {
  const size_t n = std::min(s.size(), chars);
  rec[offset] = static_cast<char>(n);
  for (size_t i = 0; i < chars; ++i) rec[offset + 1 + i] = i < n ? s[i] : '\0';
}

// Empty when the record ends before the field does. The stored length is capped at the field's
// width, so a length byte of 200 cannot pull in the bytes that follow.
std::string get_short(std::string_view rec, size_t offset, size_t chars) {
  if (rec.size() < offset + 1 + chars) return {};
  const size_t n = std::min<size_t>(static_cast<uint8_t>(rec[offset]), chars);
  return std::string(rec.substr(offset + 1, n));
}

// Little-endian: the loop starts at the highest byte, so E8 03 00 00 gives 1000. A text too short
// for four bytes gives 0.
int32_t get_i32(std::string_view s, size_t offset) {
  if (s.size() < offset + 4) return 0;
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(s[offset + static_cast<size_t>(i)]);
  return static_cast<int32_t>(v);
}

// The load request: account string[12] at 0, name string[14] at 13, address string[15] at 28,
// session int32 at 44.
struct LoadRequest {
  std::string account, name, address;
  int32_t session = 0;
};
// The three strings with their length bytes end exactly where the next field begins (0+13, 13+15,
// 28+16), and the session fills the last 4 of the 48 bytes. The buffer starts zeroed, so fields
// the decoder does not reach read as empty or 0.
LoadRequest read_load_request(std::string_view coded) {
  std::string raw(48, '\0');
  DecodeBuffer(coded, raw.data(), 48);
  return {get_short(raw, 0, 12), get_short(raw, 13, 14), get_short(raw, 28, 15), get_i32(raw, 44)};
}

std::string coded_record(const std::string& record) {
  return EncodeBuffer(record.data(), static_cast<int>(record.size()));
}

}  // namespace

std::string make_record(std::string_view name, std::string_view account, int32_t gold) {
  std::string rec(kRecordSize, '\0');
  put_short(rec, kNameOffset, kNameChars, name);
  put_short(rec, kAccountOffset, kAccountChars, account);
  // Shifting an unsigned copy keeps a negative amount well defined; get_i32 reads the same byte
  // order back.
  for (int i = 0; i < 4; ++i) rec[kGoldOffset + static_cast<size_t>(i)] = static_cast<char>((static_cast<uint32_t>(gold) >> (8 * i)) & 0xFF);
  return rec;
}

std::string record_name(const std::string& record) { return get_short(record, kNameOffset, kNameChars); }
std::string record_account(const std::string& record) { return get_short(record, kAccountOffset, kAccountChars); }
int32_t record_gold(const std::string& record) { return get_i32(record, kGoldOffset); }

// The low half holds the query id's low 16 bits XOR 0xAA, the high half the data length plus the 6
// characters of this check itself. Id 5 with 16 characters of data gives 0xAF and 22, thus the
// bytes AF 00 16 00 before coding.
std::string db_check(int32_t query_id, size_t data_len) {
  const uint32_t v = ((static_cast<uint32_t>(query_id) & 0xFFFF) ^ 0xAA) | (static_cast<uint32_t>(data_len + 6) << 16);
  const uint8_t bytes[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                            static_cast<uint8_t>(v >> 24)};
  return EncodeBuffer(bytes, 4);
}

std::string db_frame(int32_t query_id, std::string_view data) {
  return "#" + std::to_string(query_id) + "/" + std::string(data) + db_check(query_id, data.size()) + "!";
}

ScriptedDBServer::ScriptedDBServer() {
  // Both ends must not block: run() reads the pipe until it is empty, and wake() may be called
  // while it is full.
  if (::pipe(wake_fd_) == 0) {
    ::fcntl(wake_fd_[0], F_SETFL, O_NONBLOCK);
    ::fcntl(wake_fd_[1], F_SETFL, O_NONBLOCK);
  }
  // Started last, once the pipe is there. The thread runs before start() is called and until then
  // has only the pipe to poll.
  thread_ = std::thread([this] { run(); });
}

ScriptedDBServer::~ScriptedDBServer() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    stop_thread_ = true;
  }
  // Cuts the poll short so that the join need not wait for its timeout. After the join no thread
  // of this object is left, so the sockets are closed without the lock.
  wake();
  thread_.join();
  for (Client& c : clients_) ::close(c.fd);
  if (listen_fd_ >= 0) ::close(listen_fd_);
  ::close(wake_fd_[0]);
  ::close(wake_fd_[1]);
}

void ScriptedDBServer::wake() {
  const char b = 1;
  // The result may be ignored: when the pipe is full, unread bytes are already there to end the
  // poll.
  [[maybe_unused]] const ssize_t n = ::write(wake_fd_[1], &b, 1);
}

bool ScriptedDBServer::start() {
  std::lock_guard<std::mutex> lock(mu_);
  if (listen_fd_ >= 0) return true;
  // port_ goes in as the wish and comes back as the port in use, so a start() after stop() asks
  // for the same port again.
  const int fd = listen_loopback(port_, 8, &port_);
  if (fd < 0) return false;
  listen_fd_ = fd;
  wake();
  return true;
}

bool ScriptedDBServer::start(int port) {
  {
    std::lock_guard<std::mutex> lock(mu_);
    // The port of a server that already listens stays as it is. The lock ends with this block
    // because start() takes the same non-recursive mutex.
    if (listen_fd_ < 0) port_ = port;
  }
  return start();
}

void ScriptedDBServer::stop() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (listen_fd_ >= 0) ::close(listen_fd_);
    listen_fd_ = -1;
    for (Client& c : clients_) ::close(c.fd);
    clients_.clear();
    // Waiting answers go with their connections: the system may give the same descriptor number to
    // a later client, which would then receive them. Records, log, counters and faults outlive a
    // stop.
    delayed_.clear();
    held_.clear();
  }
  wake();
}

bool ScriptedDBServer::listening() const {
  std::lock_guard<std::mutex> lock(mu_);
  return listen_fd_ >= 0;
}

int ScriptedDBServer::accepted() const {
  std::lock_guard<std::mutex> lock(mu_);
  return accepted_;
}

int ScriptedDBServer::connections() const {
  std::lock_guard<std::mutex> lock(mu_);
  return static_cast<int>(clients_.size());
}

void ScriptedDBServer::disconnect_all() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    for (Client& c : clients_) ::close(c.fd);
    clients_.clear();
    delayed_.clear();
    held_.clear();
  }
  wake();
}

bool ScriptedDBServer::put(std::string_view name, std::string record) {
  std::lock_guard<std::mutex> lock(mu_);
  // Brings any input to the fixed record size: a longer one is cut, a shorter one padded with
  // zeros.
  record.resize(kRecordSize, '\0');
  return change(std::string(name), std::move(record));
}

bool ScriptedDBServer::put_character(std::string_view account, std::string_view name, int32_t gold) {
  return put(name, make_record(name, account, gold));
}

// Sets a record, or erases it when none is given, then writes the whole store to the file if one
// is kept. True means memory and file agree on the change; without a file that is at once the
// case.
bool ScriptedDBServer::change(const std::string& name, std::optional<std::string> record) {
  std::optional<std::string> before;
  if (const auto it = store_.find(name); it != store_.end()) before = it->second;
  if (record) store_[name] = std::move(*record);
  else store_.erase(name);
  if (file_.empty()) return true;
  std::string err;
  // A name that does not fit skips the write and leaves err empty, which is why the failure text
  // below is chosen by asking for the fit again.
  if (fits_record_file(name) && write_file_atomic(file_, record_file_bytes(store_), &err)) return true;
  ++file_failures_;
  last_file_failure_ = fits_record_file(name) ? file_ + ": " + err : "the name " + name + " cannot be kept in " + file_;
  // Undoes the change in memory so that it does not run ahead of the file: an existing record gets
  // its old bytes back, a new name disappears.
  if (before) store_[name] = std::move(*before);
  else store_.erase(name);
  return false;
}

// A path that does not exist yet counts as an empty store, and the file first appears with the
// next change. Reading and parsing come before anything is replaced, so a failure leaves the old
// records and the old file in use. On success the records held so far are dropped, not merged.
bool ScriptedDBServer::keep_records_in(const std::string& path, std::string* why) {
  RecordStore records;
  if (std::filesystem::exists(path)) {
    const std::optional<std::string> bytes = read_file(path);
    if (!bytes) {
      if (why) *why = path + " cannot be read: " + std::strerror(errno);
      return false;
    }
    std::string problem;
    std::optional<RecordStore> parsed = parse_record_file(*bytes, &problem);
    if (!parsed) {
      if (why) *why = path + " holds no character records: " + problem;
      return false;
    }
    records = std::move(*parsed);
  }
  std::lock_guard<std::mutex> lock(mu_);
  store_ = std::move(records);
  file_ = path;
  return true;
}

int64_t ScriptedDBServer::saves_stored() const {
  std::lock_guard<std::mutex> lock(mu_);
  return saves_;
}

int64_t ScriptedDBServer::saves_stored(std::string_view name) const {
  std::lock_guard<std::mutex> lock(mu_);
  const auto it = saves_of_.find(std::string(name));
  return it == saves_of_.end() ? 0 : it->second;
}

int64_t ScriptedDBServer::file_failures() const {
  std::lock_guard<std::mutex> lock(mu_);
  return file_failures_;
}

std::string ScriptedDBServer::last_file_failure() const {
  std::lock_guard<std::mutex> lock(mu_);
  return last_file_failure_;
}

// Turning the log off also empties it; the save counters are separate and go on counting.
void ScriptedDBServer::keep_log(bool keep) {
  std::lock_guard<std::mutex> lock(mu_);
  keep_log_ = keep;
  if (!keep) log_.clear();
}

std::optional<std::string> ScriptedDBServer::record(std::string_view name) const {
  std::lock_guard<std::mutex> lock(mu_);
  const auto it = store_.find(std::string(name));
  if (it == store_.end()) return std::nullopt;
  return it->second;
}

size_t ScriptedDBServer::stored_count() const {
  std::lock_guard<std::mutex> lock(mu_);
  return store_.size();
}

void ScriptedDBServer::set_clock(std::function<int64_t()> ticks) {
  std::lock_guard<std::mutex> lock(mu_);
  ticks_ = std::move(ticks);
}

void ScriptedDBServer::set_create_result(int32_t result) {
  std::lock_guard<std::mutex> lock(mu_);
  create_result_ = result;
}

// Rules queue up behind those already set; take_fault() describes how they are used up.
void ScriptedDBServer::fault_next(Fault fault, int count, uint16_t ident, int skip) {
  std::lock_guard<std::mutex> lock(mu_);
  faults_.push_back({fault, count, ident, skip});
}

void ScriptedDBServer::clear_faults() {
  std::lock_guard<std::mutex> lock(mu_);
  faults_.clear();
}

void ScriptedDBServer::set_reply_delay(int ms) {
  std::lock_guard<std::mutex> lock(mu_);
  reply_delay_ms_ = ms;
}

void ScriptedDBServer::set_unended_bytes(size_t bytes) {
  std::lock_guard<std::mutex> lock(mu_);
  unended_bytes_ = bytes;
}

void ScriptedDBServer::release_held() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    for (Pending& p : held_) {
      // A due time of 0 has always passed, so the thread sends these on its next round, in the
      // order they were held and whatever the reply delay is.
      p.due_ms = 0;
      delayed_.push_back(std::move(p));
    }
    held_.clear();
  }
  wake();
}

size_t ScriptedDBServer::held_count() const {
  std::lock_guard<std::mutex> lock(mu_);
  return held_.size();
}

std::vector<ScriptedDBServer::Request> ScriptedDBServer::requests() const {
  std::lock_guard<std::mutex> lock(mu_);
  return log_;
}

size_t ScriptedDBServer::request_count(uint16_t ident) const {
  std::lock_guard<std::mutex> lock(mu_);
  if (ident == 0) return log_.size();
  return static_cast<size_t>(
      std::count_if(log_.begin(), log_.end(), [ident](const Request& r) { return r.msg.wIdent == ident; }));
}

std::vector<ScriptedDBServer::Request> ScriptedDBServer::requests_of(uint16_t ident) const {
  std::lock_guard<std::mutex> lock(mu_);
  std::vector<Request> out;
  for (const Request& r : log_)
    if (r.msg.wIdent == ident) out.push_back(r);
  return out;
}

// The condition is called without mu_ held, so it may use this object's locking getters. It is
// asked once more after the deadline, so a timeout of 0 still checks once.
bool ScriptedDBServer::wait_until(const std::function<bool()>& done, int timeout_ms) const {
  const int64_t end = steady_ms() + timeout_ms;
  while (steady_ms() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

// The first rule that fits the ident decides alone, and ident 0 fits any request. With count 2,
// skip 1 and ident 1010, the first save passes normally, the second and third get the fault, and
// the rule is then gone. A count of 0 or less still acts once.
std::optional<ScriptedDBServer::Fault> ScriptedDBServer::take_fault(uint16_t ident) {
  for (auto it = faults_.begin(); it != faults_.end(); ++it) {
    if (it->ident != 0 && it->ident != ident) continue;
    if (it->skip > 0) {
      --it->skip;
      // A skipped request ends the search: later rules neither act on it nor count it.
      return std::nullopt;
    }
    const Fault f = it->fault;
    if (--it->count <= 0) faults_.erase(it);
    return f;
  }
  return std::nullopt;
}

void ScriptedDBServer::run() {
  for (;;) {
    std::vector<pollfd> fds;
    // The longest sleep in ms; a queued answer due sooner shortens it, so one due in 7 ms makes
    // the poll wait 7.
    int timeout = 20;
    {
      std::lock_guard<std::mutex> lock(mu_);
      if (stop_thread_) return;
      const int64_t now = steady_ms();
      for (auto it = delayed_.begin(); it != delayed_.end();) {
        if (it->due_ms <= now) {
          write_now(it->fd, it->bytes, it->split);
          it = delayed_.erase(it);
        } else {
          timeout = std::min<int>(timeout, static_cast<int>(it->due_ms - now));
          ++it;
        }
      }
      // The poll works on a copy of the descriptors and runs without the lock, so other threads
      // can change the lists meanwhile. That is why clients are looked up again afterwards.
      fds.push_back({wake_fd_[0], POLLIN, 0});
      if (listen_fd_ >= 0) fds.push_back({listen_fd_, POLLIN, 0});
      for (const Client& c : clients_) fds.push_back({c.fd, POLLIN, 0});
    }
    ::poll(fds.data(), fds.size(), timeout);
    std::lock_guard<std::mutex> lock(mu_);
    char drain[64];
    // Empties the pipe; a byte left behind would make every following poll return at once.
    while (::read(wake_fd_[0], drain, sizeof drain) > 0) {
    }
    for (const pollfd& p : fds) {
      if (p.fd == wake_fd_[0] || !(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
      if (p.fd == listen_fd_) {
        const int c = ::accept(listen_fd_, nullptr, nullptr);
        if (c >= 0) {
          // Without this the kernel could gather the small pieces of a split answer into one
          // segment.
          const int one = 1;
          ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
          clients_.push_back({c, {}});
          ++accepted_;
        }
        continue;
      }
      auto it = std::find_if(clients_.begin(), clients_.end(), [&](const Client& c) { return c.fd == p.fd; });
      if (it == clients_.end()) continue;  // closed meanwhile
      char buf[65536];
      const ssize_t n = ::recv(p.fd, buf, sizeof buf, MSG_DONTWAIT);
      // 0 means that the other side closed. EAGAIN and EINTR only mean that there is nothing to
      // read now, so the client stays.
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
        close_client(p.fd);
        continue;
      }
      if (n < 0) continue;
      it->rx.append(buf, static_cast<size_t>(n));
      for (;;) {
        // Looked up afresh for each frame, since handle() may close this client and erase its
        // entry, leaving the old iterator invalid.
        it = std::find_if(clients_.begin(), clients_.end(), [&](const Client& c) { return c.fd == p.fd; });
        if (it == clients_.end()) break;
        // Bytes ahead of a '#' are dropped, and a start without its '!' waits for more. "x#5/a!#6"
        // hands on "5/a" and keeps "#6".
        const size_t start = it->rx.find('#');
        if (start == std::string::npos) {
          it->rx.clear();
          break;
        }
        const size_t end = it->rx.find('!', start);
        if (end == std::string::npos) break;
        const std::string text = it->rx.substr(start + 1, end - start - 1);
        it->rx.erase(0, end + 1);
        handle(*it, text);
      }
    }
    changed_.notify_all();
  }
}

void ScriptedDBServer::close_client(int fd) {
  const auto it = std::find_if(clients_.begin(), clients_.end(), [&](const Client& c) { return c.fd == fd; });
  if (it == clients_.end()) return;
  ::close(fd);
  clients_.erase(it);
  // The descriptor number can be reused by the next connection, so nothing addressed to the old
  // one may stay queued.
  std::erase_if(delayed_, [fd](const Pending& p) { return p.fd == fd; });
  std::erase_if(held_, [fd](const Pending& p) { return p.fd == fd; });
}

void ScriptedDBServer::handle(Client& c, std::string_view frame_text) {
  Request r;
  r.at_ms = ticks_ ? ticks_() : steady_ms();
  const size_t slash = frame_text.find('/');
  // Without a slash the whole text is taken as the id and the rest is empty, so nothing gets
  // decoded.
  const std::string id_text(frame_text.substr(0, slash));
  const std::string rest = slash == std::string_view::npos ? std::string() : std::string(frame_text.substr(slash + 1));
  r.query_id = std::atoi(id_text.c_str());
  std::string body;
  // 22 is the least a frame can hold: 16 characters of coded message and 6 of check. What lies
  // between the two is the body.
  if (rest.size() >= 22) {
    const size_t data_len = rest.size() - 6;
    // The id must also be written plainly: "007" reads as 7 and does not match "7", so the frame
    // is not sound even with a matching check.
    r.sound = rest.compare(data_len, 6, db_check(r.query_id, data_len)) == 0 && id_text == std::to_string(r.query_id);
    r.msg = DecodeDefMsg(std::string_view(rest).substr(0, 16));
    body = rest.substr(16, data_len - 16);
  }
  // Taken before soundness is looked at, so a damaged frame uses up a fault as well.
  const std::optional<Fault> fault = take_fault(r.msg.wIdent);
  // Copied because the client's entry may be erased below, after which c must not be touched.
  const int fd = c.fd;
  const uint16_t ident = r.msg.wIdent;

  if (ident == kLoad || ident == kLoadHero || ident == kDeleteHero) {
    const LoadRequest lr = read_load_request(body);
    r.account = lr.account;
    r.name = lr.name;
    r.address = lr.address;
    r.session = lr.session;
  } else if (ident == kSave || ident == kSaveHero) {
    // A save body is account, name and record, each coded, with a slash after the first two. The
    // split relies on the coded account and name containing no slash.
    const size_t a = body.find('/');
    const size_t b = a == std::string::npos ? a : body.find('/', a + 1);
    if (b != std::string::npos) {
      r.account = DeCodeString(std::string_view(body).substr(0, a));
      r.name = DeCodeString(std::string_view(body).substr(a + 1, b - a - 1));
      r.record.assign(kRecordSize, '\0');
      DecodeBuffer(std::string_view(body).substr(b + 1), r.record.data(), static_cast<int>(kRecordSize));
    } else {
      // With fewer than two slashes the save is logged but neither stored nor answered.
      r.sound = false;
    }
  } else if (ident == kCreateHero) {
    r.text = DeCodeString(body);
    r.name = r.text.substr(0, r.text.find('/'));
  }
  // Remembers where this request lands in the log so that a save can be marked as stored later;
  // the lock is held throughout, so the index stays right.
  const size_t logged = log_.size();
  if (keep_log_) log_.push_back(r);
  // Leaves before the store is touched: a save under NoReply is logged but not kept.
  if (!r.sound || (fault && *fault == Fault::NoReply)) return;

  switch (ident) {
    case kLoad:
    case kLoadHero: {
      const auto it = store_.find(r.name);
      if (it == store_.end()) {
        // An unknown name is answered with nId 0 and no body.
        reply(fd, r.query_id, MakeDefMsg(ident == kLoad ? kLoadReply : kLoadHero, 0, 0, 0, 0), "", fault);
        break;
      }
      // Faults alter this copy; the stored record stays as it was.
      std::string record = it->second;
      if (fault == Fault::OtherAccount) put_short(record, kAccountOffset, kAccountChars, "intruder");
      std::string coded = coded_record(record);
      if (fault == Fault::ShortRecord) coded.pop_back();
      const std::string name = fault == Fault::OtherName ? r.name + "x" : r.name;
      reply(fd, r.query_id, MakeDefMsg(ident == kLoad ? kLoadReply : kLoadHero, 1, 0, 0, 0),
            EncodeString(name) + "/" + coded, fault);
      break;
    }
    case kSave:
    case kSaveHero: {
      // Comes before change(), so the connection drops with the save not stored. The entry behind
      // c is gone after this.
      if (fault == Fault::DisconnectOnSave) {
        close_client(fd);
        return;
      }
      // The answer follows the outcome: if the file could not be written, the old record is back,
      // nId is 0 and the counters stand still.
      const bool stored = change(r.name, r.record);
      if (stored) {
        ++saves_;
        ++saves_of_[r.name];
        if (keep_log_) log_[logged].stored = true;
      }
      reply(fd, r.query_id, MakeDefMsg(ident == kSave ? kSaveReply : kSaveHero, stored ? 1 : 0, 0, 0, 0), "", fault);
      break;
    }
    case kCreateHero:
      // The outcome is whatever set_create_result() last set; no record is added to the store.
      reply(fd, r.query_id, MakeDefMsg(kCreateHero, create_result_, 0, 0, 0), EncodeString(r.name), fault);
      break;
    case kDeleteHero: {
      // An unknown name stops at the count, so the file is not rewritten for it. A failed file
      // write also answers 0, with the record restored.
      const bool found = store_.count(r.name) > 0 && change(r.name, std::nullopt);
      reply(fd, r.query_id, MakeDefMsg(kDeleteHero, found ? 1 : 0, 0, 0, 0), EncodeString(r.name), fault);
      break;
    }
    // Other idents stay in the log without an answer.
    default:
      break;
  }
}

// Builds the frame, bends it as the fault asks, then holds, delays or sends it. Faults dealt with
// elsewhere pass through without effect here.
void ScriptedDBServer::reply(int fd, int32_t query_id, const TDefMessage& msg, std::string_view body,
                             std::optional<Fault> fault) {
  TDefMessage m = msg;
  if (fault == Fault::WrongRecog) m.nId = 0;
  const std::string data = EncodeDefMsg(m) + std::string(body);
  std::string bytes;
  // Puts a complete answer under the previous id in front of the real one: for query 5 the client
  // reads 4 and then 5. Id 1 is preceded by 32766.
  if (fault == Fault::StaleFirst) bytes = db_frame(query_id > 1 ? query_id - 1 : 32766, data);
  std::string frame = db_frame(query_id, data);
  if (fault == Fault::Unended) frame = "#" + std::to_string(query_id) + "/" + std::string(unended_bytes_, 'A');
  if (fault == Fault::WrongCheck) {
    // The last character is '!', so this is the final one of the check. The swap always yields a
    // different character.
    char& c = frame[frame.size() - 2];
    c = c == '<' ? '=' : '<';
  }
  bytes += frame;
  // The delay is fixed here, so a later set_reply_delay() does not move answers already queued.
  // The split mark travels along and still applies to a delayed answer.
  Pending p{fd, steady_ms() + reply_delay_ms_, std::move(bytes), fault == Fault::Split};
  if (fault == Fault::Hold) {
    held_.push_back(std::move(p));
  } else if (reply_delay_ms_ > 0) {
    delayed_.push_back(std::move(p));
  } else {
    write_now(p.fd, p.bytes, p.split);
  }
}

void ScriptedDBServer::write_now(int fd, const std::string& bytes, bool split) {
  // A client that has gone gets nothing; its descriptor may be closed by now.
  if (std::none_of(clients_.begin(), clients_.end(), [fd](const Client& c) { return c.fd == fd; })) return;
  const size_t pieces = split ? 4 : 1;
  // Rounded up so that no remainder is lost: 10 bytes in 4 pieces go out as 3, 3, 3 and 1.
  const size_t step = (bytes.size() + pieces - 1) / pieces;
  for (size_t off = 0; off < bytes.size(); off += step) {
    const size_t n = std::min(step, bytes.size() - off);
    size_t sent = 0;
    while (sent < n) {
      // send() may take only part of the piece, hence the loop. MSG_NOSIGNAL turns a closed peer
      // into an error here instead of a SIGPIPE that would end the process.
      const ssize_t w = ::send(fd, bytes.data() + off + sent, n - sent, MSG_NOSIGNAL);
      if (w < 0 && (errno == EAGAIN || errno == EINTR)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
      if (w <= 0) return;
      sent += static_cast<size_t>(w);
    }
    // The pause gives the client time to read one piece before the next comes; none follows the
    // last.
    if (split && off + n < bytes.size()) std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
}

}  // namespace peers
