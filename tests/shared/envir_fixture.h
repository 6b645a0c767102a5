#pragma once
// A test inside an empty working directory with an Envir directory, the shared settings
// restored and the Envir lists emptied afterwards.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_io.h"
#include "platform/path.h"
#include "shared/envir_lists.h"
#include "shared/config.h"
#include "support/work_dir.h"

class EnvirTest : public ::testing::Test {
protected:
  EnvirTest() : saved_(Config) {
    Config.sEnvirDir = ".\\Envir\\";
    dir_.write("Envir/.keep", "");
  }
  ~EnvirTest() override {
    FreeEnvirLists();
    Config = saved_;
  }

  void write_envir(const std::string& name, const std::string& text) { dir_.write("Envir/" + name, text); }
  std::string read_envir(const std::string& name) { return dir_.read("Envir/" + name); }
  bool envir_exists(const std::string& name) { return file_exists(dir_.file("Envir/" + name)); }
  std::vector<std::string> envir_lines(const std::string& name) {
    return read_lines(dir_.file("Envir/" + name)).value_or(std::vector<std::string>{});
  }

  WorkDir dir_;

private:
  TConfig saved_;
};

inline std::vector<std::string> texts_of(const TStringList& l) {
  std::vector<std::string> out;
  for (int i = 0; i < l.Count(); ++i) out.push_back(l[i]);
  return out;
}

// Runs f on another thread while this thread holds lock; true when f waited for the lock.
template <typename F>
bool waits_for_lock(TCriticalSection& lock, F f) {
  std::atomic<bool> done{false};
  lock.lock();
  std::thread t([&] {
    f();
    done = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const bool finished_while_held = done.load();
  lock.unlock();
  t.join();
  return !finished_while_held && done.load();
}
