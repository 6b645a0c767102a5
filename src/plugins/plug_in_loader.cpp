/*
 * Takes modules through their whole life: list, Init, start procedures, Config, UnInit and
 * closing. A module is registered only when its Init returns; if the call fails, the shared tables
 * are put back from a snapshot taken just before. The hooks and start procedures that modules
 * supply are addresses inside their libraries, so they are cleared whenever the modules are
 * unloaded. PlugList holds bare pointers to records that infos_ owns, and the two are filled and
 * emptied together.
 */
#include "plugins/plug_in_loader.h"

#include <cstring>

#include "platform/fatal_signals.h"
#include "platform/file_io.h"
#include "platform/path.h"
#include "plugins/host_procs.h"
#include "plugins/plug_of_engine.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/plug_procs.h"
#include "shared/plugin_call.h"
#include "shared/text_routines.h"

namespace {

// The loader constructed last; the host procedures reach it through CurrentPlugInLoader.
TPlugInLoader* g_loader = nullptr;

std::string file_name_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool lies_in(const std::vector<AddressRange>& ranges, const void* address) {
  const auto a = reinterpret_cast<uintptr_t>(address);
  for (const AddressRange& r : ranges)
    if (r.holds(a)) return true;
  return false;
}

// Function pointers do not convert to const void* by themselves, so this overload casts them. The
// inner call picks the plain overload and does not recurse.
template <typename Proc>
bool lies_in(const std::vector<AddressRange>& ranges, Proc* proc) {
  return lies_in(ranges, reinterpret_cast<const void*>(proc));
}

// What a module's Init may change outside the hook table.
struct TProcsState {
  // A full copy of the hook table and the length of the start list before Init; start procedures
  // from that index on are new.
  std::vector<TProcArrayInfo> wanted;
  size_t start_procs = 0;
};

}  // namespace

TPlugInLoader* CurrentPlugInLoader() { return g_loader; }

TPlugInLoader::TPlugInLoader() { g_loader = this; }

TPlugInLoader::~TPlugInLoader() {
  if (!PlugList.Empty()) UnloadPlugIns();
  forget_supplied();
  // A newer loader may have taken the pointer over, and it must stay registered.
  if (g_loader == this) g_loader = nullptr;
}

// Codes are reset along with addresses, so a slot that a module had given a code can be found by
// name alone again.
void TPlugInLoader::forget_supplied() {
  StartProcList.clear();
  for (TProcArrayInfo& slot : PlugProcArray) {
    slot.nProcAddr = nullptr;
    slot.nProcCode = 0;
  }
}

void TPlugInLoader::LoadPlugIns() {
  const std::string& folder = Config.sPlugDir;
  const std::string dir = resolve_path(folder);
  if (!dir.empty() && !dir_exists(dir)) make_dirs(dir);
  // The folder and the name are joined as they stand, so the configured folder has to end in a
  // slash.
  const std::string list_path = resolve_path(folder + kPlugListName);
  if (!file_exists(list_path)) write_lines(list_path, {kPlugListDefaultLine});
  const auto lines = read_lines(list_path);
  if (!lines) return;
  std::vector<std::string> refused;
  const std::vector<std::string> modules = PlugListModules(*lines, &refused);
  for (const std::string& line : refused)
    MainOutLimited("plug-in list line refused", std::string(kPlugListName) + ": \"" + gbk_cut_string(line, 128) +
                                                    "\" is not a file of the plug-in folder; it is not loaded");
  for (const std::string& line : modules) {
    // An absolute path names one file whatever the current directory is. A listed file that does
    // not exist is passed over without a message.
    const std::string path = absolute_path(resolve_path(folder + line));
    if (file_exists(path)) load_module(path);
  }
}

std::vector<std::string> PlugListModules(const std::vector<std::string>& lines, std::vector<std::string>* refused) {
  std::vector<std::string> modules;
  for (const std::string& raw : lines) {
    // Trimming comes first, so an indented ';' still marks a comment and "  a.so " is taken as
    // "a.so". Order and repeats are kept.
    std::string line = Trim(raw);
    if (line.empty() || line[0] == ';') continue;
    // The list names files of the plug-in folder; nothing it says may reach outside it.
    if (is_confined_path(line)) modules.push_back(std::move(line));
    else if (refused) refused->push_back(std::move(line));
  }
  return modules;
}

void TPlugInLoader::load_module(const std::string& path) {
  const LibraryHandle handle = OpenLibrary(path);
  if (!handle) return;
  const auto init = reinterpret_cast<TPlugInit>(LibrarySymbol(handle, "Init"));
  if (!init) {
    // Not a plug-in: nothing of it is used, so it need not stay.
    CloseLibrary(handle);
    return;
  }
  auto info = std::make_unique<TPlugInfo>();
  info->DllName = path;
  info->Module = handle;
  const std::vector<AddressRange> ranges = LibraryRanges(handle);
  // Tracked before Init runs, because CallModule needs the number for that first call.
  info->nTracked = TrackModule(file_name_of(path), ranges);

  const TPlugOfEngine::TState hooks = PlugEngine ? PlugEngine->State() : TPlugOfEngine::TState{};
  TProcsState procs{{std::begin(PlugProcArray), std::end(PlugProcArray)}, StartProcList.size()};
  int32_t index = -1;
  if (PlugEngine) index = PlugEngine->PlugModuleList.AddObjectInt("", handle);
  PlugLoadingHandle = handle;
  // An empty result means the call failed. An Init that returns a null text has still succeeded,
  // and the module is loaded with an empty description.
  const auto description = CallModule(info->nTracked, "Init", init, intptr_t{0}, &PlugAddLog, &PlugFindEngineProc,
                                      &PlugSetProc, &HostTableAccessor);
  PlugLoadingHandle = -1;

  if (!description) {
    // Its Init failed part way: whatever of it the tables hold would be called into a module
    // that never finished starting. It stays loaded (a thread of its own may run) but is not
    // registered, and the tables are as they were.
    if (PlugEngine) {
      PlugEngine->Restore(hooks, [&](TPlugProc proc) { return lies_in(ranges, proc); }, index);
      // The index is checked again, since the list may have changed while Init ran.
      if (index >= 0 && index < PlugEngine->PlugModuleList.Count()) PlugEngine->PlugModuleList.Delete(index);
    }
    for (int i = 0; i < kProcArraySlots; ++i) {
      TProcArrayInfo& now = PlugProcArray[i];
      const TProcArrayInfo& before = procs.wanted[static_cast<size_t>(i)];
      const bool changed = now.nProcAddr != before.nProcAddr || now.nProcCode != before.nProcCode;
      // A changed slot is put back only if it is empty or points into this module; one that now
      // holds an address elsewhere is left alone. A code set on an empty slot is undone too.
      if (changed && (!now.nProcAddr || lies_in(ranges, now.nProcAddr))) now = before;
    }
    // Walked from the back so that an erase does not shift entries still to be visited: with 5
    // entries now and 3 before, it looks at 4, then 3.
    for (size_t i = StartProcList.size(); i-- > procs.start_procs;)
      if (lies_in(ranges, StartProcList[i])) StartProcList.erase(StartProcList.begin() + static_cast<std::ptrdiff_t>(i));
    MainOutMessage("plug-in " + file_name_of(path) + " failed in its Init; it is not used");
    return;
  }

  const char* text = *description;
  // The length is capped in case the text has no terminating zero, and it is copied because the
  // module's memory goes when the library is closed.
  info->sDesc = text ? std::string(text, ::strnlen(text, kPlugDescriptionMax)) : std::string();
  DescribeTrackedModule(info->nTracked, info->sDesc);
  PlugList.AddObject(info->sDesc, info.get());
  MainOutMessage("plug-in " + file_name_of(path) + " loaded: " + info->sDesc);
  // Moving the unique_ptr leaves the record where it is, so the pointer in PlugList stays good. It
  // comes last because info is null afterwards.
  infos_.push_back(std::move(info));
}

void TPlugInLoader::RunStartProcs() {
  // Procedures run in the order of the list; a null entry is skipped.
  for (const TPlugStartProc proc : StartProcList) {
    if (!proc) continue;
    const auto started = CallPlugIn("StartProc", proc);
    // One whose call failed counts as not run; one that answers false stops the rest.
    if (started && *started == 0) break;
  }
}

void TPlugInLoader::UnloadPlugIns() {
  for (int i = 0; i < PlugList.Count(); ++i) {
    const auto* info = static_cast<const TPlugInfo*>(PlugList.Objects(i));
    const auto uninit = reinterpret_cast<TPlugUnInit>(LibrarySymbol(info->Module, "UnInit"));
    // UnInit has to run while the library is still open and tracked; untracking and closing follow
    // in that order.
    CallModule(info->nTracked, "UnInit", uninit);
    UntrackModule(info->nTracked);
    CloseLibrary(info->Module);
  }
  // The list of bare pointers is emptied before the records they point to are freed.
  PlugList.Clear();
  infos_.clear();
  forget_supplied();
}

void TPlugInLoader::ConfigPlugIn(int index) {
  // The index is a position in PlugList, and one outside it is ignored.
  if (index < 0 || index >= PlugList.Count()) return;
  const auto* info = static_cast<const TPlugInfo*>(PlugList.Objects(index));
  CallModule(info->nTracked, "Config", reinterpret_cast<TPlugConfig>(LibrarySymbol(info->Module, "Config")));
}
