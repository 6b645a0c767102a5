#pragma once
// The numbers of the messages the world sends to a client (the TDefMessage ident).
#include <cstdint>

enum : uint16_t {
  SM_USERNAME = 42,          // an actor's shown name and colour
  SM_DAYCHANGING = 46,
  SM_ADDITEM = 200,          // a bag item came
  SM_DELITEM = 202,          // a bag item went
  SM_UPDATEITEM = 203,       // a bag or worn item changed
  SM_OUTOFCONNECTION = 528,  // the client is to go
  SM_SENDNOTICE = 658,       // the login notice
  SM_GROUPCANCEL = 666,      // the player's group is no more
  SM_GROUPMEMBERS = 667,     // the group members' names, each followed by "/"
  SM_DEALCANCEL = 681,
  SM_AREASTATE = 708,        // wParam1 the area bits
  SM_USERNAME_POINT = 803,   // a name query whose actor is not at its point
};

// The numbers of client requests the player reads outside its request handlers.
enum : uint16_t {
  CM_LOGINNOTICEOK = 1018,  // the client confirmed the login notice
};
