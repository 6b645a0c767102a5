#pragma once
// The numbers of the messages that actors queue to one another, the client requests that reach
// an actor's queue under their own numbers, and the colours and kinds of system lines.
#include <algorithm>
#include <cstdint>
#include <initializer_list>

// Client requests as the world engine queues them.
enum : uint16_t {
  CM_TURN = 3010,
  CM_WALK = 3011,
  CM_SITDOWN = 3012,
  CM_RUN = 3013,
  CM_HIT = 3014,
  CM_HEAVYHIT = 3015,
  CM_BIGHIT = 3016,
  CM_SPELL = 3017,
  CM_POWERHIT = 3018,
  CM_LONGHIT = 3019,
  CM_WIDEHIT = 3024,
  CM_FIREHIT = 3025,
  CM_CRSHIT = 3036,
};

// The world's own messages between actors.
enum : uint16_t {
  // The attacks of hit modes 9, 10 and 11, shown under numbers of their own.
  RM_STRIKE9 = 41,
  RM_STRIKE10 = 42,
  RM_STRIKE11 = 43,
  RM_TURN = 10001,
  RM_WALK = 10002,
  RM_RUN = 10003,
  RM_HIT = 10004,
  RM_DIGDOWN = 10005,
  RM_HEAVYHIT = 10005,  // hit mode 1 (the digging action shows the same)
  RM_BIGHIT = 10006,    // hit mode 2
  RM_SPELL = 10007,     // a cast begins: wParam the effect, nParam1 and nParam2 the point, nParam3 the magic
  RM_POWERHIT = 10008,
  RM_SITDOWN = 10009,
  RM_LONGHIT = 10011,   // the thrust
  RM_WIDEHIT = 10012,   // the half-moon
  RM_BACKSTEP = 10013,
  RM_FIREHIT = 10014,   // the flaming sword
  RM_PUSH = 10015,     // a charging actor at its new cell
  RM_CRSHIT = 11014,   // the eight-direction sweep
  RM_RUSHKUNG = 11015,  // a charge that found no strength to push
  RM_STRUCK = 10020,
  RM_DEATH = 10021,
  RM_DISAPPEAR = 10022,
  RM_SKELETON = 10024,  // a dead actor seen as the skeleton its butchering left
  RM_MAGSTRUCK = 10025,
  RM_MAGHEALING = 10026,
  RM_STRUCK_MAG = 10027,
  RM_MAGSTRUCK_MINE = 10028,  // struck by a burning cell: nParam1 the damage
  RM_HEAR = 10030,
  RM_WHISPER = 10031,  // a whisper line: nParam1 foreground colour, nParam2 background colour, text
  RM_CRY = 10032,  // a shout: nParam1 foreground colour, nParam2 background colour, text
  RM_USERNAME = 10043,
  RM_WINEXP = 10044,  // nParam1 the experience gained
  RM_LEVELUP = 10045,
  RM_CHANGENAMECOLOR = 10046,
  RM_LOGON = 10050,  // the notices of entering the world
  RM_ABILITY = 10051,
  RM_HEALTHSPELLCHANGED = 10052,
  RM_DAYCHANGING = 10053,
  RM_CLIENTCONF = 10054,  // the client settings for where the player stands, to its own client
  RM_SYSMESSAGE = 10100,
  RM_DELAYMAGIC = 10101,  // a delayed broadcast: the ident to broadcast travels in the sender field
  RM_GROUPMESSAGE = 10102,
  RM_GUILDMESSAGE = 10104,
  RM_ITEMSHOW = 10110,  // an item or gold pile came to lie on the ground
  RM_ITEMHIDE = 10111,
  RM_DOOROPEN = 10112,
  RM_DOORCLOSE = 10113,
  RM_SENDUSEITEMS = 10114,      // the worn items to the player's client
  RM_WEIGHTCHANGED = 10115,
  RM_FEATURECHANGED = 10116,
  RM_CLEAROBJECTS = 10117,
  RM_CHANGEMAP = 10118,
  RM_SENDMYMAGIC = 10122,       // the learned magics to the player's client
  RM_MAGICFIRE = 10120,  // a cast's effect: nParam1 effect type and effect, nParam2 the point, nParam3 target
  RM_MAGIC_LVEXP = 10123,
  RM_DURACHANGE = 10125,
  RM_MERCHANTSAY = 10126,
  RM_GOLDCHANGED = 10136,
  RM_CHANGELIGHT = 10137,
  RM_LAMPCHANGEDURA = 10138,    // the light's durability: nParam1
  RM_USERSTORAGEITEM = 10147,   // the personal storage list (the sender the merchant)
  RM_CHARSTATUSCHANGED = 10139,
  RM_GROUPCANCEL = 10140,
  RM_DROPITEMLIST = 10148,  // the items an actor dropped, carried to its master
  RM_ALIVE = 10153,
  RM_AREASTRIKE = 10154,        // wParam power, nParam1 the point (x low, y high), nParam2 radius, nParam3 target
  RM_RANDOMSPACEMOVE = 10155,   // the text names the map
  // A monster comes out of hiding (the ground, stone, a summon), or goes back into the ground:
  // wParam direction, nParam1 x, nParam2 y, nParam3 the hole it left (an event identity) or 0.
  RM_DIGUP = 10200,
  RM_GOUNDER = 10201,
  RM_FLYAXE = 10202,            // wParam direction, nParam1 x, nParam2 y, nParam3 the target
  RM_LIGHTING = 10204,          // wParam 1, nParam1 x, nParam2 y, nParam3 the target
  RM_CELLEFFECT = 10205,        // nParam1 x, nParam2 y, nParam3 the effect's kind
  RM_POISON = 10300,            // wParam kind, nParam1 seconds, nParam2 attacker, nParam3 points
  RM_CHANGEGUILDNAME = 10301,
  RM_SUBABILITY = 10302,
  RM_TRANSPARENT = 10308,       // nParam1 seconds
  RM_MENU_OK = 10309,           // a message box: nParam1 the player, the text
  RM_PASSWORD = 10416,          // the client prompts for a password line
  RM_USERBIGSTORAGEITEM = 20147,  // a page of the big storage (the sender the merchant)
  RM_LEVELORDER = 20148,        // a ranking page for an NPC dialog (the sender the NPC)
  RM_RANKINGLIST = 35000,       // the ranking window's records
  RM_BREED = 10337,             // a hive's brood is due (to the hive itself)
  RM_SPACEMOVE_SHOW = 10331,
  RM_SPACEMOVE_SHOW2 = 10332,
  RM_HIDEEVENT = 10333,
  RM_SHOWEVENT = 10334,
  RM_ADJUST_BONUS = 10400,      // the bonus points to the player's client
  RM_SLAVERESTORE = 10401,
  RM_OPENHEALTH = 10410,        // nParam1 HP, nParam2 MaxHP
  RM_CLOSEHEALTH = 10411,
  RM_DOOPENHEALTH = 10412,
  RM_BREAKWEAPON = 10413,
  RM_INSTANCEHEALGUAGE = 10414,  // the sender's HP shown to the receiver (a healer that sees health)
  RM_CHANGEFACE = 10415,        // nParam1 the actor that takes the face of nParam2
  RM_PUSHACTOR = 10555,         // wParam direction, nParam2 cells, nParam3 the actor pushed
  RM_GAMEGOLDCHANGED = 10666,
  RM_MYSTATUS = 10777,          // abilities recalculated
  RM_SPACEMOVE_FIRE2 = 11330,   // the actor vanishes in a flash (a random teleport)
  RM_SPACEMOVE_FIRE = 11331,    // the actor vanishes in a flash (a teleport home)
  RM_HEROLOGIN = 19999,  // the player is told its hero came (the hero in nParam1)
  // A hero's notices to its master, which the master's client is told of.
  RM_HEROWEIGHTCHANGED = 20000,
  RM_HEROUSEITEMS = 20001,     // the hero's worn items
  RM_HEROMAGICS = 20002,       // the hero's magics
  RM_HEROMAGIC_LVEXP = 20003,  // a hero's learned magic changed level
  RM_HEROBAGSIZE = 20004,      // nParam1 the bag's capacity
  RM_HEROABILITY = 20005,
  RM_HERODURACHANGE = 20006,   // wParam the worn slot, nParam1 the durability, nParam2 its most
  RM_HERODEATH = 20007,
  RM_FIGHTEXP_HERO = 20008,
  RM_HEROWINEXP = 20009,       // nParam1 the experience gained
  RM_HEROLOGOUT = 20010,  // a hero leaves the world (sent away by its master)
  RM_HEROAPPEAR = 20011,  // a hero came into the world
  RM_HEROLOGOUTEND = 20012,  // the hero sent away is gone: the master lets go of it
  RM_HEROSUBABILITY = 20013,
  RM_HEROJOINTATTACK = 20014,  // the joint cast begins: wParam the magic, nParam1 and nParam2 the point
  RM_HERO_JOINTPOINT = 20015,  // a hero's joint-magic energy (nParam1) and its most (wParam)
  RM_PULLED = 21004,           // the actor was pulled to a cell (nParam1 x, nParam2 y)
};

// Movement and attack requests: a new one replaces those not yet taken (not the spell request).
inline constexpr uint16_t kActionRequestIdents[] = {3009, 3010, 3011, 3012, 3013, 3014, 3015, 3016,
                                                    3018, 3019, 3024, 3025, 3036};
// The groups the player's speed control counts.
inline constexpr uint16_t kHitRequestIdents[] = {3014, 3015, 3016, 3018, 3019, 3024, 3025, 3036};
// What a non-player that listens to broadcasts hears of them.
inline constexpr uint16_t kHeardBroadcastIdents[] = {RM_STRUCK, RM_DEATH, RM_HEAR, RM_CHARSTATUSCHANGED};

template <size_t N>
constexpr bool ident_in(const uint16_t (&table)[N], uint16_t ident) {
  return std::find(std::begin(table), std::end(table), ident) != std::end(table);
}

enum TMsgColor : uint8_t { mcRed = 0, mcGreen = 1, mcBlue = 2 };

enum TMsgType : uint8_t {
  mtNotice = 0,
  mtHint = 1,
  mtSystem = 2,
  mtSay = 3,
  mtMonSay = 4,
  mtGMRed = 5,
  mtCustom = 6,
  mtCastle = 7,
};

// The events a monster's speech lines answer.
enum : uint8_t { MONSAY_KILLED_PLAYER = 0, MONSAY_STRUCK = 1, MONSAY_DIED = 2, MONSAY_APPEARED = 3 };
