#pragma once
// The record pages of the list editor: the three item bindings, the custom item names, the
// monster drop limits and the administrators. Each is the record grid (a grid or list of the
// live entries and the edit fields beside it) configured from a table; unlike the name-list
// pages they change the live list at once, the bindings, names and drop limits writing their
// file after every change, the administrators only on their own Save.
#include <memory>
#include <vector>

#include "admin/list_editor_page.h"

std::vector<std::unique_ptr<ListEditorTab>> MakeListRecordTabs(const ListEditorMarks& marks);
