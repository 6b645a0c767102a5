/*
 * Defines the shared gate-link pointer and its run-time figures, all starting empty.
 */
#include "gate/run_socket.h"

TRunSocket* RunSocket = nullptr;
int32_t GateSendTime = 0;
int32_t GateSendTimeMax = 0;
