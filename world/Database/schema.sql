-- The three game-data tables of the sample world, for SQLite.
-- The server runs "select * from StdItems", "select * from Magic" and "select * from Monster"
-- and reads every column by name (without regard to letter case); rows load in table order.

-- One standard item a row. Idx counts from 0 and must follow the row order.
-- The power pairs (Ac/Ac2 ... Sc/Sc2) are the low and high values; AC and MAC are scaled by
-- ItemsACPowerRate, DC, MC and SC by ItemsPowerRate (tenths).
CREATE TABLE StdItems (
  Idx       INTEGER NOT NULL,
  Name      TEXT    NOT NULL,   -- at most 14 bytes
  StdMode   INTEGER NOT NULL DEFAULT 0,
  Shape     INTEGER NOT NULL DEFAULT 0,
  Weight    INTEGER NOT NULL DEFAULT 0,
  AniCount  INTEGER NOT NULL DEFAULT 0,
  Source    INTEGER NOT NULL DEFAULT 0,
  Reserved  INTEGER NOT NULL DEFAULT 0,
  Looks     INTEGER NOT NULL DEFAULT 0,
  DuraMax   INTEGER NOT NULL DEFAULT 0,
  Ac        INTEGER NOT NULL DEFAULT 0,
  Ac2       INTEGER NOT NULL DEFAULT 0,
  Mac       INTEGER NOT NULL DEFAULT 0,
  MAc2      INTEGER NOT NULL DEFAULT 0,
  Dc        INTEGER NOT NULL DEFAULT 0,
  Dc2       INTEGER NOT NULL DEFAULT 0,
  Mc        INTEGER NOT NULL DEFAULT 0,
  Mc2       INTEGER NOT NULL DEFAULT 0,
  Sc        INTEGER NOT NULL DEFAULT 0,
  Sc2       INTEGER NOT NULL DEFAULT 0,
  Need      INTEGER NOT NULL DEFAULT 0,
  NeedLevel INTEGER NOT NULL DEFAULT 0,
  Price     INTEGER NOT NULL DEFAULT 0
);

-- One magic a row. MagId 0 rows are ignored; ids from 100 up are left to plug-ins.
-- Descr is empty for a player magic and "гЂал" for a hero magic.
CREATE TABLE Magic (
  MagId       INTEGER NOT NULL,
  MagName     TEXT    NOT NULL,   -- at most 12 bytes
  EffectType  INTEGER NOT NULL DEFAULT 0,
  Effect      INTEGER NOT NULL DEFAULT 0,
  Spell       INTEGER NOT NULL DEFAULT 0,
  Power       INTEGER NOT NULL DEFAULT 0,
  NeedL1      INTEGER NOT NULL DEFAULT 0,
  NeedL2      INTEGER NOT NULL DEFAULT 0,
  NeedL3      INTEGER NOT NULL DEFAULT 0,
  L1Train     INTEGER NOT NULL DEFAULT 0,
  L2Train     INTEGER NOT NULL DEFAULT 0,
  L3Train     INTEGER NOT NULL DEFAULT 0,
  Job         INTEGER NOT NULL DEFAULT 0,
  Delay       INTEGER NOT NULL DEFAULT 0,
  DefSpell    INTEGER NOT NULL DEFAULT 0,
  DefPower    INTEGER NOT NULL DEFAULT 0,
  MaxPower    INTEGER NOT NULL DEFAULT 0,
  DefMaxPower INTEGER NOT NULL DEFAULT 0,
  Descr       TEXT    NOT NULL DEFAULT ''   -- at most 18 bytes
);

-- One monster template a row. HP, MP, AC, MAC, DC, DCMAX, MC and SC are scaled by
-- MonsterPowerRate (tenths), except the HP of races 110 and 111. WalkSpeed and AttackSpeed
-- below 200 load as 200, WalkStep below 1 as 1.
--   Name        the template's name (at most 14 bytes; blanks around it are dropped)
--   Race        btRace: the monster class (0 player-like ... 50 and up monsters, 110/111 fixed HP)
--   RaceImg     btRaceImg: the race image the client draws
--   Appr        wAppr: looks number
--   Lvl         wLevel: level
--   Undead      btLifeAttrib: life attribute (1 undead)
--   CoolEye     wCoolEye: chance to see hidden actors
--   Exp         dwExp: experience for the kill
--   HP, MP      wHP, wMP
--   AC, MAC     wAC, wMAC
--   DC, DCMAX   wDC, wMaxDC: damage range
--   MC, SC      wMC, wSC
--   SPEED       wSpeed: agility
--   HIT         wHitPoint: accuracy
--   WalkSpeed   wWalkSpeed: ms between steps
--   WalkStep    wWalkStep: cells a step
--   WalkWait    wWalkWait: ms of rest between walks
--   AttackSpeed wAttackSpeed: ms between attacks
CREATE TABLE Monster (
  Name        TEXT    NOT NULL,
  Race        INTEGER NOT NULL DEFAULT 0,
  RaceImg     INTEGER NOT NULL DEFAULT 0,
  Appr        INTEGER NOT NULL DEFAULT 0,
  Lvl         INTEGER NOT NULL DEFAULT 0,
  Undead      INTEGER NOT NULL DEFAULT 0,
  CoolEye     INTEGER NOT NULL DEFAULT 0,
  Exp         INTEGER NOT NULL DEFAULT 0,
  HP          INTEGER NOT NULL DEFAULT 0,
  MP          INTEGER NOT NULL DEFAULT 0,
  AC          INTEGER NOT NULL DEFAULT 0,
  MAC         INTEGER NOT NULL DEFAULT 0,
  DC          INTEGER NOT NULL DEFAULT 0,
  DCMAX       INTEGER NOT NULL DEFAULT 0,
  MC          INTEGER NOT NULL DEFAULT 0,
  SC          INTEGER NOT NULL DEFAULT 0,
  SPEED       INTEGER NOT NULL DEFAULT 0,
  HIT         INTEGER NOT NULL DEFAULT 0,
  WalkSpeed   INTEGER NOT NULL DEFAULT 0,
  WalkStep    INTEGER NOT NULL DEFAULT 0,
  WalkWait    INTEGER NOT NULL DEFAULT 0,
  AttackSpeed INTEGER NOT NULL DEFAULT 0
);
