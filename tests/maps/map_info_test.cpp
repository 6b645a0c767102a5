/*
 * Checks the reading of the map list, first line by line and then as whole files. The line tests
 * hand strings straight to ParseMapInfoLine and ParseMapLinkLine; the MapList tests write lists
 * and small maps into a temporary directory and load them through the global MapManager. There the
 * mini-map list has to be read before the map list if the maps are to get their numbers during the
 * load. Sources are UTF-8 while the parsed data is GBK, so text with Chinese characters is
 * converted before it is written, parsed or compared.
 */
#include <gtest/gtest.h>

#include "data/frm_db.h"
#include "data/game_data.h"
#include "map_fixture.h"
#include "maps/event.h"
#include "maps/map_info_line.h"
#include "maps/map_manager.h"
#include "platform/gbk.h"
#include "shared/config.h"

namespace {

// One map line against what it must set; fields left out must keep their defaults.
struct LineCase {
  const char* line;  // UTF-8; converted to GBK
  const char* name;
  const char* file;
  const char* title;
  int server;
  std::function<void(TMapFlag&)> expect;  // applied to a default record to give the expected one
};

// Compares through tables of member pointers, so a failure prints the line and the position in the
// table: "flag #0" is boSAFE and "number #0" is nL. A field added to TMapFlag is not compared
// until it is entered here.
void expect_same(const TMapFlag& a, const TMapFlag& b, const char* line) {
  const uint8_t TMapFlag::*bools[] = {
      &TMapFlag::boSAFE, &TMapFlag::boDARK, &TMapFlag::boFIGHT, &TMapFlag::boFIGHT3, &TMapFlag::boDAY,
      &TMapFlag::boQUIZ, &TMapFlag::boNORECONNECT, &TMapFlag::boMUSIC, &TMapFlag::boEXPRATE,
      &TMapFlag::boPKWINLEVEL, &TMapFlag::boPKWINEXP, &TMapFlag::boPKLOSTLEVEL, &TMapFlag::boPKLOSTEXP,
      &TMapFlag::boDECHP, &TMapFlag::boINCHP, &TMapFlag::boDECGAMEGOLD, &TMapFlag::boDECGAMEPOINT,
      &TMapFlag::boINCGAMEGOLD, &TMapFlag::boINCGAMEPOINT, &TMapFlag::boRUNHUMAN, &TMapFlag::boRUNMON,
      &TMapFlag::boNEEDHOLE, &TMapFlag::boNORECALL, &TMapFlag::boNOGUILDRECALL, &TMapFlag::boNODEARRECALL,
      &TMapFlag::boNOMASTERRECALL, &TMapFlag::boNORANDOMMOVE, &TMapFlag::boNODRUG, &TMapFlag::boMINE,
      &TMapFlag::boNOPOSITIONMOVE, &TMapFlag::boNOALLOWUSEITEMS, &TMapFlag::boNOTALLOWUSEMAGIC,
      &TMapFlag::boAUTOMAKEMONSTER, &TMapFlag::boFIGHTPK};
  for (size_t i = 0; i < std::size(bools); ++i) EXPECT_EQ(a.*bools[i], b.*bools[i]) << line << " flag #" << i;
  const int32_t TMapFlag::*ints[] = {
      &TMapFlag::nL, &TMapFlag::nNEEDSETONFlag, &TMapFlag::nNeedONOFF, &TMapFlag::nMUSICID, &TMapFlag::nPKWINLEVEL,
      &TMapFlag::nEXPRATE, &TMapFlag::nPKWINEXP, &TMapFlag::nPKLOSTLEVEL, &TMapFlag::nPKLOSTEXP,
      &TMapFlag::nDECHPPOINT, &TMapFlag::nDECHPTIME, &TMapFlag::nINCHPPOINT, &TMapFlag::nINCHPTIME,
      &TMapFlag::nDECGAMEGOLD, &TMapFlag::nDECGAMEGOLDTIME, &TMapFlag::nDECGAMEPOINT, &TMapFlag::nDECGAMEPOINTTIME,
      &TMapFlag::nINCGAMEGOLD, &TMapFlag::nINCGAMEGOLDTIME, &TMapFlag::nINCGAMEPOINT, &TMapFlag::nINCGAMEPOINTTIME};
  for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(a.*ints[i], b.*ints[i]) << line << " number #" << i;
  EXPECT_EQ(a.sNoReconnectMap, b.sNoReconnectMap) << line;
  EXPECT_EQ(a.sMUSICName, b.sMUSICName) << line;
  EXPECT_EQ(a.sNoAllowItems, b.sNoAllowItems) << line;
  EXPECT_EQ(a.sNoAllowMagics, b.sNoAllowMagics) << line;
}

TEST(MapInfoLine, FlagsTable) {
  // The head holds the map name, an optional file name after "|", "/" or "\", the title and the
  // server number. Quotes keep a blank inside the title, and a server that is not a number reads
  // 0. Words match in either case, and of several L words the last one counts: "l30 L30 Lx" ends
  // with 1.
  const LineCase cases[] = {
      {"[3|3a 盟重 0] SAFE MUSIC(7)", "3", "3a", "盟重", 0,
       [](TMapFlag& f) {
         f.boSAFE = 1;
         f.boMUSIC = 1;
         f.nMUSICID = 7;
         f.sMUSICName = "7";
       }},
      {"[0 \"奥维 尔城\" 1]", "0", "", "奥维 尔城", 1, [](TMapFlag&) {}},
      {"[D1/d1file 洞 x] MUSIC(7) SAFE", "D1", "d1file", "洞", 0,
       [](TMapFlag& f) {
         f.boSAFE = 1;
         f.boMUSIC = 1;
         f.nMUSICID = 7;
         f.sMUSICName = "7";
       }},
      {"[a\\b t 2] music(x) safe", "a", "b", "t", 2,
       [](TMapFlag& f) {
         f.boSAFE = 1;
         f.boMUSIC = 1;
         f.sMUSICName = "x";  // not a number: the id stays -1
       }},
      {"[m t 0] NORECONNECT(3) DECHP(5/10) INCHP(7) EXPRATE(150)", "m", "", "t", 0,
       [](TMapFlag& f) {
         f.boNORECONNECT = 1;
         f.sNoReconnectMap = "3";
         f.boDECHP = 1;
         // The time stands before the slash and the points after it.
         f.nDECHPTIME = 5;
         f.nDECHPPOINT = 10;
         f.boINCHP = 1;
         f.nINCHPTIME = 7;
         // INCHP(7) has no slash, so 7 is the time and the absent points read -1.
         f.nINCHPPOINT = -1;
         f.boEXPRATE = 1;
         f.nEXPRATE = 150;
       }},
      {"[m t 0] FIGHTPK FIGHT3x DAYS FIGHT3,DARK", "m", "", "t", 0,
       [](TMapFlag& f) {
         f.boFIGHTPK = 1;  // FIGHT and FIGHT3 need the whole word
         // Set by the separate word FIGHT3, which the comma divides from DARK. DAYS sets nothing,
         // so boDAY keeps its default.
         f.boFIGHT3 = 1;
         f.boDARK = 1;
       }},
      {"[m t 0] l30 L30 Lx", "m", "", "t", 0, [](TMapFlag& f) { f.nL = 1; }},
      {"[m t 0] L30", "m", "", "t", 0, [](TMapFlag& f) { f.nL = 30; }},
      {"[m t 0] NEEDSET_ON(12) NEEDSET_OFF", "m", "", "t", 0,
       [](TMapFlag& f) {
         f.nNeedONOFF = 0;  // the later word wins; no number reads -1
         f.nNEEDSETONFlag = -1;
       }},
      {"[m t 0] NEEDSET_ON(12)", "m", "", "t", 0,
       [](TMapFlag& f) {
         // NEEDSET_ON and NEEDSET_OFF share these two fields: this one tells on (1) from off (0),
         // the other holds the flag's number.
         f.nNeedONOFF = 1;
         f.nNEEDSETONFlag = 12;
       }},
      {"[m t 0] NOALLOWUSEITEMS( 蜡烛)", "m", "", "t", 0,
       [](TMapFlag& f) { f.boNOALLOWUSEITEMS = 1; }},  // words end at blanks: an empty list
      {"[m t 0] NOALLOWUSEITEMS(木剑/金创药(小量)) NOTALLOWUSEMAGIC(火球术|治愈术)", "m", "", "t", 0,
       [](TMapFlag& f) {
         f.boNOALLOWUSEITEMS = 1;
         f.sNoAllowItems = "木剑/金创药(小量";  // the list ends at the first ")"
         f.boNOTALLOWUSEMAGIC = 1;
         // The parser keeps the list as one text, separators included; the names are taken apart
         // only when the map is loaded.
         f.sNoAllowMagics = "火球术|治愈术";
       }},
      {"[m t 0] PKWINLEVEL(2) PKWINEXP(100) PKLOSTLEVEL(1) PKLOSTEXP(50) DECGAMEGOLD(60/1) DECGAMEPOINT(30/2) "
       "INCGAMEGOLD(10/3) INCGAMEPOINT(20/4)",
       "m", "", "t", 0,
       [](TMapFlag& f) {
         f.boPKWINLEVEL = f.boPKWINEXP = f.boPKLOSTLEVEL = f.boPKLOSTEXP = 1;
         f.nPKWINLEVEL = 2;
         f.nPKWINEXP = 100;
         f.nPKLOSTLEVEL = 1;
         f.nPKLOSTEXP = 50;
         f.boDECGAMEGOLD = f.boDECGAMEPOINT = f.boINCGAMEGOLD = f.boINCGAMEPOINT = 1;
         // As with DECHP, the time comes first: DECGAMEGOLD(60/1) is time 60 and amount 1.
         f.nDECGAMEGOLDTIME = 60;
         f.nDECGAMEGOLD = 1;
         f.nDECGAMEPOINTTIME = 30;
         f.nDECGAMEPOINT = 2;
         f.nINCGAMEGOLDTIME = 10;
         f.nINCGAMEGOLD = 3;
         f.nINCGAMEPOINTTIME = 20;
         f.nINCGAMEPOINT = 4;
       }},
      {"[m t 0] RUNHUMAN RUNMON NEEDHOLE NORECALL NOGUILDRECALL NODEARRECALL NOMASTERRECALL NORANDOMMOVE NODRUG "
       "MINE NOPOSITIONMOVE AUTOMAKEMONSTER QUIZ DAY FIGHT UNKNOWN",
       "m", "", "t", 0,
       [](TMapFlag& f) {
         f.boRUNHUMAN = f.boRUNMON = f.boNEEDHOLE = f.boNORECALL = f.boNOGUILDRECALL = f.boNODEARRECALL = 1;
         f.boNOMASTERRECALL = f.boNORANDOMMOVE = f.boNODRUG = f.boMINE = f.boNOPOSITIONMOVE = 1;
         // UNKNOWN matches no word; it changes no field and does not make the line fail.
         f.boAUTOMAKEMONSTER = f.boQUIZ = f.boDAY = f.boFIGHT = 1;
       }},
  };
  for (const LineCase& c : cases) {
    MapInfoLine m;
    ASSERT_TRUE(ParseMapInfoLine(to_gbk(c.line), m)) << c.line;
    EXPECT_EQ(m.sMapName, to_gbk(c.name)) << c.line;
    EXPECT_EQ(m.sMapFileName, to_gbk(c.file)) << c.line;
    EXPECT_EQ(m.sMapDesc, to_gbk(c.title)) << c.line;
    EXPECT_EQ(m.nServerIndex, c.server) << c.line;
    // Starting from a default record means that a word which sets a field it should not touch
    // fails the case too.
    TMapFlag expected;
    c.expect(expected);
    // The cases write these texts in UTF-8, while the parser returns the GBK bytes of the line.
    expected.sNoReconnectMap = to_gbk(expected.sNoReconnectMap);
    expected.sMUSICName = to_gbk(expected.sMUSICName);
    expected.sNoAllowItems = to_gbk(expected.sNoAllowItems);
    expected.sNoAllowMagics = to_gbk(expected.sNoAllowMagics);
    expect_same(m.Flag, expected, c.line);
  }
}

TEST(MapInfoLine, SpecialWordsAndRefusedLines) {
  MapInfoLine m;
  ASSERT_TRUE(ParseMapInfoLine("[m t 0] NORECONNECT()", m));
  // An empty NORECONNECT() still sets the flag; this extra mark lets a caller tell it from one
  // that names a map.
  EXPECT_TRUE(m.boEmptyReconnect);
  EXPECT_EQ(m.Flag.boNORECONNECT, 1);
  ASSERT_TRUE(ParseMapInfoLine("[m t 0] CHECKQUEST(QuestScript)", m));
  EXPECT_EQ(m.sQuestScript, "QuestScript");
  EXPECT_FALSE(ParseMapInfoLine("[|file t 0] SAFE", m));  // no map name
  EXPECT_FALSE(ParseMapInfoLine("[m t 0 SAFE", m));       // no closing bracket
  EXPECT_FALSE(ParseMapInfoLine(" [m t 0] SAFE", m));     // not in the first column
  // A closing bracket that is the second byte of a two-byte character does not end the head.
  const std::string title = std::string("\x81\x5D", 2);
  // 0x5D is also the code of "]", so a plain byte search would end the head inside the title and
  // lose the server number 4.
  ASSERT_TRUE(ParseMapInfoLine("[m " + title + " 4] SAFE", m));
  EXPECT_EQ(m.sMapDesc, title);
  EXPECT_EQ(m.nServerIndex, 4);
  EXPECT_EQ(m.Flag.boSAFE, 1);
}

TEST(MapInfoLine, LinkLines) {
  struct Case {
    const char* line;
    MapLinkLine want;
  };
  // Blanks, tabs and commas separate the fields, the arrow may be left out, and ";" starts a note.
  // Coordinates that are missing or not numbers read 0. In "A 1 2->B 3 4" the third field is
  // "2->B", which reads 0, so "3" becomes the target map and 4 its x.
  const Case cases[] = {
      {"0 330 266 -> 1 50 50", {"0", 330, 266, "1", 50, 50}},
      {"0,330,266 1 50 50", {"0", 330, 266, "1", 50, 50}},
      {"A 1\t2 ->B 3 4;note", {"A", 1, 2, "B", 3, 4}},
      {"A 1 2->B 3 4", {"A", 1, 0, "3", 4, 0}},  // y runs to the next blank
      {"A x y -> B", {"A", 0, 0, "B", 0, 0}},
  };
  for (const Case& c : cases) {
    const MapLinkLine l = ParseMapLinkLine(c.line);
    EXPECT_EQ(l.sMapName, c.want.sMapName) << c.line;
    EXPECT_EQ(l.nX, c.want.nX) << c.line;
    EXPECT_EQ(l.nY, c.want.nY) << c.line;
    EXPECT_EQ(l.sTargetMap, c.want.sTargetMap) << c.line;
    EXPECT_EQ(l.nTargetX, c.want.nTargetX) << c.line;
    EXPECT_EQ(l.nTargetY, c.want.nTargetY) << c.line;
  }
}

// A working directory with an Envir directory and a few small maps.
class MapList : public ::testing::Test {
protected:
  void SetUp() override {
    // The whole Config is saved because the tests point its directories at their own files;
    // TearDown puts it back.
    saved = Config;
    Config.sEnvirDir = ".\\Envir\\";
    Config.sMapDir = ".\\Map\\";
    // These are globals, so each test gets empty ones; maps left from an earlier test would spoil
    // the counts.
    MapManager = new TMapManager;
    GameData = new GameDataLists;
    FrmDB = new TFrmDB;
    for (const char* name : {"0", "1", "2", "2a"}) {
      MapFileImage image(10, 10);
      // The wall gives the link tests a cell that must not take a link.
      image.set(9, 9, CELL_WALL);
      dir.write(std::string("Map/") + name + ".map", encode_map_file(image));
    }
    // This list is not made anew with the managers, so it is emptied by hand before and after each
    // test.
    MiniMapList.Clear();
    ClearLogQueues();
  }
  void TearDown() override {
    delete FrmDB;
    delete GameData;
    delete MapManager;
    FrmDB = nullptr;
    GameData = nullptr;
    MapManager = nullptr;
    MiniMapList.Clear();
    Config = saved;
  }
  // Writes the lines as GBK with CR LF endings, replacing any earlier file of that name.
  void write_lines(const std::string& file, const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += to_gbk(l) + "\r\n";
    dir.write(file, text);
  }

  WorkDir dir;
  TConfig saved;
};

// A missing list gives -1, apart from the -10 of a map that could not be loaded and the 1 of
// success.
TEST_F(MapList, MissingFile) { EXPECT_EQ(MapManager->LoadMapInfo(), -1); }

TEST_F(MapList, AMissingMiniMapListSaysWhatIsKept) {
  // A missing mini-map list is no error: the result is 0 and entries read earlier stay in use.
  EXPECT_EQ(MapManager->LoadMiniMap(), 0);
  EXPECT_TRUE(main_log_has("mini-map list .\\Envir\\MiniMap.txt not found; 0 entries are kept"));
  write_lines("Envir/MiniMap.txt", {"0 3"});
  MapManager->LoadMiniMap();
  ::unlink(dir.file("Envir/MiniMap.txt").c_str());
  ClearLogQueues();
  MapManager->LoadMiniMap();
  EXPECT_TRUE(main_log_has("mini-map list .\\Envir\\MiniMap.txt not found; 1 entries are kept"));
  EXPECT_EQ(MiniMapList.Count(), 1);
}

TEST_F(MapList, AMapThatFailsToLoadSaysWhatIsWrongWithItsFile) {
  std::string header(kMapHeaderSize, '\0');
  // Bytes 0 and 2 are the low bytes of width and height.
  header[0] = 1;  // 1 x 1 cells
  header[2] = 1;
  dir.write("Map/stub.map", "short");
  dir.write("Map/tiny.map", header);
  const struct {
    const char* line;
    const char* logged;
  } cases[] = {
      {"[9 不在 0]", "地图文件 .\\Map\\9.map 未找到！！！"},
      {"[5|stub 残 0]", "map file .\\Map\\stub.map not loaded: 5 bytes, shorter than its header"},
      {"[6|tiny 小 0]",
       "map file .\\Map\\tiny.map not loaded: size 1 x 1 refused (each side must be at least 2 cells)"},
      {"[7|../0 外 0]",
       "map file .\\Map\\../0.map not loaded: the name is not a plain file name inside the map directory"},
  };
  // Each list holds a single bad line, so the code and the one log line can only belong to that
  // case.
  for (const auto& c : cases) {
    write_lines("Envir/MapInfo.txt", {c.line});
    ClearLogQueues();
    EXPECT_EQ(MapManager->LoadMapInfo(), -10) << c.line;
    const auto lines = TakeMainLog();
    ASSERT_EQ(lines.size(), 1u) << c.line;
    // The first 20 characters of a log line stand before the message; all that follows must match
    // exactly.
    EXPECT_EQ(lines[0].substr(20), to_gbk(c.logged));
  }
  EXPECT_EQ(MapManager->Count(), 0);
}

TEST_F(MapList, MapsLinksAndCodes) {
  write_lines("Envir/MapInfo.txt", {"; comment", "[0 城 0] SAFE", "", "[2|2a 洞 1] DARK", "[9 不在 0]",
                                    "0 1 1 -> 2 5 5", "0 9 9 -> 2 5 5", "0 2 2 -> 9 5 5", "[1 野 0] NORECONNECT()"});
  ClearLogQueues();
  // A failure does not end the load: map 9 is not found, yet maps 0, 2 and 1 are all there
  // afterwards.
  EXPECT_EQ(MapManager->LoadMapInfo(), -11);  // the last failure's code
  EXPECT_TRUE(main_log_has(to_gbk("地图文件 ") + ".\\Map\\9.map" + to_gbk(" 未找到！！！")));
  ASSERT_EQ(MapManager->Count(), 3);
  EXPECT_EQ(MapManager->FindMap("9"), nullptr);
  TEnvirnoment* town = MapManager->FindMap("0");
  TEnvirnoment* cave = MapManager->FindMap("2");
  ASSERT_TRUE(town && cave);
  EXPECT_EQ(town->boSAFE, 1);
  EXPECT_EQ(cave->nServerIndex, 1);
  // The file name is the part after the bar, or the map's own name when the line gives none.
  EXPECT_EQ(TMapManager::MapFileNameOf(cave), "2a");
  EXPECT_EQ(TMapManager::MapFileNameOf(town), "0");
  EXPECT_EQ(MapManager->FindMapOnServer(1, "2"), cave);
  EXPECT_EQ(MapManager->FindMapOnServer(0, "2"), nullptr);
  EXPECT_EQ(MapManager->ServerIndexOfMap("2"), 1);
  // An unknown map also gives 0, so this result alone does not show that a map exists on server 0.
  EXPECT_EQ(MapManager->ServerIndexOfMap("nowhere"), 0);
  TMapCell cell;
  ASSERT_TRUE(town->CellAt(1, 1, cell));
  ASSERT_TRUE(cell.ObjectList);
  const TMapLink* link = (*cell.ObjectList)[0].link();
  ASSERT_TRUE(link);
  // The link holds a pointer to the target map, not its name, which is why a link to map 9 cannot
  // be kept.
  EXPECT_EQ(link->TargetMap, cave);
  EXPECT_EQ(link->nTargetX, 5);
  town->CellAt(9, 9, cell);  // a link onto a wall is dropped
  EXPECT_EQ(cell.ObjectList, nullptr);
  town->CellAt(2, 2, cell);  // a link to a missing map is dropped
  EXPECT_EQ(cell.ObjectList, nullptr);

  write_lines("Envir/MapInfo.txt", {"[0 城 0]", "[9 不在 0]"});
  MapManager->ClearMaps();
  // The same manager now gives -10, so the code of the earlier load does not carry over.
  EXPECT_EQ(MapManager->LoadMapInfo(), -10);
}

TEST_F(MapList, IncludesExpandOnceEach) {
  write_lines("Envir/MapInfo.txt", {"[0 城 0]", "loadmapinfo a.txt", "LoadMapInfo b.txt", "loadmapinfo none.txt",
                                    "loadmapinfo ..\\..\\outside.txt"});
  write_lines("Envir/MapInfo/a.txt", {"[1 野 0]", "loadmapinfo A.TXT", "loadmapinfo b.txt"});
  write_lines("Envir/MapInfo/b.txt", {"[2 洞 0]", "loadmapinfo a.txt", "loadmapinfo b.txt"});
  // This file exists and names a map whose file exists too, so if 2a is absent it is because the
  // path was refused.
  write_lines("outside.txt", {"[2a 外 0]"});
  ClearLogQueues();
  // Neither the missing none.txt nor the refused path counts as a failure of the load.
  EXPECT_EQ(MapManager->LoadMapInfo(), 1);
  EXPECT_EQ(MapManager->Count(), 3);
  EXPECT_TRUE(MapManager->FindMap("1") && MapManager->FindMap("2"));
  EXPECT_EQ(MapManager->FindMap("2a"), nullptr);
  const auto log = TakeMainLog();
  int skipped = 0, refused = 0;
  for (const auto& l : log) {
    // The comparison yields 0 or 1, so the sums count the matching log lines.
    skipped += l.find("already included") != std::string::npos;
    refused += l.find("outside the MapInfo directory") != std::string::npos;
  }
  // Six include lines name a.txt or b.txt in some spelling; the first of each is expanded, which
  // leaves four.
  EXPECT_EQ(skipped, 4);  // A.TXT, b.txt (twice) and a.txt again
  EXPECT_EQ(refused, 1);
}

TEST_F(MapList, ForbiddenItemsAndMagicsAndMiniMaps) {
  // ItemAllowed takes the position in this list plus one, so 木剑 is 1, 金创药 is 2 and 蜡烛 is 3.
  std::vector<TStdItem> items(3);
  items[0].Name = "木剑"_gbk;
  items[1].Name = "金创药"_gbk;
  items[2].Name = "蜡烛"_gbk;
  GameData->ReplaceStdItems(items);
  // Two entries survive: "0 101" and "2 7 extra", whose tail is ignored. A number of 0 or one that
  // does not parse adds no entry.
  write_lines("Envir/MiniMap.txt", {"; 小地图", "0 101", "1\t0", "2 x", "", "2 7 extra"});
  ClearLogQueues();
  EXPECT_EQ(MapManager->LoadMiniMap(), 0);
  ASSERT_EQ(MiniMapList.Count(), 2);
  EXPECT_TRUE(main_log_has("mini-map list .\\Envir\\MiniMap.txt: 2 entries read"));
  // "|", "/" and "\" all separate names, and the doubled slash adds no empty one.
  write_lines("Envir/MapInfo.txt", {"[0 城 0] NOALLOWUSEITEMS(金创药|没有\\蜡烛) NOTALLOWUSEMAGIC(火球术//FireBall)",
                                    "[2 洞 0]", "[1 野 0] NOALLOWUSEITEMS(蜡烛)"});
  EXPECT_EQ(MapManager->LoadMapInfo(), 1);
  TEnvirnoment* town = MapManager->FindMap("0");
  ASSERT_TRUE(town);
  EXPECT_EQ(town->nMiniMap, 101);
  EXPECT_EQ(MapManager->FindMap("2")->nMiniMap, 7);
  EXPECT_EQ(MapManager->FindMap("1")->nMiniMap, 0);
  ASSERT_EQ(town->NoAllowItemList.Count(), 2);  // an unknown name is dropped
  EXPECT_FALSE(town->ItemAllowed(2));
  EXPECT_FALSE(town->ItemAllowed(3));
  EXPECT_TRUE(town->ItemAllowed(1));
  EXPECT_FALSE(town->MagicAllowed("fireball"));
  EXPECT_FALSE(town->MagicAllowed("火球术"_gbk));
  EXPECT_TRUE(town->MagicAllowed("治愈术"_gbk));
  // Both names stay although this test defines no magics; unlike item names, they are not dropped
  // for being unknown.
  EXPECT_EQ(town->NoAllowMagicList.Count(), 2);
  // The ban on 蜡烛 belongs to the maps that list it; map 2 has none.
  EXPECT_TRUE(MapManager->FindMap("2")->ItemAllowed(3));

  write_lines("Envir/MiniMap.txt", {"2 9"});
  MapManager->LoadMiniMap();
  // Reading the list again is followed by this call to bring the numbers to maps already loaded.
  // Map 0 is no longer listed and falls back to 0.
  MapManager->LinkMiniMaps();
  EXPECT_EQ(town->nMiniMap, 0);
  EXPECT_EQ(MapManager->FindMap("2")->nMiniMap, 9);
}

TEST_F(MapList, DescribeFlags) {
  write_lines("Envir/MapInfo.txt", {"[0 城 0] MUSIC(3) EXPRATE(150) DECHP(5/10) NORECONNECT(1)"});
  ASSERT_EQ(MapManager->LoadMapInfo(), 1);
  const std::string text = MapManager->FindMap("0")->DescribeFlags();
  // Searching backwards from position 0 can only match at the very start, so this checks the
  // beginning of the text. Flags that are off still appear by name, as SAFE does here.
  EXPECT_EQ(text.rfind("地图名:0("_gbk + "城"_gbk + ") DAY: DARK: SAFE:", 0), 0u) << to_utf8(text);
  // The rate is shown divided by 100, so 150 prints as 1.50.
  EXPECT_NE(text.find(" NORECONNECT:(1) MUSIC:(3) EXPRATE:(1.50) PKWINLEVEL:(0)"), std::string::npos) << to_utf8(text);
  EXPECT_NE(text.find(" DECHP:(5/10) INCHP:(0/0) DECGAMEGOLD:(0/0)"), std::string::npos);
  EXPECT_NE(text.find(" MINE: NOPOSITIONMOVE:"), std::string::npos);
}

TEST_F(MapList, SafeZoneRings) {
  write_lines("Envir/MapInfo.txt", {"[0 城 0]"});
  ASSERT_EQ(MapManager->LoadMapInfo(), 1);
  // No event manager takes part here, so the vector owns the events and frees them.
  std::vector<std::unique_ptr<TEvent>> events;
  MapManager->MakeSafeZoneEvents({{"0", 4, 4, 2, 1}, {"0", 1, 1, 1, 0}, {"none", 1, 1, 1, 1}},
                                 [&](TEvent* e) { events.emplace_back(e); });
  // Centre 4 and range 2 span 2 to 6 on both axes: 25 cells less the inner 9 leave 16. The zone of
  // type 0 and the one on an unknown map add nothing.
  EXPECT_EQ(events.size(), 16u);  // the border of a 5 x 5 square
  for (const auto& e : events) {
    EXPECT_TRUE(e->nX == 2 || e->nX == 6 || e->nY == 2 || e->nY == 6);
    EXPECT_EQ(e->nEventType, 1);
    EXPECT_EQ(e->boVisible, 1);
  }
  // The events must leave their cells while the map still exists; TearDown deletes the manager
  // afterwards.
  for (auto& e : events) e->Close();
}

}  // namespace
