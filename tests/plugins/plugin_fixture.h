#pragma once
// A scratch directory with a plug-in folder ("Plug") into which a test copies the probe modules
// it lists, the procedure tables as the program sets them up when it starts (the wanted
// "DeCryptString", and a stand-in of the caption setter offered as "ChangeCaptionText"), and the
// hook table and the loader as start-up makes them, freed in the order the close frees them.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/event_loop.h"
#include "platform/file_io.h"
#include "plugins/host_procs.h"
#include "plugins/plug_in_loader.h"
#include "plugins/plug_of_engine.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/plug_procs.h"
#include "shared/script_decode.h"
#include "support/work_dir.h"

// The built probe modules by target name.
inline std::string probe_file(const std::string& probe) {
  static const std::map<std::string, std::string> files = {
      {"probe_a", KORVANE_PROBE_A},         {"probe_b", KORVANE_PROBE_B},
      {"noinit", KORVANE_NOINIT},           {"probe_null", KORVANE_PROBE_NULL},
      {"probe_long", KORVANE_PROBE_LONG},   {"probe_crash", KORVANE_PROBE_CRASH},
      {"probe_crash_thread", KORVANE_PROBE_CRASH_THREAD}, {"probe_exports", KORVANE_PROBE_EXPORTS}, {"probe_throw", KORVANE_PROBE_THROW},
      {"probe_throw_init", KORVANE_PROBE_THROW_INIT}};
  return files.at(probe);
}

// Whether the process has the library open (asking does not open it).
inline bool library_open(const std::string& path) {
  void* handle = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (handle) ::dlclose(handle);
  return handle != nullptr;
}

// What the caption stand-in was given last.
inline std::string& probe_caption() {
  static std::string caption;
  return caption;
}
inline void caption_stand_in(const char* text, int32_t length) {
  if (length >= 1 && length <= 49) probe_caption().assign(text, static_cast<size_t>(length));
}

class PlugInFixture : public ::testing::Test {
protected:
  PlugInFixture() {
    ClearProcArrays();
    RegisterDeCryptStringProc();
    AddEngineProc(reinterpret_cast<void*>(&caption_stand_in), "ChangeCaptionText");
    probe_caption().clear();
    saved_plug_dir_ = Config.sPlugDir;
    Config.sPlugDir = ".\\Plug\\";
    LogShowExceptionMsg = true;
    ClearLogQueues();
    SetPlugInLogView([this](const std::string& line) { view.push_back(line); }, &loop);
    PlugEngine = new TPlugOfEngine;
    loader = new TPlugInLoader;
  }
  ~PlugInFixture() override {
    delete loader;
    delete PlugEngine;
    PlugEngine = nullptr;
    SetPlugInLogView(nullptr, nullptr);
    ClearProcArrays();
    Config.sPlugDir = saved_plug_dir_;
    LogShowExceptionMsg = false;
    ClearLogQueues();
  }

  // Copies a probe into the plug-in folder (or a folder inside it) under the name it will be
  // listed by; the path of the copy.
  std::string copy_probe(const std::string& probe, const std::string& as = "", const std::string& folder = "Plug") {
    const std::string name = as.empty() ? probe + ".so" : as;
    std::filesystem::create_directories(dir.file(folder));
    const std::string to = dir.file(folder + "/" + name);
    std::filesystem::copy_file(probe_file(probe), to, std::filesystem::copy_options::overwrite_existing);
    return to;
  }
  void write_list(const std::vector<std::string>& lines) { ASSERT_TRUE(write_lines(dir.file("Plug/PlugList.txt"), lines)); }
  // Copies the probes, lists them in this order and loads them.
  void load(const std::vector<std::string>& probes) {
    std::vector<std::string> lines;
    for (const std::string& probe : probes) {
      copy_probe(probe);
      lines.push_back(probe + ".so");
    }
    write_list(lines);
    loader->LoadPlugIns();
  }

  // The main log so far (the lines stay for later calls).
  const std::vector<std::string>& main_log() {
    for (std::string& line : TakeMainLog()) log_.push_back(std::move(line));
    return log_;
  }
  // The lines of the main log that hold the text, without their time stamps (a date and a time).
  std::vector<std::string> logged(const std::string& text) {
    std::vector<std::string> found;
    for (const std::string& line : main_log()) {
      if (line.find(text) == std::string::npos) continue;
      const size_t date_end = line.find(' ');
      const size_t time_end = date_end == std::string::npos ? date_end : line.find(' ', date_end + 1);
      found.push_back(time_end == std::string::npos ? line : line.substr(time_end + 1));
    }
    return found;
  }
  // The position of the first line holding the text, or -1.
  int log_position(const std::string& text) {
    const auto& log = main_log();
    for (size_t i = 0; i < log.size(); ++i)
      if (log[i].find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
  }

  intptr_t module(int index) const { return static_cast<const TPlugInfo*>(loader->PlugList.Objects(index))->Module; }
  template <typename Proc>
  Proc symbol(int index, const char* name) const {
    return reinterpret_cast<Proc>(::dlsym(reinterpret_cast<void*>(module(index)), name));
  }

  WorkDir dir;
  EventLoop loop;
  std::vector<std::string> view;
  TPlugInLoader* loader = nullptr;

private:
  std::vector<std::string> log_;
  std::string saved_plug_dir_;
};
