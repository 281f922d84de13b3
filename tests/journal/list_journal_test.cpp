// The list journal: what a commit leaves on the disk, what survives a write
// cut short, which program holds which journal, and what the next start
// makes of a journal left behind.
#include "journal/list_journal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "files/data_file.h"
#include "journal/journal_files.h"
#include "journal/journal_slots.h"
#include "recovery/left_journals.h"
#include "recovery/recovery_run.h"
#include "support/os_calls_guard.h"
#include "support/own_diagnostic_log.h"
#include "support/sample_lists.h"
#include "support/scoped_variable.h"
#include "support/unnamed_file_open.h"
#include "system/os_calls.h"

namespace tallimor {
namespace {

using testing::Bytes;
using testing::fileBytes;
using testing::namesIn;
using testing::TempDir;
using testing::writeBytes;

// Builds a list as the program holds it: the values start at DataList[1], so listOf({4, 2}) sets
// entries 1 and 2 and leaves entry 0 and all entries behind the count at zero. The caller must
// pass no more than kListCapacity values, since nothing here checks the index or the narrowing to
// 16 bits.
ListRecord listOf(const std::vector<float>& values) {
  ListRecord list{};
  list.dataCount = static_cast<std::int16_t>(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) list.DataList[i + 1] = values[i];
  std::strcpy(list.fileHeaderText.data(), kFileHeader);
  return list;
}

// The list the journal file holds now.
std::optional<ListRecord> listInFile(const std::string& path) {
  // Works from the bytes on the disk and not from the ListJournal object, so a test sees what
  // another program would find there. The result is empty when no list can be read; tests that
  // dereference it at once rely on an earlier commit that succeeded.
  return latestJournalList(fileBytes(path));
}

// Everything of the list a data file keeps, for comparing two lists.
void expectSameList(const ListRecord& got, const ListRecord& expected, const std::string& what) {
  // The floats are compared with ==, under which -0.0 equals 0.0; a test that cares about the
  // exact bytes has to compare them itself. Entries behind dataCount are not part of this
  // comparison.
  EXPECT_EQ(valuesOf(got), valuesOf(expected)) << what;
  EXPECT_EQ(std::string(got.fileHeaderText.data()), std::string(expected.fileHeaderText.data()))
      << what;
  EXPECT_EQ(got.result.resultValid, expected.result.resultValid) << what;
  EXPECT_EQ(got.result.resultSum, expected.result.resultSum) << what;
  EXPECT_EQ(got.result.resultAverage, expected.result.resultAverage) << what;
  EXPECT_EQ(got.result.resultAboveCount, expected.result.resultAboveCount) << what;
  EXPECT_EQ(got.result.resultBelowCount, expected.result.resultBelowCount) << what;
  EXPECT_EQ(got.result.resultDivideCount, expected.result.resultDivideCount) << what;
  EXPECT_EQ(got.result.bandCounts, expected.result.bandCounts) << what;
}

// One journal takes all five lists in turn, so each commit also has to replace a list of another
// length or with another result, not just fill a new file.
TEST(ListJournal, EachCommitLeavesTheListOnTheDiskAndTheLastOneWins) {
  ListRecord withBands = listOf({});
  testing::makeThreeValuesWithBands(withBands);
  ListRecord full = listOf(std::vector<float>(kListCapacity, 0.5F));
  // The last value differs from all the others, so a list cut off or shifted by one place does not
  // pass for the full one.
  full.DataList[kListCapacity] = -7;
  ListRecord shortened = full;
  // Only the count goes down: the old values stay in memory from entry 9001 on, as they do after a
  // deletion at the end.
  shortened.dataCount = 9000;  // values deleted at the end, behind the full list
  ListRecord amendedPastTheEnd = listOf({1, 2});
  amendedPastTheEnd.DataList[3] = 99;  // Amend reached past the list
  struct Case {
    ListRecord list;
    const char* what;
  };
  const Case cases[] = {{listOf({}), "an empty list"},
                        {withBands, "three values with a result over four bands"},
                        {full, "a full list"},
                        {shortened, "the full list shortened"},
                        {amendedPastTheEnd, "a value past the end of the list"}};

  TempDir dir;
  ListJournal journal = ListJournal::claim(dir.path());
  ASSERT_TRUE(journal.active());
  for (const Case& c : cases) {
    journal.commit(c.list);
    const std::optional<ListRecord> stored = listInFile(journal.path());
    ASSERT_TRUE(stored.has_value()) << c.what;
    expectSameList(*stored, c.list, c.what);
    // The first entry behind the list must read back as zero even where the committed record held
    // something there. For amendedPastTheEnd the count is 2, so entry 3 is looked at, which held
    // 99. A full list may have no such entry, hence the bound.
    const auto past = static_cast<std::size_t>(c.list.dataCount) + 1;
    if (past < kListSlots) {
      EXPECT_EQ(stored->DataList[past], 0.0F) << c.what;
    }
  }
}

TEST(ListJournal, CommitsOfChangesAndOfWholeListsReadBackAsEachList) {
  // Lists that grow, shrink and grow again over values left from before,
  // change at either end, in the middle or only in their result, and names
  // that change: each commit of a change or of a whole list in the other
  // slot must read back as exactly its list.
  ListRecord full = listOf(std::vector<float>(kListCapacity, 1.5F));
  ListRecord fullChanged = full;
  // One value in the middle of an otherwise equal full list, so the step from `full` to
  // `fullChanged` differs in a single entry.
  fullChanged.DataList[5000] = 2.5F;
  ListRecord withResult = listOf({4, 2, 3});
  withResult.result.resultValid = 1;
  withResult.result.resultSum = 9;
  struct Step {
    ListRecord list;
    std::string fileName;
  };
  // The order matters, as each step is a change from the one before. {4} to {4, 2, 3} brings back
  // the 2 and 3 that the first step had in those places; the two withResult steps with different
  // names differ in the name alone; and -0.0F to 0.0F is a change of bytes that a comparison with
  // == would miss.
  const Step steps[] = {
      {listOf({1, 2, 3}), ""}, {listOf({1}), ""},      {listOf({4}), ""},
      {listOf({4, 2, 3}), ""}, {withResult, "a.tmf"},  {withResult, "b.tmf"},
      {full, "b.tmf"},         {fullChanged, "b.tmf"}, {listOf({-0.0F, 2}), ""},
      {listOf({0.0F, 2}), ""}, {listOf({}), ""},       {listOf({7, 8}), "c.tmf"},
  };
  TempDir dir;
  // The bytes are what is looked at here, not their way to the disk.
  testing::OsCallsGuard guard;
  osCalls().fdatasync = [](int) { return 0; };
  ListJournal journal = ListJournal::claim(dir.path());
  // The second round starts from the last list of the first, {7, 8} under "c.tmf", and gives a new
  // time, so even the first step is then a change to an existing journal.
  for (int round = 0; round < 2; ++round) {
    for (std::size_t i = 0; i < std::size(steps); ++i) {
      const std::string what = "round " + std::to_string(round) + ", step " + std::to_string(i);
      journal.commit(steps[i].list, steps[i].fileName, "", 1000 + round);
      const JournalReading read = readJournal(fileBytes(journal.path()));
      ASSERT_EQ(read.content, JournalContent::Entry) << what;
      expectSameList(read.entry.list, steps[i].list, what);
      // Compares the raw bytes of entries 1 to dataCount, because the float comparison before it
      // cannot tell -0.0 from 0.0. With an empty list the length is zero and the check passes.
      EXPECT_EQ(std::memcmp(read.entry.list.DataList.data() + 1, steps[i].list.DataList.data() + 1,
                            sizeof(float) * static_cast<std::size_t>(steps[i].list.dataCount)),
                0)
          << what << ": the bytes of its values";
      EXPECT_EQ(read.entry.fileName, steps[i].fileName) << what;
      EXPECT_EQ(read.entry.time, 1000 + round) << what;
      // Stops at the first bad step, since every later commit builds on it and would only repeat
      // the failure.
      if (::testing::Test::HasFailure()) return;
    }
  }
  // Changes of one value each behind a whole list, until a slot is full and
  // the list moves on to the other one, and on.
  for (int change = 1; change <= 700; ++change) {
    // Each pass sets the next entry from 1.5 to the number of the pass, so from the second pass on
    // exactly one value differs from the commit before. The first pass goes from the short list of
    // the last step to the full one.
    full.DataList[static_cast<std::size_t>(change)] = static_cast<float>(change);
    journal.commit(full);
    // Reading back a full list is the slow part, so only every fiftieth commit is checked, 14
    // times in all. A commit that went wrong in between still shows, as the values it set stay in
    // the list.
    if (change % 50 == 0) {
      expectSameList(*listInFile(journal.path()), full, "change " + std::to_string(change));
    }
  }
}

// Where each write of a commit went, as the call table sees it.
struct WriteAt {
  off_t offset;
  std::size_t size;
};
struct WritesSeen {
  // Static, because the replacement for pwrite captures nothing and can reach only static data. It
  // keeps growing until a test clears it, so it has to be cleared before each commit that is
  // looked at.
  static inline std::vector<WriteAt> writes;
};

TEST(ListJournal, CommitsThatFillASlotOrDoNotFitItReadBackEachTime) {
  // The size of a change of one value, and of a whole list of n values.
  const auto change = journalRecordBytes({JournalRecordKind::Change, 1, 0, 1, 1}, 0);
  // The last field is the number of values, so this gives the size of a whole list for any n
  // without building the list.
  const auto base = [](int n) {
    return journalRecordBytes({JournalRecordKind::Base, 1, 0, 1, n}, 0);
  };
  // A list whose whole record and a run of one-value changes fill a slot to
  // its last byte.
  int exact = 2;
  while ((kJournalSlotBytes - base(exact)) % change != 0) ++exact;
  // Must hold before listOf is called with this many values, as they have to fit in DataList.
  ASSERT_LE(exact, kListCapacity);
  // How many commits after the first one still fit in the slot; the change with this number ends
  // on the slot's last byte.
  const auto fillingChanges = static_cast<int>((kJournalSlotBytes - base(exact)) / change);

  struct Case {
    ListRecord list;
    // A growing list makes the whole record longer each time the list moves to the other slot; an
    // amended one keeps its length, so the places of its writes can be worked out beforehand.
    bool grows;  // a value typed each time, or one value amended each time
    const char* what;
  };
  const Case cases[] = {
      {listOf({1}), true, "a value typed before each frame"},
      {listOf(std::vector<float>(static_cast<std::size_t>(exact), 1.0F)), false,
       "amends whose last one fills the slot exactly"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    testing::OsCallsGuard guard;
    osCalls().fdatasync = [](int) { return 0; };
    ListJournal journal = ListJournal::claim(dir.path());
    ListRecord list = c.list;
    // The whole list is written before the writes are recorded. The loop's commit k is therefore
    // the journal's commit k + 1, which is the number the messages give.
    journal.commit(list);
    osCalls().pwrite = [](int fd, const void* data, std::size_t size, off_t offset) {
      WritesSeen::writes.push_back({offset, size});
      // Passes the write on to the real call. Going through osCalls() here would call this
      // replacement again without end.
      return realOsCalls().pwrite(fd, data, size, offset);
    };
    // Two slots filled and then some: each commit must read back as its list.
    for (int k = 1; k <= 1500; ++k) {
      const std::string what = std::string(c.what) + ", commit " + std::to_string(k + 1);
      if (c.grows) {
        // The count is raised first, so the new value lands in the new last place: the list starts
        // with one value, and k = 1 writes entry 2.
        list.DataList[static_cast<std::size_t>(++list.dataCount)] = static_cast<float>(k);
      } else {
        // k % exact + 1 stays within 1 to exact: it runs through 2, 3 and so on up to exact, then
        // 1. The value k + 0.5 differs from the starting 1.0 and from all earlier ones, so each
        // commit has exactly one changed value to write.
        list.DataList[static_cast<std::size_t>(k % exact + 1)] = static_cast<float>(k) + 0.5F;
      }
      WritesSeen::writes.clear();
      journal.commit(list);
      // A commit has to go out as a single write, and the positions worked out below are taken
      // from that one alone.
      ASSERT_EQ(WritesSeen::writes.size(), 1U) << what;
      const WriteAt written = WritesSeen::writes.front();
      const off_t end = written.offset + static_cast<off_t>(written.size);
      // The slot follows from where the write starts. The start of the next slot is then the limit
      // for its end, so a record that ran over into the neighbour, which may hold the last whole
      // commit, would show.
      const int slot = written.offset < journalSlotOffset(1) ? 0 : 1;
      EXPECT_LE(end, journalSlotOffset(slot + 1)) << what << ": a record stays inside its slot";
      if (!c.grows && k == fillingChanges) {
        // The end is exclusive, so being equal to the start of the second slot means that no byte
        // of the first is left over. A check for room that is off by one would already have moved
        // the list to the other slot here.
        EXPECT_EQ(end, journalSlotOffset(1))
            << what << ": the change that just fits ends the first slot";
      }
      if (!c.grows && k == fillingChanges + 1) {
        EXPECT_EQ(written.offset, journalSlotOffset(1))
            << what << ": the change after it moves the list to the other slot";
      }
      const std::optional<ListRecord> stored = listInFile(journal.path());
      ASSERT_TRUE(stored.has_value()) << what;
      expectSameList(*stored, list, what);
      // Without this, one wrong commit could fail again in each of the up to 1500 that follow.
      if (::testing::Test::HasFailure()) return;
    }
  }
}

// The bytes and the flushes of each commit, as the call table sees them.
struct WriteCount {
  // Shared by the tests that count writes or flushes and not reset between them, so each test
  // zeroes what it uses just before the commit it measures.
  static inline std::size_t bytes = 0;
  static inline int flushes = 0;
};

TEST(ListJournal, ACommitWritesWhatChangedAndNothingWhenNothingDid) {
  TempDir dir;
  ListJournal journal = ListJournal::claim(dir.path());
  ListRecord list = listOf(std::vector<float>(9000, 2.5F));
  // The whole list goes to the disk before the calls are counted. Its 9000 floats alone take 36000
  // bytes, so the limit of 512 further down can only be kept by writing the change.
  journal.commit(list, "marks.tmf");
  testing::OsCallsGuard guard;
  osCalls().pwrite = [](int fd, const void* data, std::size_t size, off_t offset) {
    WriteCount::bytes += size;
    return realOsCalls().pwrite(fd, data, size, offset);
  };
  osCalls().fdatasync = [](int fd) {
    ++WriteCount::flushes;
    return realOsCalls().fdatasync(fd);
  };
  struct Step {
    // The changes add up in one list: 9000 values become 9001 with the stored 7, and 8701 after
    // the deletion. The bytes have an upper limit only, while the number of flushes has to match
    // exactly.
    std::function<void(ListRecord&)> change;
    std::size_t mostBytes;
    int flushes;
    const char* what;
  };
  const Step steps[] = {
      {[](ListRecord&) {}, 0, 0, "nothing changed"},
      {[](ListRecord& l) { l.DataList[++l.dataCount] = 7; }, 512, 1, "a value stored"},
      {[](ListRecord& l) { l.DataList[4500] = 1; }, 512, 1, "a value amended"},
      {[](ListRecord& l) { l.result.resultValid = 1; }, 512, 1, "the result set"},
      {[](ListRecord& l) { l.dataCount -= 300; }, 512, 1, "values deleted at the end"},
      {[](ListRecord&) {}, 0, 0, "nothing changed again"},
  };
  for (const Step& step : steps) {
    step.change(list);
    WriteCount::bytes = 0;
    WriteCount::flushes = 0;
    // The name has to be the one of the first commit, because a new name is a change of its own
    // and would be written even for "nothing changed".
    journal.commit(list, "marks.tmf");
    EXPECT_LE(WriteCount::bytes, step.mostBytes) << step.what;
    EXPECT_EQ(WriteCount::flushes, step.flushes) << step.what;
    expectSameList(*listInFile(journal.path()), list, step.what);
  }
}

TEST(ListJournal, AFailedFlushIsNoCommitAndIsTriedAgain) {
  TempDir dir;
  ListJournal journal = ListJournal::claim(dir.path());
  journal.commit(listOf({1, 2}));
  const ListRecord later = listOf({1, 2, 3});
  testing::OsCallsGuard guard;
  // The write itself goes through and only the flush fails, so the bytes may be in the file
  // although nothing promises that they reached the disk.
  osCalls().fdatasync = [](int) {
    errno = EIO;
    return -1;
  };
  journal.commit(later);
  // The counter may still hold the flushes of another test, so it starts again from zero for the
  // one commit that follows.
  WriteCount::flushes = 0;
  osCalls().fdatasync = [](int fd) {
    ++WriteCount::flushes;
    return realOsCalls().fdatasync(fd);
  };
  // The list is the same as in the failed commit. A journal that had noted it as stored would find
  // nothing changed and return without a flush, and the count would be 0 instead of 1.
  journal.commit(later);
  EXPECT_EQ(WriteCount::flushes, 1) << "the same list is written and flushed again";
  expectSameList(*listInFile(journal.path()), later, "once the flush works");
}

TEST(ListJournal, AWriteCutShortLeavesTheCommitBeforeIt) {
  // Each damage is to the bytes of the third commit, which run from `start`
  // to `end` and end with its twelve values.
  struct Damage {
    // Gets a copy of the whole file with the third commit's place in it; `end` is one past its
    // last byte.
    std::function<void(Bytes&, std::size_t start, std::size_t end)> apply;
    const char* what;
  };
  // The twelve floats take the last 48 bytes, so value i starts at end - 4 * (13 - i) and the
  // second one at end - 44. Flipping one bit leaves a record that looks complete, so only a check
  // over its content can reject it.
  const Damage damages[] = {
      {[](Bytes& b, std::size_t start, std::size_t) { b.resize(start + 100); },
       "the file ends inside the record"},
      {[](Bytes& b, std::size_t, std::size_t end) { b[end - 4 * 11] ^= 0x01; },
       "its second value changed"},
      {[](Bytes& b, std::size_t start, std::size_t) { std::fill_n(b.begin() + start, 512, 0); },
       "the first sector never written"},
      {[](Bytes& b, std::size_t start, std::size_t) { b[start + 16] ^= 0x01; },
       "the commit number changed"},
  };
  for (const Damage& damage : damages) {
    TempDir dir;
    ListJournal journal = ListJournal::claim(dir.path());
    const ListRecord before = listOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    journal.commit(listOf({1}));
    journal.commit(before);
    // Kept to find the third commit: whatever differs from this copy was written by it.
    const Bytes afterTwo = fileBytes(journal.path());
    journal.commit(listOf({12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    // The third commit is the one cut short.
    Bytes bytes = fileBytes(journal.path());
    // Both comparisons below walk the two files in step and would read past the shorter one if the
    // lengths differed.
    ASSERT_EQ(bytes.size(), afterTwo.size());
    const auto start = static_cast<std::size_t>(
        std::mismatch(bytes.begin(), bytes.end(), afterTwo.begin()).first - bytes.begin());
    // Searches from the back for the last byte that differs and gives the index one past it: if
    // byte 6 of 10 is the last, the search stops 3 from the back and 10 - 3 = 7. It finds the
    // record's true end because the last value is 1.0, whose highest byte is not zero.
    const auto end = static_cast<std::size_t>(
        bytes.rend() - std::mismatch(bytes.rbegin(), bytes.rend(), afterTwo.rbegin()).first);
    // In no place do the two lists agree (i against 13 - i), so the third commit has to write all
    // twelve values, and 48 bytes plus its header lie between start and end.
    ASSERT_LT(start + 4 * 12, end) << "the third commit wrote its values";
    damage.apply(bytes, start, end);
    writeBytes(journal.path(), bytes);
    // The second commit must come back: not the first, and not an empty result.
    const std::optional<ListRecord> stored = listInFile(journal.path());
    ASSERT_TRUE(stored.has_value()) << damage.what;
    expectSameList(*stored, before, damage.what);
  }
}

TEST(ListJournal, WritesCutShortNeverTouchTheLastWholeCommitAndAreTriedAgain) {
  TempDir dir;
  ListJournal journal = ListJournal::claim(dir.path());
  const ListRecord whole = listOf({1, 2, 3});
  journal.commit(whole);
  {
    // Every write stops half-way with an I/O error, twice in a row.
    testing::OsCallsGuard guard;
    // Writes the first half for real and then reports a failure, so the file holds a torn record.
    // A write of one byte has no half and is left out altogether.
    osCalls().pwrite = [](int fd, const void* data, std::size_t size, off_t offset) -> ssize_t {
      if (size > 1) realOsCalls().pwrite(fd, data, size / 2, offset);
      errno = EIO;
      return -1;
    };
    journal.commit(listOf({4, 5, 6, 7}));
    // The second failure shows that the retry does not go to the place of the last whole commit
    // either, which a journal that changed slots after each failure would overwrite.
    journal.commit(listOf({4, 5, 6, 7, 8}));
  }
  expectSameList(*listInFile(journal.path()), whole, "after two cut writes");
  const ListRecord later = listOf({4, 5, 6, 7, 8});
  // This equals the list whose write was cut short last, so it only gets to the disk if the
  // journal did not count that attempt as a commit.
  journal.commit(later);
  expectSameList(*listInFile(journal.path()), later, "once writes work again");
}

TEST(ListJournal, TwoProgramsInOneDirectoryKeepTwoJournals) {
  TempDir dir;
  ListJournal first = ListJournal::claim(dir.path());
  // Both claims come from this one process, so a journal has to be held against another claim in
  // the same process too, not just against other processes.
  ListJournal second = ListJournal::claim(dir.path());
  ASSERT_TRUE(first.active() && second.active());
  EXPECT_NE(first.path(), second.path());
  first.commit(listOf({1}));
  second.commit(listOf({2, 2}));
  expectSameList(*listInFile(first.path()), listOf({1}), "the first program's");
  expectSameList(*listInFile(second.path()), listOf({2, 2}), "the second program's");

  // A clean end frees the name; the other journal stays as it was.
  const std::string firstPath = first.path();
  first.remove();
  // A clean end takes the file away and not just the hold on it, so the next claim can have the
  // name again.
  EXPECT_FALSE(std::filesystem::exists(firstPath));
  ListJournal third = ListJournal::claim(dir.path());
  EXPECT_EQ(third.path(), firstPath);
  expectSameList(*listInFile(second.path()), listOf({2, 2}), "the second program's, untouched");

  // A journal left with a list is not taken over by the next program.
  second.leave();
  // leave() gives up the hold but keeps the file. The name stays taken as long as that file
  // exists, so its list waits for a recovery instead of being overwritten.
  ListJournal fourth = ListJournal::claim(dir.path());
  EXPECT_NE(fourth.path(), second.path());
  expectSameList(*listInFile(second.path()), listOf({2, 2}), "the left journal");
}

TEST(ListJournal, ACleanEndRemovesItsOwnFileOnly) {
  // The journal's file was removed under it and its name claimed again by
  // another program: the first program's clean end leaves that one alone.
  TempDir dir;
  ListJournal first = ListJournal::claim(dir.path());
  first.commit(listOf({1}));
  std::filesystem::remove(first.path());
  ListJournal second = ListJournal::claim(dir.path());
  // The rest of the test depends on this: with equal paths, a removal that went by the name alone
  // would delete the second program's file.
  ASSERT_EQ(second.path(), first.path());
  second.commit(listOf({2, 2}));
  first.remove();
  ASSERT_TRUE(std::filesystem::exists(second.path()));
  expectSameList(*listInFile(second.path()), listOf({2, 2}), "the other program's journal");
}

TEST(ListJournal, NoJournalWhereTheDirectoryTakesNoFile) {
  TempDir dir;
  // The directory was never made. The claim must come back as an inactive journal and not throw,
  // so that the program can run without one.
  const ListJournal journal = ListJournal::claim(dir.file("missing"));
  EXPECT_FALSE(journal.active());
}

// A journal whose program died without a clean end.
std::string leaveJournalOfAKilledProgram(const std::string& directory, const ListRecord& list,
                                         const std::string& fileName = {},
                                         const std::string& filePath = {},
                                         std::int64_t time = std::time(nullptr)) {
  // The path is that of journal number 1, whichever number the child gets. It is right only while
  // number 1 is free in the directory; a caller that leaves a second journal has to work out its
  // path itself.
  const std::string path = journalPath(directory, 1);
  const pid_t child = fork();
  if (child == 0) {
    ListJournal journal = ListJournal::claim(directory);
    journal.commit(list, fileName, filePath, time);
    // SIGKILL cannot be caught, so no destructor and no clean end runs in the child. The system
    // closes its files, which leaves the journal on the disk with nobody holding it.
    raise(SIGKILL);
  }
  int status = 0;
  // The child has to be dead before the function returns, otherwise a conversion could come before
  // the commit or find the journal still in use.
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status));
  return path;
}

TEST(LeftJournals, AKilledProgramsJournalBecomesAnEmergencyFileThatTheOfferLoads) {
  RecoveryRun run;
  ListRecord list = listOf({});
  testing::makeThreeValuesWithBands(list);
  const std::string journal = leaveJournalOfAKilledProgram(run.dir.path(), list);
  ASSERT_TRUE(std::filesystem::exists(journal));

  // This run has claimed its own journal by then; converting the other one
  // must not end it.
  ListJournal own = ListJournal::claim(run.dir.path());
  convertLeftJournals(run.console.shellSetup());
  EXPECT_FALSE(std::filesystem::exists(journal));
  EXPECT_TRUE(own.active() && std::filesystem::exists(own.path()));
  own.remove();
  ListRecord saved = run.storedList("TMir 1.TMF");
  RandomAccessFile file(run.path("TMir 1.TMF"), kDataRecordLength, RecordAccess::Read);
  EXPECT_EQ(file.readText(1), kFileHeader);
  saved.fileHeaderText = list.fileHeaderText;  // checked just above
  expectSameList(saved, list, "the emergency file");
  // A start makes its offer from two things together: this flag at 1, and the last log entry,
  // which names the file to load. Both have to be set by the conversion.
  EXPECT_EQ(readCrashFlag(run.path("error.tmi")), 1.0F);
  EXPECT_EQ(readLastLogEntry(run.path("irgent.log")).logFileName, "TMir 1.TMF");

  // The keys are queued before the start because the offer is answered from this queue: '1' and
  // then 'y' load the emergency file.
  run.device.key('1').key('y');
  run.start();
  EXPECT_EQ(valuesOf(run.ws), valuesOf(list));
  EXPECT_EQ(run.ws.fileName, "TMir 1.TMF");
}

TEST(LeftJournals, AJournalInUseIsLeftAlone) {
  RecoveryRun run;
  ListJournal journal = ListJournal::claim(run.dir.path());
  journal.commit(listOf({4, 5}));
  convertLeftJournals(run.console.shellSetup());
  // Neither removed nor turned into an emergency file: the list belongs to a program that is still
  // running.
  EXPECT_TRUE(std::filesystem::exists(journal.path()));
  EXPECT_FALSE(std::filesystem::exists(run.path("TMir 1.TMF")));
}

TEST(LeftJournals, NothingComesOfAJournalWithoutAListAndNothingStopsTheStart) {
  struct Case {
    std::function<void(const std::string& path)> make;
    // True when nothing is left under the journal's own name. That does not mean that the bytes
    // are gone, as garbage is moved to another name.
    bool removed;
    const char* what;
  };
  const Case cases[] = {
      {[](const std::string& p) {
         // The directory is new, so this claim gets number 1 and with it the very path that the
         // test looks at.
         ListJournal j = ListJournal::claim(std::filesystem::path(p).parent_path());
         j.commit(listOf({}));
         j.leave();
       },
       true, "an empty list"},
      {[](const std::string& p) { writeBytes(p, {}); }, true, "a file of no bytes"},
      {[](const std::string& p) { writeBytes(p, Bytes(kJournalBytes, 0xA5)); }, true, "garbage"},
      {[](const std::string& p) { std::filesystem::create_directory(p); }, false, "a directory"},
      {[](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, false, "a FIFO"},
  };
  for (const Case& c : cases) {
    RecoveryRun run;
    const std::string path = journalPath(run.dir.path(), 1);
    c.make(path);
    // Also has to return at all: opening a FIFO for reading normally waits for a writer, and here
    // none ever comes.
    convertLeftJournals(run.console.shellSetup());
    EXPECT_EQ(std::filesystem::exists(path), !c.removed) << c.what;
    EXPECT_FALSE(std::filesystem::exists(run.path("TMir 1.TMF"))) << c.what;
    EXPECT_FALSE(std::filesystem::exists(run.path("irgent.log"))) << c.what;
  }
}

TEST(LeftJournals, AJournalWhoseListCannotBeSavedStaysForTheNextStart) {
  RecoveryRun run;
  // Sends the diagnostic log into this run's directory, where the test reads it back below.
  const testing::ScopedVariable stateHome("XDG_STATE_HOME", run.path("state").c_str());
  const std::string journal = leaveJournalOfAKilledProgram(run.dir.path(), listOf({8, 9}));
  std::vector<std::string> notices;
  {
    testing::OsCallsGuard guard;
    osCalls().open = [](const char* path, int flags, mode_t mode) {
      // The save may go through a file without a name first, so both ways are closed: files named
      // after the emergency file and unnamed ones. All other files still open, so the journal
      // itself can be read.
      if (std::strstr(path, "TMir") != nullptr || testing::makesUnnamedFile(flags)) {
        errno = ENOSPC;
        return -1;
      }
      return realOsCalls().open(path, flags, mode);
    };
    notices = convertLeftJournals(run.console.shellSetup());
  }
  EXPECT_TRUE(std::filesystem::exists(journal));
  // The user hears of the list that waits.
  EXPECT_EQ(notices,
            std::vector<std::string>{"Tallimor could not save the list left in \"" + journal +
                                     "\" as an emergency file; it is kept, and a later "
                                     "start offers it once it can save it."});
  // So does the diagnostic log, with the system's reason.
  const Bytes log = fileBytes(run.path("state/tallimor/log"));
  const std::string logText(log.begin(), log.end());
  EXPECT_NE(logText.find(" emergency save of a left journal, which is kept \"" +
                         run.path("TMir 1.TMF") + "\": No space left on device"),
            std::string::npos)
      << logText;
  // With the real calls back, the second try saves the list and has nothing to tell. Only then may
  // the journal go.
  EXPECT_EQ(convertLeftJournals(run.console.shellSetup()), std::vector<std::string>{});
  EXPECT_FALSE(std::filesystem::exists(journal));
  EXPECT_EQ(valuesOf(run.storedList("TMir 1.TMF")), (std::vector<float>{8, 9}));
}

// A journal of this format whose later commit a later format version of
// the program wrote, whole by that version's rules.
Bytes ofALaterFormat(const std::string&) {
  Bytes bytes(kJournalBytes, 0);
  const ListRecord list = listOf({1, 2});
  const Bytes ours = journalRecord({JournalRecordKind::Base, 1, 0, 1, 2}, list, "", "");
  // Commit number 2 in the second slot is newer than the readable commit 1 in the first. A reader
  // that just skipped it would pass off the older list as the latest.
  JournalRecordPlan later{JournalRecordKind::Base, 2, 0, 1, 2};
  // Set before the record is built, so the record is complete for this version and cannot be told
  // from a damaged one by its content alone.
  later.version = kJournalFormatVersion + 1;
  const Bytes theirs = journalRecord(later, list, "", "");
  std::copy(ours.begin(), ours.end(), bytes.begin());
  std::copy(theirs.begin(), theirs.end(), bytes.begin() + journalSlotOffset(1));
  return bytes;
}

TEST(LeftJournals, AJournalThatCannotBeReadIsKeptBesideItAndNeverOverwritten) {
  struct Case {
    std::function<Bytes(const std::string& directory)> bytes;
    const char* what;
  };
  const Case cases[] = {
      {[](const std::string&) { return Bytes(kJournalBytes, 0xA5); }, "garbage"},
      {[](const std::string&) { return Bytes(100, 0x01); }, "a short file of something else"},
      {ofALaterFormat, "a later format version"},
  };
  for (const Case& c : cases) {
    RecoveryRun run;
    const std::string path = journalPath(run.dir.path(), 1);
    const Bytes bytes = c.bytes(run.dir.path());
    ASSERT_FALSE(std::filesystem::exists(path)) << c.what;
    // Two runs leave such a journal under the same name, one after the other.
    std::vector<std::string> notices;
    for (int round = 1; round <= 2; ++round) {
      Bytes left = bytes;
      // Makes the two rounds differ in the last byte (0xA5 becomes 0xA4 and then 0xA7), so a
      // second file that replaced the first would be noticed when both are compared below.
      left.back() ^= static_cast<unsigned char>(round);
      writeBytes(path, left);
      const std::vector<std::string> found = convertLeftJournals(run.console.shellSetup());
      notices.insert(notices.end(), found.begin(), found.end());
    }
    EXPECT_FALSE(std::filesystem::exists(path)) << c.what;
    for (int round = 1; round <= 2; ++round) {
      const std::string kept = path + (round == 1 ? ".unreadable" : ".unreadable-2");
      Bytes left = bytes;
      left.back() ^= static_cast<unsigned char>(round);
      EXPECT_EQ(fileBytes(kept), left) << c.what << ", round " << round;
      // Stops the test before the lookup below would read past the end; round 1 belongs to
      // notices[0].
      ASSERT_EQ(notices.size(), 2U) << c.what;
      EXPECT_EQ(notices[static_cast<std::size_t>(round) - 1],
                "Tallimor could not read the list journal \"" + path + "\"; it is kept as \"" +
                    kept + "\".")
          << c.what;
    }
    EXPECT_FALSE(std::filesystem::exists(run.path("TMir 1.TMF"))) << c.what;
    EXPECT_FALSE(std::filesystem::exists(run.path("irgent.log"))) << c.what;
    // A kept file is no journal: no later claim takes its name.
    ListJournal next = ListJournal::claim(run.dir.path());
    EXPECT_EQ(next.path(), path) << c.what;
    next.remove();
  }
}

TEST(LeftJournals, AJournalKeptAsideIsToldInTheDiagnosticLog) {
  const testing::OwnDiagnosticLog log;
  RecoveryRun run;
  const std::string path = journalPath(run.dir.path(), 1);
  writeBytes(path, Bytes(kJournalBytes, 0xA5));
  convertLeftJournals(run.console.shellSetup());
  // Only the end is compared, as the start of a log line is not fixed text.
  EXPECT_TRUE(log.text().ends_with(
      " list journal left behind, kept as \"" + path + ".unreadable\" \"" + path +
      "\": it holds no whole commit this program can read (damaged, or written by a later "
      "version)\n"))
      << log.text();
}

// Two programs killed together leave two journals; both become emergency
// files, and the one the offer does not show is named, as is the file of an
// earlier crash whose offer a journal takes.
TEST(LeftJournals, EveryEmergencyFileTheOfferDoesNotShowIsNamed) {
  const testing::OwnDiagnosticLog log;
  RecoveryRun run;
  leaveJournalOfAKilledProgram(run.dir.path(), listOf({1, 2}));
  // The first journal still lies there unconverted, so this child gets number 2.
  leaveJournalOfAKilledProgram(run.dir.path(), listOf({3}));
  const std::string first = journalPath(run.dir.path(), 1);
  ASSERT_TRUE(std::filesystem::exists(journalPath(run.dir.path(), 2)));

  const std::vector<std::string> notices = convertLeftJournals(run.console.shellSetup());
  EXPECT_EQ(valuesOf(run.storedList("TMir 1.TMF")), (std::vector<float>{1, 2}));
  EXPECT_EQ(valuesOf(run.storedList("TMir 2.TMF")), (std::vector<float>{3}));
  // Journals are converted in the order of their numbers, and the log's last entry is the one
  // offered. TMir 1 therefore drops out of the offer and needs the notice below.
  EXPECT_EQ(readLastLogEntry(run.path("irgent.log")).logFileName, "TMir 2.TMF");
  EXPECT_EQ(notices, std::vector<std::string>{"Tallimor saved the list left in \"" + first +
                                              "\" as \"" + run.path("TMir 1.TMF") +
                                              "\"; the next start offers a later one, so open it "
                                              "yourself."});
  EXPECT_TRUE(log.text().ends_with(" list journal left behind, saved as \"" +
                                   run.path("TMir 1.TMF") + "\" \"" + first +
                                   "\": the reload offer shows a later emergency file, not this "
                                   "one\n"))
      << log.text();
  // A later journal takes the offer from the file an earlier start left to
  // offer, which is named in its turn.
  leaveJournalOfAKilledProgram(run.dir.path(), listOf({4}));
  // The flag is still set from the conversion above, so TMir 2 was waiting to be offered. The new
  // list becomes TMir 3 and takes its place.
  EXPECT_EQ(convertLeftJournals(run.console.shellSetup()),
            std::vector<std::string>{"Tallimor no longer offers the emergency file \"" +
                                     run.path("TMir 2.TMF") +
                                     "\" of an earlier crash: a list left behind takes its "
                                     "place, so open it yourself."});
  EXPECT_TRUE(log.text().ends_with(" emergency file of an earlier crash \"" +
                                   run.path("TMir 2.TMF") +
                                   "\": the reload offer shows a list left behind in its place\n"))
      << log.text();
  // Once that file is reloaded (the flag cleared), nothing is offered that a
  // journal could take the place of.
  writeCrashFlag(run.path("error.tmi"), 0.0F);
  leaveJournalOfAKilledProgram(run.dir.path(), listOf({5}));
  EXPECT_TRUE(convertLeftJournals(run.console.shellSetup()).empty());
  // Files 1 and 2 came from the first conversion and 3 from the second, so this one is number 4;
  // earlier emergency files are not overwritten.
  EXPECT_EQ(readLastLogEntry(run.path("irgent.log")).logFileName, "TMir 4.TMF");
}

// Seconds since the epoch of a local date and time.
std::int64_t localTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm when{};
  // std::tm counts years from 1900 and months from 0, so 2025 is stored as 125 and March as 2.
  when.tm_year = year - 1900;
  when.tm_mon = month - 1;
  when.tm_mday = day;
  when.tm_hour = hour;
  when.tm_min = minute;
  when.tm_sec = second;
  // Leaves it to mktime to find out whether summer time applies on that date; a fixed 0 or 1 could
  // shift the result by an hour.
  when.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&when));
}

TEST(LeftJournals, TheOfferTellsWhenTheListWasLastCommitted) {
  RecoveryRun run;
  leaveJournalOfAKilledProgram(run.dir.path(), listOf({4, 5}), "", "",
                               localTime(2025, 3, 4, 5, 6, 7));
  convertLeftJournals(run.console.shellSetup());
  // The offer as it stands while its key is awaited.
  run.device.key('1');
  run.start();
  // The date has the month first, so this is the 4th of March. It comes from the time of the
  // commit and not from the time of the conversion, which is when the emergency file is made.
  EXPECT_EQ(run.row(10), "  Your last work was in:  03-04-2025 , 05:06:07");
  EXPECT_EQ(run.row(11), "  IT was saved as : TMir 1.TMF");
}

TEST(LeftJournals, AJournalWithTheBytesOfTheFileItNamesLeavesNothing) {
  const ListRecord list = listOf({3, 1, 4, 1, 5});
  ListRecord other = list;
  // Only the last of the five values differs, 9 for 5, so a comparison by length or by the first
  // values would not tell the files apart.
  other.DataList[5] = 9;
  struct Case {
    std::string fileName;
    // Uses the backslash of the stored path, while the file on the disk lies under "keep/"; the
    // conversion has to translate one into the other to find it.
    std::string filePath;
    std::string fileOnDisk;  // relative to the start directory
    std::string bytesOnDisk;
    bool offered;
    const char* what;
  };
  const Case cases[] = {
      {"marks.tmf", "", "marks.tmf", dataFileBytes(list), false, "saved just before"},
      {"marks.tmf", "keep\\", "keep/marks.tmf", dataFileBytes(list), false, "in a directory"},
      {"marks.tmf", "", "marks.tmf", dataFileBytes(other), true, "one value differs"},
      {"marks.tmf", "", "marks.tmf", dataFileBytes(list) + '\0', true, "a byte more on disk"},
      {"marks.tmf", "", "other.tmf", dataFileBytes(list), true, "the named file is missing"},
  };
  for (const Case& c : cases) {
    RecoveryRun run;
    std::filesystem::create_directory(run.path("keep"));
    // The stream is a temporary and closes at the end of this statement, so the bytes are in the
    // file before the conversion reads it.
    std::ofstream(run.path(c.fileOnDisk), std::ios::binary) << c.bytesOnDisk;
    const std::string journal =
        leaveJournalOfAKilledProgram(run.dir.path(), list, c.fileName, c.filePath);
    EXPECT_EQ(convertLeftJournals(run.console.shellSetup()), std::vector<std::string>{}) << c.what;
    // The journal goes in either case: its list is already in the named file, or it has just been
    // saved as an emergency file.
    EXPECT_FALSE(std::filesystem::exists(journal)) << c.what;
    EXPECT_EQ(std::filesystem::exists(run.path("TMir 1.TMF")), c.offered) << c.what;
    EXPECT_EQ(std::filesystem::exists(run.path("irgent.log")), c.offered) << c.what;
    if (c.offered) {
      EXPECT_EQ(valuesOf(run.storedList("TMir 1.TMF")), valuesOf(list)) << c.what;
    }
  }
}

}  // namespace
}  // namespace tallimor
