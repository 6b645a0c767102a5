#pragma once
// A recovery file: a character the database server never took, written at the close so that
// nothing is lost. One file per character in the working directory, named
// "DBRecovery-<account>-<character>.rcd" (a hero's with "-hero" before the extension; bytes
// other than letters, digits, "_" and GBK text are written as %XX). On a later start, once the
// database link stands, each file is offered back as a save; once the database server has
// stored it, the file moves to "DBRecovery/restored/" (a name taken there gets "-2", "-3", ...
// before the extension). A file that cannot be read stays where it is.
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
#include <string_view>
#include <vector>

#include "links/db_records.h"

constexpr size_t kDBRecoveryHeaderSize = 44;
constexpr size_t kDBRecoveryFileSize = kDBRecoveryHeaderSize + kHumanRcdSize;

std::string DBRecoveryFileName(const TSaveRcd& SaveRcd);
std::string DBRecoveryFileBytes(const TSaveRcd& SaveRcd);
// Writes the file into dir (the working directory when empty); path gets the file written.
bool WriteDBRecoveryFile(const TSaveRcd& SaveRcd, std::string& path, std::string* err, const std::string& dir = {});

// The save a file's bytes hold; false, with the reason, for bytes that are no sound recovery
// file (wrong size, mark or version, names beyond their fields, a record of another character).
bool ReadDBRecoveryFile(std::string_view Bytes, TSaveRcd& SaveRcd, std::string* why);
// The recovery files in dir (the working directory when empty), by name.
std::vector<std::string> FindDBRecoveryFiles(const std::string& dir = {});
// Moves a stored file of dir into its "DBRecovery/restored/"; moved_to gets where.
bool MoveRestoredDBRecoveryFile(const std::string& name, std::string& moved_to, std::string* err,
                                const std::string& dir = {});
