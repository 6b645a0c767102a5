#pragma once
// A test in an empty working directory with every setting, message text and command record at
// its built-in value before and after it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/ini.h"
#include "shared/config.h"
#include "shared/game_commands.h"
#include "shared/logs.h"
#include "shared/message_text_keys.h"
#include "support/work_dir.h"

class ConfigFixture : public ::testing::Test {
protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    ResetConfigToDefaults();
    ResetStringIniTexts();
    ResetGameCmdTable();
    ClearLogQueues();
  }
  // What a plain reader of the file finds for a key: nullopt when absent.
  static std::optional<std::string> in_file(const std::string& file, const std::string& section,
                                            const std::string& key) {
    TIniFile ini(file);
    if (!ini.ValueExists(section, key)) return std::nullopt;
    return ini.ReadString(section, key, "");
  }
  WorkDir dir_;
};
