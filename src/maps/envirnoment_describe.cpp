// The text a game master's command shows for a map's flags.
#include <cstdio>

#include "maps/envirnoment.h"
#include "platform/gbk.h"
#include "shared/text_routines.h"

namespace {

std::string n(int64_t v) { return std::to_string(v); }

// Writes both numbers as one bracketed group, the time first: pair(10, 5) gives "(10/5)".
std::string pair(int64_t interval, int64_t amount) {
  std::string out = "(";
  out += n(interval);
  out += '/';
  out += n(amount);
  out += ')';
  return out;
}

// A real number as the server's formatter writes "%f": two decimals.
std::string real2(double v) {
  // The one caller passes an int32_t divided by 100, at most twelve characters with its sign, so
  // the buffer has ample room.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

}  // namespace

std::string TEnvirnoment::DescribeFlags() const {
  // The return type is spelled out so that the lambda hands on the reference from EmptyFlagText; a
  // deduced type would copy the string for each flag.
  const auto f = [](uint8_t b) -> const std::string& { return EmptyFlagText(b != 0); };
  std::string s;
  s += "地图名:"_gbk + sMapName + "(" + sMapDesc + ")";
  // Flags that are off are listed too, and the values further down are written whether or not
  // their flag is set.
  s += " DAY:" + f(boDAY) + " DARK:" + f(boDARK) + " SAFE:" + f(boSAFE) + " FIGHT:" + f(boFIGHT) +
       " FIGHT3:" + f(boFIGHT3) + " QUIZ:" + f(boQUIZ);
  s += " NORECONNECT:" + f(boNORECONNECT) + "(" + sNoReconnectMap + ")";
  s += " MUSIC:" + f(boMUSIC) + "(" + n(nMUSICID) + ")";
  // The rate is kept in hundredths: 150 shows as 1.50. Dividing by 100.0 keeps the fraction, which
  // integer division would drop.
  s += " EXPRATE:" + f(boEXPRATE) + "(" + real2(nEXPRATE / 100.0) + ")";
  s += " PKWINLEVEL:" + f(boPKWINLEVEL) + "(" + n(nPKWINLEVEL) + ")";
  s += " PKLOSTLEVEL:" + f(boPKLOSTLEVEL) + "(" + n(nPKLOSTLEVEL) + ")";
  s += " PKWINEXP:" + f(boPKWINEXP) + "(" + n(nPKWINEXP) + ")";
  s += " PKLOSTEXP:" + f(boPKLOSTEXP) + "(" + n(nPKLOSTEXP) + ")";
  s += " DECHP:" + f(boDECHP) + pair(nDECHPTIME, nDECHPPOINT);
  s += " INCHP:" + f(boINCHP) + pair(nINCHPTIME, nINCHPPOINT);
  s += " DECGAMEGOLD:" + f(boDECGAMEGOLD) + pair(nDECGAMEGOLDTIME, nDECGAMEGOLD);
  s += " INCGAMEGOLD:" + f(boINCGAMEGOLD) + pair(nINCGAMEGOLDTIME, nINCGAMEGOLD);
  s += " INCGAMEPOINT:" + f(boINCGAMEPOINT) + pair(nINCGAMEPOINTTIME, nINCGAMEPOINT);
  s += " RUNHUMAN:" + f(boRUNHUMAN) + " RUNMON:" + f(boRUNMON) + " NEEDHOLE:" + f(boNEEDHOLE) +
       " NORECALL:" + f(boNORECALL) + " NOGUILDRECALL:" + f(boNOGUILDRECALL) + " NODEARRECALL:" + f(boNODEARRECALL) +
       " NOMASTERRECALL:" + f(boNOMASTERRECALL) + " NODRUG:" + f(boNODRUG) + " MINE:" + f(boMINE) +
       " NOPOSITIONMOVE:" + f(boNOPOSITIONMOVE);
  return s;
}
