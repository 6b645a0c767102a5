/*
 * Covers the list classes: sorted lists searched by text, numeric sorting, locking, files and
 * plain pointer lists. Much of it turns on how texts compare, since sorting, lookup and the
 * refusal of duplicates must agree on case or a stored text could no longer be found.
 */
#include "shared/lists.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/gbk.h"
#include "support/work_dir.h"

namespace {
std::vector<std::string> texts(const TStringList& l) {
  std::vector<std::string> out;
  for (int i = 0; i < l.Count(); ++i) out.push_back(l[i]);
  return out;
}
}  // namespace

TEST(QuickList, FindIndex) {
  TQuickList q;
  EXPECT_EQ(q.FindIndex("x"), -1);
  q.InsertSorted("Abc", nullptr);
  EXPECT_EQ(q.FindIndex("aBC"), 0);
  EXPECT_EQ(q.FindIndex("abd"), -1);
}

TEST(QuickList, InsertSortedKeepsOrderAndRefusesEqualTexts) {
  TQuickList q;
  EXPECT_TRUE(q.InsertSorted("b", nullptr));
  EXPECT_TRUE(q.InsertSorted("a", nullptr));
  EXPECT_TRUE(q.InsertSorted("c", nullptr));
  EXPECT_EQ(texts(q), (std::vector<std::string>{"a", "b", "c"}));
  // Equal but for case counts as equal, so the list keeps its three entries.
  EXPECT_FALSE(q.InsertSorted("B", nullptr));
  EXPECT_EQ(q.Count(), 3);
}

TEST(QuickList, StaysSortedAndSearchableOverManyInserts) {
  TQuickList q;
  std::vector<std::string> names;
  // 7919 and 1000 share no factor, so the 300 names are distinct and arrive scrambled: n0, n919,
  // n838. A repeated name would be refused and the object check below would fail.
  for (int i = 0; i < 300; ++i) names.push_back("n" + std::to_string((i * 7919) % 1000));
  for (size_t i = 0; i < names.size(); ++i) q.InsertSortedInt(names[i], static_cast<intptr_t>(i));
  for (int i = 1; i < q.Count(); ++i) ASSERT_LT(compare_text(q[i - 1], q[i]), 0) << i;
  for (size_t i = 0; i < names.size(); ++i) {
    const int at = q.FindIndex(names[i]);
    ASSERT_GE(at, 0) << names[i];
    EXPECT_EQ(q.ObjectInt(at), static_cast<intptr_t>(i));
  }
  EXPECT_EQ(q.FindIndex("zz"), -1);
  EXPECT_EQ(q.FindIndex(""), -1);
}

// As texts, "9" would sort above "100", so the expected orders hold for numbers alone. Each object
// points to its input position: "100" came in third and must still carry objs[2].
TEST(SStringList, SortNumericBothWaysKeepsObjects) {
  TSStringList l;
  int objs[4];
  const char* in[] = {"9", "10", "100", "25"};
  for (int i = 0; i < 4; ++i) l.AddObject(in[i], &objs[i]);
  l.SortNumeric(false);
  EXPECT_EQ(texts(l), (std::vector<std::string>{"100", "25", "10", "9"}));
  EXPECT_EQ(l.Objects(0), &objs[2]);
  EXPECT_EQ(l.Objects(3), &objs[0]);
  l.SortNumeric(true);
  EXPECT_EQ(texts(l), (std::vector<std::string>{"9", "10", "25", "100"}));
  EXPECT_EQ(l.Objects(2), &objs[3]);
  TSStringList empty;
  empty.SortNumeric(true);
  EXPECT_EQ(empty.Count(), 0);
}

TEST(LockedLists, LockIsReentrantAndExcludesOtherThreads) {
  TGList list;
  list.Lock();
  list.Lock();
  bool other_got_it = true;
  // Tried from a second thread, because the owner could simply enter again. A lock won here is
  // released here, as a lock must be freed by the thread that holds it.
  std::thread t([&] { other_got_it = list.lock().try_lock(); if (other_got_it) list.UnLock(); });
  t.join();
  EXPECT_FALSE(other_got_it);
  // Two calls of Lock need two of UnLock before another thread gets in.
  list.UnLock();
  list.UnLock();
  std::thread t2([&] { other_got_it = list.lock().try_lock(); if (other_got_it) list.UnLock(); });
  t2.join();
  EXPECT_TRUE(other_got_it);
}

TEST(StringList, SortedAddIndexOfAndValues) {
  TStringList l;
  l.Sorted = true;
  l.Add("b");
  l.Add("C");
  l.Add("a");
  EXPECT_EQ(texts(l), (std::vector<std::string>{"a", "b", "C"}));
  EXPECT_EQ(l.IndexOf("c"), 2);
  // The stored text is "C", so the same search that gave 2 now finds nothing.
  l.CaseSensitive = true;
  EXPECT_EQ(l.IndexOf("c"), -1);
  TStringList v;
  v.Add("Name=Value=x");
  // The name ends at the first equals sign and is matched without regard to case; later equals
  // signs belong to the value.
  EXPECT_EQ(v.Values("name"), "Value=x");
  EXPECT_EQ(v.Values("other"), "");
}

TEST(StringList, FileRoundTrip) {
  WorkDir dir;
  TStringList l;
  l.Add("one");
  l.Add("\xB0\xA1");
  ASSERT_TRUE(l.SaveToFile("l.txt"));
  // The last line ends in CR LF too, and the two bytes of the GBK character are written unchanged.
  EXPECT_EQ(dir.read("l.txt"), "one\r\n\xB0\xA1\r\n");
  TStringList m;
  ASSERT_TRUE(m.LoadFromFile("l.txt"));
  EXPECT_EQ(texts(m), texts(l));
  EXPECT_FALSE(m.LoadFromFile("missing.txt"));
}

TEST(List, BasicOperations) {
  int a, b, c;
  TList l;
  l.Add(&a);
  l.Add(&b);
  l.Insert(0, &c);
  EXPECT_EQ(l.IndexOf(&a), 1);
  // Remove returns the index the item had. The list goes from c, a, b to c, b, and the Move below
  // makes it b, c.
  EXPECT_EQ(l.Remove(&a), 1);
  EXPECT_EQ(l.Count(), 2);
  l.Move(0, 1);
  EXPECT_EQ(l[0], &b);
  EXPECT_EQ(l.IndexOf(&a), -1);
}
