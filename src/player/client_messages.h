#pragma once
// The numbers of the messages the world sends to a client (the TDefMessage ident).
#include <cstdint>

enum : uint16_t {
  SM_PLAIN = 1,              // the answer to the client's query 1017, all fields 0
  SM_STRUCK = 31,
  SM_FEATURECHANGED = 41,
  SM_USERNAME = 42,          // an actor's shown name and colour
  SM_LEVELUP = 45,
  SM_DAYCHANGING = 46,
  SM_LOGON = 50,             // the player's own appearance as it enters
  SM_NEWMAP = 51,
  SM_ABILITY = 52,
  SM_MAPDESCRIPTION = 54,
  SM_GAMEGOLDNAME = 55,
  SM_ADDITEM = 200,          // a bag item came
  SM_DELITEM = 202,          // a bag item went
  SM_UPDATEITEM = 203,       // a bag or worn item changed
  SM_ADDMAGIC = 210,         // a magic learned: its coded client record
  SM_SENDMYMAGIC = 211,      // the learned magics, each coded and followed by "/"
  SM_DELMAGIC = 212,         // a magic forgotten: nId its id
  SM_OUTOFCONNECTION = 528,  // the client is to go
  SM_DROPITEM_SUCCESS = 600,  // a bag item was dropped: nId its serial, the coded name
  SM_DROPITEM_FAIL = 601,     // the same, refused
  SM_TAKEON_OK = 615,         // an item put on: nId and wParam1 the two appearance words
  SM_TAKEON_FAIL = 616,       // nId the code of the refusal
  SM_TAKEOFF_OK = 619,        // an item taken off: as 615
  SM_TAKEOFF_FAIL = 620,      // nId the code of the refusal
  SM_SENDUSEITEMS = 621,     // the worn items: slot "/" coded item "/" for each
  SM_EAT_OK = 635,           // a bag item was used
  SM_EAT_FAIL = 636,         // a bag item was not used (or only worn down)
  SM_SENDNOTICE = 658,       // the login notice
  SM_GROUPMODECHANGED = 659,  // wParam1 whether the player allows groups
  SM_CREATEGROUP_OK = 660,
  SM_CREATEGROUP_FAIL = 661,  // nId the refusal's code
  SM_GROUPADDMEM_OK = 662,
  SM_GROUPDELMEM_OK = 663,    // the removed member's name
  SM_GROUPADDMEM_FAIL = 664,  // nId the refusal's code
  SM_GROUPDELMEM_FAIL = 665,  // nId the refusal's code
  SM_GROUPCANCEL = 666,      // the player's group is no more
  SM_GROUPMEMBERS = 667,     // the group members' names, each followed by "/"
  SM_DEALMENU = 673,           // a trade opened: the partner's name
  SM_DEALTRY_FAIL = 674,
  SM_DEALADDITEM_OK = 675,
  SM_DEALADDITEM_FAIL = 676,
  SM_DEALDELITEM_OK = 677,
  SM_DEALDELITEM_FAIL = 678,
  SM_DEALCANCEL = 681,
  SM_DEALREMOTEADDITEM = 682,  // nId the partner, the item in this client's form
  SM_DEALREMOTEDELITEM = 683,  // the same for an item the partner took back
  SM_DEALCHGGOLD_OK = 684,     // nId the offer, wParam1 and wParam2 the purse's low and high halves
  SM_DEALCHGGOLD_FAIL = 685,   // the same, for the offer that stands
  SM_DEALREMOTECHGGOLD = 686,  // nId the partner's offer
  SM_DEALSUCCESS = 687,
  SM_AREASTATE = 708,        // wParam1 the area bits
  SM_DELITEMS = 709,         // items that left the bag: name "/" serial "/" each, wParam3 the count
  SM_MINIMAP = 710,
  SM_NOMINIMAP = 711,
  SM_CHANGEGUILDNAME = 750,  // the guild's name "/" the rank's name, or nothing outside a guild
  SM_OPENGUILDDLG = 753,          // the guild dialog's text
  SM_OPENGUILDDLG_FAIL = 754,
  SM_SENDGUILDMEMBERLIST = 756,   // the ranks and their members
  SM_GUILDADDMEMBER_OK = 757,
  SM_GUILDADDMEMBER_FAIL = 758,   // nId the refusal's code
  SM_GUILDDELMEMBER_OK = 759,
  SM_GUILDDELMEMBER_FAIL = 760,   // nId the refusal's code
  SM_GUILDRANKUPDATE_FAIL = 761,  // nId the refusal's code
  SM_GUILDMAKEALLY_OK = 768,
  SM_GUILDMAKEALLY_FAIL = 769,    // nId the refusal's code (none for a broken alliance)
  SM_GUILDBREAKALLY_OK = 770,
  SM_SUBABILITY = 752,       // hit, speed, poison and recovery values
  SM_USERNAME_POINT = 803,   // a name query whose actor is not at its point
  SM_ADJUST_BONUS = 811,     // the bonus dialog's data
  SM_SERVERCONFIG = 1106,    // sent on entering
  // The item exchanges between a player and its hero: each success, then its failure (nId the code).
  SM_HEROTAKEON_OK = 5015,  // the hero put an item on: nId and wParam1 its two appearance words
  SM_HEROTAKEON_FAIL = 5016,
  SM_HEROTAKEOFF_OK = 5017,
  SM_HEROTAKEOFF_FAIL = 5018,
  SM_TAKEOFFTOHEROBAG_OK = 5019,
  SM_TAKEOFFTOHEROBAG_FAIL = 5020,
  SM_TAKEOFFTOMASTERBAG_OK = 5021,
  SM_TAKEOFFTOMASTERBAG_FAIL = 5022,
  SM_TOMASTERBAG_OK = 5025,
  SM_TOMASTERBAG_FAIL = 5026,
  SM_TOHEROBAG_OK = 5027,
  SM_TOHEROBAG_FAIL = 5028,
  SM_HEROUSEITEMS = 5032,    // the hero's worn items: slot "/" coded item "/" for each
  SM_HEROBAGITEMS = 5033,    // the hero's bag: coded item "/" for each, wParam3 the count
  SM_HEROADDITEM = 5034,     // an item came into the hero's bag
  SM_HERODELITEM = 5035,     // an item left the hero's bag
  SM_HEROUPDATEITEM = 5036,  // a bag or worn item of the hero changed
  SM_HEROADDMAGIC = 5037,    // the hero learned a magic: its coded client record
  SM_HEROMYMAGICS = 5038,    // the hero's magics, each coded and followed by "/"
  SM_HERODELMAGIC = 5039,    // the hero forgot a magic: nId its id
  SM_HEROEATOK = 5044,       // the master's use of a hero's bag item was done
  SM_HEROEATFAIL = 5045,     // ... or not
  SM_HEROABILITY = 5040,
  SM_HEROSUBABILITY = 5041,
  SM_HEROLEVELUP = 5049,
  SM_HERODROPITEM_SUCCESS = 5053,  // the hero dropped the item: nId its serial, the text its name
  SM_HERODROPITEM_FAIL = 5054,
  SM_HEROITEMSWAP = 5050,    // the hero's amulet slot took a bag item: "0/" or "1/", slot "/" item "/"
  SM_HERODELITEMS = 5051,    // items the hero lost: name "/" serial "/" each, wParam3 the count
  SM_HEROCHARGEOK = 5059,    // the hero's energy item was charged: nId the bag it came from
  SM_HEROCHARGEFAIL = 5060,
  SM_CLIENTCONF = 20002,     // the client settings: run-through flags, timings
};

// The numbers of client requests the player reads outside its request handlers.
enum : uint16_t {
  CM_LOGINNOTICEOK = 1018,  // the client confirmed the login notice
};
