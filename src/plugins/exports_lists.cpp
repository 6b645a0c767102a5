// The list exports: the engine's own TList and TStringList handed to a module. Their handles are
// the module's to keep right (no registry holds every list); an index outside the list gives
// the empty result instead of crossing into the module as an exception.
#include <stdexcept>
#include <string>

#include "korvane/plugin.h"
#include "plugins/export_guard.h"
#include "shared/lists.h"

using plug_exports::guarded;
using plug_exports::guarded_void;

namespace {

// Gives modules create, read, edit and file access to the engine's lists through raw handles, with
// each working call run inside a guard. A null handle yields null, 0 or no action, while a bad
// index throws from one of the two range checks and the guard turns that into the empty result.
// Checks must therefore run inside the guarded body and before the list is touched. Strings read
// from a list go out through one shared buffer.
void check_index(int count, int32_t index) {
  if (index < 0 || index >= count) throw std::out_of_range("list index out of bounds (" + std::to_string(index) + ")");
}

// Inserting allows one position more than reading, since an index equal to the count appends. With
// 3 items, 3 passes here but fails check_index, and 4 or -1 fails both.
void check_insert(int count, int32_t index) {
  if (index < 0 || index > count) throw std::out_of_range("list index out of bounds (" + std::to_string(index) + ")");
}

}  // namespace

extern "C" {

TList* TList_Create(void) {
  return guarded<TList*>("TList_Create", nullptr, [] { return new TList; });
}
void TList_Free(TList* List) {
  // Deleting null does nothing in C++. After this call the handle is dead, and no later export can
  // detect that.
  guarded_void("TList_Free", [&] { delete List; });
}
int32_t TList_Count(TList* List) {
  return guarded<int32_t>("TList_Count", 0, [&] { return List ? List->Count() : 0; });
}
int32_t TList_Add(TList* List, void* Item) {
  // A null handle also gives 0, so the module should make sure of its handle first and not read 0
  // as proof of an add.
  return guarded<int32_t>("TList_Add", 0, [&] { return List ? List->Add(Item) : 0; });
}
void TList_Insert(TList* List, int32_t nIndex, void* Item) {
  guarded_void("TList_Insert", [&] {
    if (!List) return;
    check_insert(List->Count(), nIndex);
    List->Insert(nIndex, Item);
  });
}
void* TList_Get(TList* List, int32_t nIndex) {
  // The return type is spelled out because the body returns both nullptr and a void*, which lambda
  // deduction would reject as two different types.
  return guarded<void*>("TList_Get", nullptr, [&]() -> void* {
    if (!List) return nullptr;
    check_index(List->Count(), nIndex);
    return List->Items(nIndex);
  });
}
void TList_Put(TList*, int32_t, void*) {}
void TList_Delete(TList* List, int32_t nIndex) {
  guarded_void("TList_Delete", [&] {
    if (!List) return;
    check_index(List->Count(), nIndex);
    List->Delete(nIndex);
  });
}
void TList_Clear(TList* List) {
  guarded_void("TList_Clear", [&] {
    if (List) List->Clear();
  });
}
void TList_Exchange(TList* List, int32_t nIndex1, int32_t nIndex2) {
  guarded_void("TList_Exchange", [&] {
    if (!List) return;
    // Both indexes are checked before the swap, so one bad index leaves the list as it was.
    check_index(List->Count(), nIndex1);
    check_index(List->Count(), nIndex2);
    List->Exchange(nIndex1, nIndex2);
  });
}

TStringList* TStringList_Create(void) {
  return guarded<TStringList*>("TStringList_Create", nullptr, [] { return new TStringList; });
}
void TStringList_Free(TStringList* List) {
  guarded_void("TStringList_Free", [&] { delete List; });
}
int32_t TStringList_Count(TStringList* List) {
  return guarded<int32_t>("TStringList_Count", 0, [&] { return List ? List->Count() : 0; });
}
int32_t TStringList_Add(TStringList* List, const char* S) {
  // A null string is stored as an empty one, here and in the AddObject and Insert exports.
  return guarded<int32_t>("TStringList_Add", 0, [&] { return List ? List->Add(S ? S : "") : 0; });
}
int32_t TStringList_AddObject(TStringList* List, const char* S, void* Object) {
  return guarded<int32_t>("TStringList_AddObject", 0, [&] { return List ? List->AddObject(S ? S : "", Object) : 0; });
}
void TStringList_Insert(TStringList* List, int32_t nIndex, const char* S) {
  guarded_void("TStringList_Insert", [&] {
    if (!List) return;
    check_insert(List->Count(), nIndex);
    List->Insert(nIndex, S ? S : "");
  });
}
const char* TStringList_Get(TStringList* List, int32_t nIndex) {
  // The returned pointer must outlive the call, so the text is kept in this static. It is shared
  // by all string lists: a module has to copy the text before its next successful TStringList_Get,
  // even on another list.
  static std::string text;
  return guarded<const char*>("TStringList_Get", nullptr, [&]() -> const char* {
    if (!List) return nullptr;
    check_index(List->Count(), nIndex);
    // Reached only after the null and range checks, so a failed call leaves the previously
    // returned text intact.
    text = List->Strings(nIndex);
    return text.c_str();
  });
}
void* TStringList_GetObject(TStringList* List, int32_t nIndex) {
  return guarded<void*>("TStringList_GetObject", nullptr, [&]() -> void* {
    if (!List) return nullptr;
    check_index(List->Count(), nIndex);
    return List->Objects(nIndex);
  });
}
void TStringList_Put(TStringList*, int32_t, const char*) {}
void TStringList_PutObject(TStringList*, int32_t, void*) {}
void TStringList_Delete(TStringList* List, int32_t nIndex) {
  guarded_void("TStringList_Delete", [&] {
    if (!List) return;
    check_index(List->Count(), nIndex);
    List->Delete(nIndex);
  });
}
void TStringList_Clear(TStringList* List) {
  guarded_void("TStringList_Clear", [&] {
    if (List) List->Clear();
  });
}
void TStringList_Exchange(TStringList* List, int32_t nIndex1, int32_t nIndex2) {
  guarded_void("TStringList_Exchange", [&] {
    if (!List) return;
    check_index(List->Count(), nIndex1);
    check_index(List->Count(), nIndex2);
    List->Exchange(nIndex1, nIndex2);
  });
}
void TStringList_LoadFormFile(TStringList* List, const char* sFileName) {
  guarded_void("TStringList_LoadFormFile", [&] {
    // The export returns nothing, so a null name, or an exception caught while loading, looks the
    // same to the module as success. TStringList_SaveToFile works the same way.
    if (List && sFileName) List->LoadFromFile(sFileName);
  });
}
void TStringList_SaveToFile(TStringList* List, const char* sFileName) {
  guarded_void("TStringList_SaveToFile", [&] {
    if (List && sFileName) List->SaveToFile(sFileName);
  });
}

}  // extern "C"
