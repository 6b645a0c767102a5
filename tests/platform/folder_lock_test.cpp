/*
 * Checks that a lock file has one holder at a time and names it by process id. Take answers Taken,
 * HeldByOther with the holder's id, or Failed with the system's reason. Destroying the holding
 * FolderLock frees the lock.
 */
#include "platform/folder_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/work_dir.h"

TEST(FolderLock, ASecondHolderIsRefusedAndLearnsWhoHoldsIt) {
  WorkDir dir;
  FolderLock first, second;
  int64_t holder = -1;
  std::string problem;
  ASSERT_EQ(first.Take(dir.file("Korvane.lock"), holder, problem), FolderLock::Result::Taken) << problem;
  EXPECT_EQ(dir.read("Korvane.lock"), std::to_string(::getpid()) + "\n");

  // Both objects live in one process, so the lock has to conflict between two openings of the
  // file; a lock owned by the process as a whole would let the second through.
  EXPECT_EQ(second.Take(dir.file("Korvane.lock"), holder, problem), FolderLock::Result::HeldByOther);
  EXPECT_EQ(holder, ::getpid());
  EXPECT_FALSE(second.Held());
  // The refused copy leaves the file as the holder wrote it.
  EXPECT_EQ(dir.read("Korvane.lock"), std::to_string(::getpid()) + "\n");
}

TEST(FolderLock, TheLockIsFreeOnceTheHolderIsGone) {
  WorkDir dir;
  // Neither the file's presence nor the id in it counts as a lock.
  dir.write("Korvane.lock", "99999999\n");  // left by a copy that crashed
  int64_t holder = -1;
  std::string problem;
  {
    FolderLock first;
    ASSERT_EQ(first.Take(dir.file("Korvane.lock"), holder, problem), FolderLock::Result::Taken);
  }
  FolderLock again;
  EXPECT_EQ(again.Take(dir.file("Korvane.lock"), holder, problem), FolderLock::Result::Taken);
  EXPECT_TRUE(again.Held());
}

TEST(FolderLock, AFileThatCannotBeOpenedSaysWhy) {
  FolderLock lock;
  int64_t holder = -1;
  std::string problem;
  EXPECT_EQ(lock.Take("/nonexistent-dir/Korvane.lock", holder, problem), FolderLock::Result::Failed);
  EXPECT_EQ(problem, "No such file or directory");
}
