#pragma once
// The client request table: how each request of a player's client goes on the player's own
// queue (which header fields become which parameters, what becomes of the body, which queued
// requests it replaces). The player's turn acts on them.
#include <cstdint>
#include <string_view>

struct TDefMessage;
class TPlayObject;

// A plug-in's say in client requests the table does not map: the player, the message header,
// the body as received (NUL-ended) and a zeroed buffer of the given size for the text to queue
// instead, which the hook leaves NUL-ended.
using TClientUserMessageHook = void (*)(TPlayObject* PlayObject, const TDefMessage* DefMsg, const char* Buff,
                                        char* NewBuff, int32_t NewBuffSize);

// Queues a request of the player's client: the message header and the body text (up to its
// first NUL; empty when there is none). Numbers the table does not map are queued as they came,
// the body raw or as the hook (when set) rewrites it.
void QueueClientMessage(TPlayObject* PlayObject, const TDefMessage* DefMsg, std::string_view Buff,
                        TClientUserMessageHook Hook);
// Whether the table lists the number as a request of the client (some lie among the numbers of
// the world's own notices).
bool IsListedClientRequest(uint16_t wIdent);
