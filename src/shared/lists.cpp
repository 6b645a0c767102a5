/*
 * Holds the longer operations of the pointer and text lists: searching, ordering, and loading or
 * saving text. Plain text lists search front to back with a comparison that obeys CaseSensitive.
 * The quick list has its own comparison, chosen by Sorted, and finds places by halving, so it
 * works only while its entries stand in that order. No operation here takes a lock; callers hold
 * it around a whole sequence.
 */
#include "shared/lists.h"

#include <algorithm>

#include "platform/file_io.h"
#include "platform/gbk.h"

int TList::Remove(void* p) {
  const int i = IndexOf(p);
  if (i >= 0) Delete(i);
  return i;
}

int TList::IndexOf(const void* p) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i] == p) return static_cast<int>(i);
  return -1;
}

// The target index counts after the entry has been taken out: Move(0, 2) on a, b, c gives b, c, a.
void TList::Move(int from, int to) {
  if (from == to) return;
  void* p = items_[static_cast<size_t>(from)];
  items_.erase(items_.begin() + from);
  items_.insert(items_.begin() + to, p);
}

void TList::Sort(const std::function<int(void*, void*)>& compare) {
  std::stable_sort(items_.begin(), items_.end(), [&](void* a, void* b) { return compare(a, b) < 0; });
}

int TStringList::compare(std::string_view a, std::string_view b) const {
  if (CaseSensitive) return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
  return compare_text(a, b);
}

int TStringList::AddObject(std::string s, void* object) {
  if (!Sorted) {
    items_.push_back(Item{std::move(s), object});
    return Count() - 1;
  }
  // upper_bound puts an equal text after those already there. It needs the entries in order
  // beforehand; setting Sorted does not rearrange what the list holds.
  auto it = std::upper_bound(items_.begin(), items_.end(), s,
                             [&](const std::string& v, const Item& e) { return compare(v, e.text) < 0; });
  const int pos = static_cast<int>(it - items_.begin());
  items_.insert(it, Item{std::move(s), object});
  return pos;
}

void TStringList::InsertObject(int i, std::string s, void* object) {
  items_.insert(items_.begin() + i, Item{std::move(s), object});
}

int TStringList::IndexOf(std::string_view s) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (compare(items_[i].text, s) == 0) return static_cast<int>(i);
  return -1;
}

int TStringList::IndexOfObject(const void* object) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].object == object) return static_cast<int>(i);
  return -1;
}

std::string TStringList::Values(std::string_view name) const {
  for (const auto& e : items_) {
    // Only the first = divides, so the line a=b=c gives b=c for a. A missing name and an empty
    // value both give an empty string.
    const size_t eq = e.text.find('=');
    if (eq == std::string::npos) continue;
    if (compare(std::string_view(e.text).substr(0, eq), name) == 0) return e.text.substr(eq + 1);
  }
  return {};
}

void TStringList::Sort() {
  std::stable_sort(items_.begin(), items_.end(),
                   [&](const Item& a, const Item& b) { return compare(a.text, b.text) < 0; });
}

std::string TStringList::Text() const {
  std::string out;
  for (const auto& e : items_) {
    out += e.text;
    out += "\r\n";
  }
  return out;
}

void TStringList::SetText(std::string_view text) {
  items_.clear();
  for (auto& line : split_lines(text)) AddObject(std::move(line), nullptr);
}

bool TStringList::LoadFromFile(const std::string& path) {
  auto bytes = read_file(path);
  // On a failed read the old contents stay.
  if (!bytes) return false;
  SetText(*bytes);
  return true;
}

bool TStringList::SaveToFile(const std::string& path) const { return write_file_atomic(path, Text()); }

namespace {

using Entry = TStringList::Item;

// The quick sort of the ranking lists, byte-wise, in the given direction.
void quick_sort(std::vector<Entry>& v, int lo, int hi, bool ascending) {
  // With no entries hi is -1 and the pivot read would be out of range.
  if (v.empty()) return;
  auto before = [ascending](const std::string& a, const std::string& b) { return ascending ? a < b : a > b; };
  do {
    int i = lo, j = hi;
    const std::string pivot = v[static_cast<size_t>((lo + hi) / 2)].text;
    do {
      while (before(v[static_cast<size_t>(i)].text, pivot)) ++i;
      while (before(pivot, v[static_cast<size_t>(j)].text)) --j;
      if (i <= j) {
        std::swap(v[static_cast<size_t>(i)], v[static_cast<size_t>(j)]);
        ++i;
        --j;
      }
    } while (i <= j);
    // Recurses into the left part and loops on the right. Entries with equal texts may change
    // places.
    if (lo < j) quick_sort(v, lo, j, ascending);
    lo = i;
  } while (lo < hi);
}

}  // namespace

// More digits mean a larger number, and within one length byte order is numeric order, so entries
// are grouped by length first: 9, 100, 25 sorts ascending to 9, 25, 100, where byte order alone
// would give 100, 25, 9. This holds for digits without sign or leading zeros.
void TSStringList::SortNumeric(bool ascending) {
  struct Group {
    size_t length;
    std::vector<Entry> entries;
  };
  std::vector<Group> groups;
  for (auto& e : items()) {
    const size_t len = e.text.size();
    auto g = std::find_if(groups.begin(), groups.end(), [len](const Group& x) { return x.length == len; });
    if (g == groups.end()) {
      groups.push_back(Group{len, {}});
      // push_back may have moved the groups, so the iterator is taken anew.
      g = groups.end() - 1;
    }
    g->entries.push_back(std::move(e));
  }
  std::stable_sort(groups.begin(), groups.end(), [ascending](const Group& a, const Group& b) {
    return ascending ? a.length < b.length : a.length > b.length;
  });
  items().clear();
  for (auto& g : groups) {
    quick_sort(g.entries, 0, static_cast<int>(g.entries.size()) - 1, ascending);
    for (auto& e : g.entries) items().push_back(std::move(e));
  }
}

int TQuickList::quick_compare(std::string_view a, std::string_view b) const {
  if (Sorted) return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
  return compare_text(a, b);
}

// The halving search shared by FindIndex and InsertSorted: narrows lo..hi to two neighbours, or
// stops at an equal entry (returned in found).
void TQuickList::halve(std::string_view s, int& lo, int& hi, int& found) const {
  // Needs at least two entries: with one, hi - lo is 0 and the loop would not end. The first and
  // last entries are not compared here, so callers test both neighbours. Seeking e in a, b, c, d,
  // e: mid 2 sets lo to 2, mid 3 sets lo to 3, and hi stays 4, uncompared.
  hi = Count() - 1;
  lo = 0;
  found = -1;
  int mid = hi / 2;
  while (hi - lo != 1) {
    const int c = quick_compare(s, Strings(mid));
    if (c == 0) {
      found = mid;
      return;
    }
    if (c < 0) {
      hi = mid;
      mid = lo + (mid - lo) / 2;
    } else {
      lo = mid;
      mid = mid + (hi - mid) / 2;
    }
  }
}

int TQuickList::FindIndex(std::string_view s) const {
  const int count = Count();
  if (count == 0) return -1;
  if (count == 1) return quick_compare(s, Strings(0)) == 0 ? 0 : -1;
  int lo, hi, found;
  halve(s, lo, hi, found);
  if (found >= 0) return found;
  if (quick_compare(s, Strings(lo)) == 0) return lo;
  if (quick_compare(s, Strings(hi)) == 0) return hi;
  return -1;
}

// A duplicate, as quick_compare sees it, is refused with false and the list is unchanged.
bool TQuickList::InsertSorted(std::string s, void* object) {
  const int count = Count();
  if (count == 0) {
    InsertObject(0, std::move(s), object);
    return true;
  }
  if (count == 1) {
    const int c = quick_compare(s, Strings(0));
    if (c == 0) return false;
    InsertObject(c > 0 ? 1 : 0, std::move(s), object);
    return true;
  }
  int lo, hi, found;
  halve(s, lo, hi, found);
  if (found >= 0) return false;
  const int chi = quick_compare(s, Strings(hi));
  const int clo = quick_compare(s, Strings(lo));
  // Greater than hi can only mean past the last entry, since a hi set by the search was found
  // greater than s. Likewise less than lo means before the first; otherwise s goes between the
  // two.
  if (chi > 0) {
    InsertObject(hi + 1, std::move(s), object);
  } else if (chi == 0 || clo == 0) {
    return false;
  } else if (clo > 0) {
    InsertObject(lo + 1, std::move(s), object);
  } else {
    InsertObject(lo, std::move(s), object);
  }
  return true;
}
