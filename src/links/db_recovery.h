#pragma once
// A recovery file: a character the database server never took, written at the close so that
// nothing is lost. One file per character in the working directory, named
// "DBRecovery-<account>-<character>.rcd" (a hero's with "-hero" before the extension; bytes
// other than letters, digits, "_" and GBK text are written as %XX).
//
// Layout (3208 bytes, little-endian):
//   0   4     "KVRC"
//   4   2     version, 1
//   6   1     1 for a hero's record, else 0
//   7   13    account, string[12]
//   20  15    character name, string[14]
//   35  4     session number, int32
//   39  4     failed attempts, int32
//   43  1     0
//   44  3164  the character record
#include <string>

#include "links/db_records.h"

constexpr size_t kDBRecoveryHeaderSize = 44;
constexpr size_t kDBRecoveryFileSize = kDBRecoveryHeaderSize + kHumanRcdSize;

std::string DBRecoveryFileName(const TSaveRcd& SaveRcd);
std::string DBRecoveryFileBytes(const TSaveRcd& SaveRcd);
// Writes the file into dir (the working directory when empty); path gets the file written.
bool WriteDBRecoveryFile(const TSaveRcd& SaveRcd, std::string& path, std::string* err, const std::string& dir = {});
