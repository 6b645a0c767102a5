// Client requests put on the requesting player's own queue: one table says, for each range of
// request numbers, how the request is queued, which header fields become which parameters, and
// what becomes of its body. The player's turn acts on them.
#include "player/client_requests.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>

#include "gate/gate_frames.h"
#include "platform/clock.h"
#include "player/action_requests.h"
#include "player/play_object.h"
#include "shared/codec.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/plugin_call.h"

namespace {

// Which header fields fill wParam, nParam1, nParam2 and nParam3.
enum class Fields : uint8_t {
  Zero_Id_P1_P2,   // 0, nId, wParam1, wParam2
  P3_Id_P1_P2,     // wParam3, nId, wParam1, wParam2
  P1_Id_P3_P2,     // wParam1, nId, wParam3, wParam2
  Position,        // wParam2, x (low half of nId), y (high half), 0
  Spell,           // wParam2, x, y, wParam1 in the low and wParam3 in the high half
  None,            // all 0
  P1_P2_Id,        // 0, wParam1, wParam2, nId
};
enum class Body : uint8_t { Empty, Decoded, Raw };
enum class Queue : uint8_t {
  Append,
  Replace,         // drops the queued messages of the same number first
  Action,          // drops the queued movement and attack requests first, when ActionSendActionMsg is on
  SpellUpdate,     // drops the queued spell requests first, when SpellSendUpdateMsg is on
};

struct TClientRequestRow {
  uint16_t wFirst, wLast;
  Queue queue;
  Fields fields;
  Body body;
  bool boHastens;  // a movement or attack: the player's next turn may come up to 100 ms sooner
};

constexpr uint16_t kSayRequest = 3030;
constexpr int64_t kHastenMs = 100;

// In order of their first number; ranges do not overlap.
constexpr TClientRequestRow kClientRequests[] = {
    {80, 80, Queue::Append, Fields::Zero_Id_P1_P2, Body::Empty, false},
    {1000, 1000, Queue::Append, Fields::P3_Id_P1_P2, Body::Decoded, false},
    {1003, 1005, Queue::Append, Fields::P3_Id_P1_P2, Body::Decoded, false},
    {1011, 1015, Queue::Append, Fields::P3_Id_P1_P2, Body::Decoded, false},
    {1020, 1027, Queue::Append, Fields::P3_Id_P1_P2, Body::Decoded, false},
    {1031, 1032, Queue::Append, Fields::P3_Id_P1_P2, Body::Decoded, false},
    {1034, 1034, Queue::Append, Fields::P3_Id_P1_P2, Body::Decoded, false},
    {1038, 1041, Queue::Append, Fields::P3_Id_P1_P2, Body::Decoded, false},
    {1043, 1043, Queue::Append, Fields::P3_Id_P1_P2, Body::Raw, false},
    {1045, 1045, Queue::Append, Fields::P3_Id_P1_P2, Body::Decoded, false},  // the guild's name
    {1105, 1105, Queue::Append, Fields::P1_Id_P3_P2, Body::Decoded, false},
    {1221, 1222, Queue::Append, Fields::P1_Id_P3_P2, Body::Decoded, false},
    {3009, 3009, Queue::Action, Fields::Position, Body::Empty, false},
    {3010, 3016, Queue::Action, Fields::Position, Body::Empty, true},
    {3017, 3017, Queue::SpellUpdate, Fields::Spell, Body::Empty, false},
    {3018, 3019, Queue::Action, Fields::Position, Body::Empty, true},
    {3024, 3025, Queue::Action, Fields::Position, Body::Empty, true},
    {kSayRequest, kSayRequest, Queue::Append, Fields::None, Body::Decoded, false},
    {3036, 3038, Queue::Action, Fields::Position, Body::Empty, true},
    {3500, 3500, Queue::Replace, Fields::P1_P2_Id, Body::Empty, false},
    {4004, 4006, Queue::Append, Fields::P3_Id_P1_P2, Body::Decoded, false},
    {5007, 5008, Queue::Append, Fields::Zero_Id_P1_P2, Body::Empty, false},
    {5009, 5014, Queue::Append, Fields::P3_Id_P1_P2, Body::Decoded, false},
    {5023, 5024, Queue::Append, Fields::P3_Id_P1_P2, Body::Decoded, false},
    {5052, 5052, Queue::Append, Fields::P3_Id_P1_P2, Body::Decoded, false},
    {5055, 5055, Queue::Replace, Fields::None, Body::Empty, false},
    {5058, 5058, Queue::Append, Fields::P3_Id_P1_P2, Body::Decoded, false},
    {9000, 9000, Queue::Append, Fields::P3_Id_P1_P2, Body::Empty, false},
    {9002, 9002, Queue::Replace, Fields::P3_Id_P1_P2, Body::Decoded, false},
    {20009, 20009, Queue::Append, Fields::P3_Id_P1_P2, Body::Decoded, false},
};

constexpr bool rows_in_order() {
  for (size_t i = 0; i < std::size(kClientRequests); ++i) {
    if (kClientRequests[i].wFirst > kClientRequests[i].wLast) return false;
    if (i > 0 && kClientRequests[i - 1].wLast >= kClientRequests[i].wFirst) return false;
  }
  return true;
}
static_assert(rows_in_order());

// Numbers the table does not map: queued as they came, the body raw or as a plug-in rewrites it.
constexpr TClientRequestRow kOtherRequest = {0, 0, Queue::Append, Fields::P3_Id_P1_P2, Body::Raw, false};

const TClientRequestRow* find_row(uint16_t ident) {
  const auto it = std::upper_bound(std::begin(kClientRequests), std::end(kClientRequests), ident,
                                   [](uint16_t v, const TClientRequestRow& r) { return v < r.wFirst; });
  if (it == std::begin(kClientRequests)) return nullptr;
  const TClientRequestRow* row = std::prev(it);
  return ident <= row->wLast ? row : nullptr;
}

struct Params {
  uint16_t wParam = 0;
  int32_t nParam1 = 0, nParam2 = 0, nParam3 = 0;
};

Params fill(Fields fields, const TDefMessage& m) {
  const auto lo = static_cast<int32_t>(static_cast<uint32_t>(m.nId) & 0xFFFF);
  const auto hi = static_cast<int32_t>(static_cast<uint32_t>(m.nId) >> 16);
  switch (fields) {
    case Fields::Zero_Id_P1_P2: return {0, m.nId, m.wParam1, m.wParam2};
    case Fields::P3_Id_P1_P2: return {m.wParam3, m.nId, m.wParam1, m.wParam2};
    case Fields::P1_Id_P3_P2: return {m.wParam1, m.nId, m.wParam3, m.wParam2};
    case Fields::Position: return {m.wParam2, lo, hi, 0};
    case Fields::Spell:
      return {m.wParam2, lo, hi, static_cast<int32_t>(static_cast<uint32_t>(m.wParam1) | (static_cast<uint32_t>(m.wParam3) << 16))};
    case Fields::None: return {};
    case Fields::P1_P2_Id: return {0, m.wParam1, m.wParam2, m.nId};
  }
  return {};
}

TClientQueueMode queue_mode(Queue queue) {
  switch (queue) {
    case Queue::Append: return TClientQueueMode::Append;
    case Queue::Replace: return TClientQueueMode::ReplaceSameIdent;
    case Queue::Action: return Config.boActionSendActionMsg ? TClientQueueMode::ReplaceActions : TClientQueueMode::Append;
    case Queue::SpellUpdate:
      return Config.boSpellSendUpdateMsg ? TClientQueueMode::ReplaceSameIdent : TClientQueueMode::Append;
  }
  return TClientQueueMode::Append;
}

// The plug-in's hook has room for any text a gate can carry.
static_assert(KORVANE_CLIENT_MESSAGE_SIZE >= kGateFrameLimit - static_cast<int64_t>(kGateHeaderSize));

// The text the plug-in's hook queues instead of the body; none when its call failed.
std::optional<std::string> hook_text(TClientUserMessageHook hook, TPlayObject* player, const TDefMessage& msg,
                                     std::string_view body) {
  const std::string raw(body);
  std::string out(static_cast<size_t>(KORVANE_CLIENT_MESSAGE_SIZE), '\0');
  if (!CallPlugIn("ClientUserMessage", hook, player, &msg, raw.c_str(), out.data())) return std::nullopt;
  out.back() = '\0';
  out.resize(std::char_traits<char>::length(out.c_str()));
  return out;
}

}  // namespace

bool IsListedClientRequest(uint16_t wIdent) { return find_row(wIdent) != nullptr; }

void QueueClientMessage(TPlayObject* PlayObject, const TDefMessage* DefMsg, std::string_view Buff,
                        TClientUserMessageHook Hook) {
  if (!PlayObject || !DefMsg) return;
  try {
    const TDefMessage& msg = *DefMsg;
    const TClientRequestRow* row = find_row(msg.wIdent);
    const TClientRequestRow& r = row ? *row : kOtherRequest;
    if (msg.wIdent == kSayRequest) {
      if (msg.nId > 0) {
        PlayObject->btSayMsgFColor = static_cast<uint8_t>(msg.wParam1 & 0xFF);
        PlayObject->btSayMsgBColor = static_cast<uint8_t>(msg.wParam1 >> 8);
      } else {
        PlayObject->btSayMsgFColor = Config.btHearMsgFColor;
        PlayObject->btSayMsgBColor = Config.btWhisperMsgFColor;
      }
    }
    std::string text;
    std::optional<std::string> hooked;
    if (!row && Hook) hooked = hook_text(Hook, PlayObject, msg, Buff);
    if (hooked) text = std::move(*hooked);
    else if (r.body == Body::Decoded) text = DeCodeStringLocked(Buff);
    else if (r.body == Body::Raw) text = Buff;
    const Params p = fill(r.fields, msg);
    const TClientQueueMode mode = queue_mode(r.queue);
    // Requests that replace the queued ones cannot pile up; those queued behind them can.
    if (mode == TClientQueueMode::Append && RefuseActionFlood(*PlayObject, msg.wIdent)) return;
    PlayObject->QueueClientRequest(mode, msg.wIdent, p.wParam, p.nParam1, p.nParam2, p.nParam3, text);
    // Many movement requests within one turn bring that turn forward once, not once each.
    if (r.boHastens && PlayObject->boLogonDone && PlayObject->dwRunTick != PlayObject->dwHastenedRunTick) {
      PlayObject->dwRunTick -= kHastenMs;
      PlayObject->dwHastenedRunTick = PlayObject->dwRunTick;
      PlayObject->dwHastenTick = GetTickCount();
    }
  } catch (const std::exception&) {
    MainOutLimited("client request failure", "[Exception] TUserEngine::ProcessUserMessage..");
  }
}
