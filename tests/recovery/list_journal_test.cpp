// The list journal: what a commit leaves on the disk, what survives a write
// cut short, which program holds which journal, and what the next start
// makes of a journal left behind.
#include "recovery/list_journal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>

#include "files/io_errors.h"
#include "recovery/journal_files.h"
#include "recovery/journal_slots.h"
#include "recovery_run.h"
#include "support/os_calls_guard.h"
#include "support/sample_lists.h"
#include "support/unnamed_file_open.h"

namespace tallimor {
namespace {

using testing::Bytes;
using testing::fileBytes;
using testing::namesIn;
using testing::TempDir;
using testing::writeBytes;

// Builds a list as the program holds it: DataList counts from 1, so values[0] goes to DataList[1]
// and slot 0 stays zero like every field not set here. The values must fit into DataList, as
// nothing checks their number.
ListRecord listOf(const std::vector<float>& values) {
  ListRecord list{};
  list.dataCount = static_cast<std::int16_t>(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) list.DataList[i + 1] = values[i];
  std::strcpy(list.fileHeaderText.data(), kFileHeader);
  return list;
}

// The list the journal file holds now.
std::optional<ListRecord> listInFile(const std::string& path) {
  // Reads the file anew on every call, so a check sees what reached the disk and not what the
  // journal object still has in memory.
  return latestJournalList(fileBytes(path));
}

// Everything of the list a data file keeps, for comparing two lists.
void expectSameList(const ListRecord& got, const ListRecord& expected, const std::string& what) {
  EXPECT_EQ(valuesOf(got), valuesOf(expected)) << what;
  // Going through std::string compares the text only up to its first zero byte; whatever the array
  // holds after that is ignored.
  EXPECT_EQ(std::string(got.fileHeaderText.data()), std::string(expected.fileHeaderText.data()))
      << what;
  EXPECT_EQ(got.resultValid, expected.resultValid) << what;
  EXPECT_EQ(got.resultSum, expected.resultSum) << what;
  EXPECT_EQ(got.resultAverage, expected.resultAverage) << what;
  EXPECT_EQ(got.resultAboveCount, expected.resultAboveCount) << what;
  EXPECT_EQ(got.resultBelowCount, expected.resultBelowCount) << what;
  EXPECT_EQ(got.resultDivideCount, expected.resultDivideCount) << what;
  EXPECT_EQ(got.bandCounts, expected.bandCounts) << what;
}

TEST(ListJournal, EachCommitLeavesTheListOnTheDiskAndTheLastOneWins) {
  ListRecord withBands = listOf({});
  testing::makeThreeValuesWithBands(withBands);
  ListRecord full = listOf(std::vector<float>(kListCapacity, 0.5F));
  // All other values are 0.5, so a different last one shows whether the very last slot reached the
  // disk and came back in its place.
  full.DataList[kListCapacity] = -7;
  ListRecord amendedPastTheEnd = listOf({1, 2});
  amendedPastTheEnd.DataList[3] = 99;  // Amend reached past the list
  struct Case {
    ListRecord list;
    const char* what;
  };
  const Case cases[] = {{listOf({}), "an empty list"},
                        {withBands, "three values with a result over four bands"},
                        {full, "a full list"},
                        {amendedPastTheEnd, "a value past the end of the list"}};

  TempDir dir;
  // One journal serves all the cases, so from the second case on the new list also has to win over
  // the ones committed before it.
  ListJournal journal = ListJournal::claim(dir.path());
  ASSERT_TRUE(journal.active());
  for (const Case& c : cases) {
    journal.commit(c.list);
    const std::optional<ListRecord> stored = listInFile(journal.path());
    ASSERT_TRUE(stored.has_value()) << c.what;
    expectSameList(*stored, c.list, c.what);
    // The first slot after the list. With the two values of the last case this is 2 + 1 = 3, where
    // 99 stood, and it must come back as 0. A full list may have no slot after its last one, hence
    // the check against kListSlots.
    const auto past = static_cast<std::size_t>(c.list.dataCount) + 1;
    if (past < kListSlots) {
      EXPECT_EQ(stored->DataList[past], 0.0F) << c.what;
    }
  }
}

TEST(ListJournal, AWriteCutShortLeavesTheCommitBeforeIt) {
  struct Damage {
    // Gets the bytes of the whole file and the offset at which the third commit's slot begins.
    std::function<void(Bytes&, std::size_t slot)> apply;
    const char* what;
  };
  // The first damage also drops everything behind the cut, so it passes only while the second
  // commit lies ahead of the third in the file. In the second one, the + 4 steps over the first
  // value, a four-byte float, to reach the next.
  const Damage damages[] = {
      {[](Bytes& b, std::size_t slot) { b.resize(slot + 100); }, "the file ends inside the slot"},
      {[](Bytes& b, std::size_t slot) { b[slot + 24 + 94 + 4] ^= 0x01; },
       "its second value changed"},
      {[](Bytes& b, std::size_t slot) { std::fill_n(b.begin() + slot, 512, 0); },
       "the first sector never written"},
      {[](Bytes& b, std::size_t slot) { b[slot + 8] ^= 0x01; }, "the commit number changed"},
  };
  for (const Damage& damage : damages) {
    TempDir dir;
    ListJournal journal = ListJournal::claim(dir.path());
    // Has as many values as the third commit but no equal one at the same position: place i holds
    // i here and 13 - i there, such as 6 against 7. A mix of the two commits would therefore show
    // in the comparison.
    const ListRecord before = listOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    journal.commit(listOf({1}));
    journal.commit(before);
    journal.commit(listOf({12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    // The third commit, in the slot the first one had, is the one cut short.
    Bytes bytes = fileBytes(journal.path());
    damage.apply(bytes, static_cast<std::size_t>(journalSlotOffset(3)));
    writeBytes(journal.path(), bytes);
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
    // Half of the bytes really go to the file before the error is reported, so the slot is damaged
    // as by a true cut. errno is set last because the real call may change it.
    osCalls().pwrite = [](int fd, const void* data, std::size_t size, off_t offset) -> ssize_t {
      if (size > 1) realOsCalls().pwrite(fd, data, size / 2, offset);
      errno = EIO;
      return -1;
    };
    // Two failures in a row matter: a journal that moved on to the next slot after a failed write
    // would hit the whole commit with the second one.
    journal.commit(listOf({4, 5, 6, 7}));
    journal.commit(listOf({4, 5, 6, 7, 8}));
  }
  expectSameList(*listInFile(journal.path()), whole, "after two cut writes");
  // The same values as in the second failed commit. A journal that took that list for stored and
  // skipped the repeat would still hold the old one.
  const ListRecord later = listOf({4, 5, 6, 7, 8});
  journal.commit(later);
  expectSameList(*listInFile(journal.path()), later, "once writes work again");
}

TEST(ListJournal, TwoProgramsInOneDirectoryKeepTwoJournals) {
  TempDir dir;
  ListJournal first = ListJournal::claim(dir.path());
  // Both claims come from this one process, so a claim has to shut out later ones even within its
  // own process.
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
  EXPECT_FALSE(std::filesystem::exists(firstPath));
  ListJournal third = ListJournal::claim(dir.path());
  EXPECT_EQ(third.path(), firstPath);
  expectSameList(*listInFile(second.path()), listOf({2, 2}), "the second program's, untouched");

  // A journal left with a list is not taken over by the next program.
  second.leave();
  ListJournal fourth = ListJournal::claim(dir.path());
  EXPECT_NE(fourth.path(), second.path());
  expectSameList(*listInFile(second.path()), listOf({2, 2}), "the left journal");
}

TEST(ListJournal, NoJournalWhereTheDirectoryTakesNoFile) {
  TempDir dir;
  // The directory is never created, so the claim has to fail; it must come back as an inactive
  // journal and not as an exception.
  const ListJournal journal = ListJournal::claim(dir.file("missing"));
  EXPECT_FALSE(journal.active());
}

// A journal whose program died without a clean end.
std::string leaveJournalOfAKilledProgram(const std::string& directory, const ListRecord& list) {
  const std::string path = journalPath(directory, 1);
  const pid_t child = fork();
  if (child == 0) {
    ListJournal journal = ListJournal::claim(directory);
    journal.commit(list);
    raise(SIGKILL);
  }
  // Zero reads as a normal exit, so the check below also fails if waitpid gives no status. Waiting
  // makes sure the child is gone, and its hold on the journal with it, before the caller goes on.
  int status = 0;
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
  runJournal() = ListJournal::claim(run.dir.path());
  convertLeftJournals(run.console.shellSetup());
  EXPECT_FALSE(std::filesystem::exists(journal));
  EXPECT_TRUE(runJournal().active() && std::filesystem::exists(runJournal().path()));
  runJournal().remove();
  ListRecord saved = run.storedList("TMir 1.TMF");
  RandomAccessFile file(run.path("TMir 1.TMF"), kDataRecordLength, RecordAccess::Read);
  // The header is checked in the file's first record itself; copying it into saved afterwards
  // makes expectSameList pass on that field and judge only the others.
  EXPECT_EQ(file.readText(1), kFileHeader);
  saved.fileHeaderText = list.fileHeaderText;  // checked just above
  expectSameList(saved, list, "the emergency file");
  // The conversion has to leave the same traces as a crash, the flag at 1 and a log entry naming
  // the file, because the offer goes by these two.
  EXPECT_EQ(readCrashFlag(run.path("error.tmi")), 1.0F);
  EXPECT_EQ(readLastLogEntry(run.path("irgent.log")).logFileName, "TMir 1.TMF");

  // The 1 answers the start menu, the y the offer.
  run.device.key('1').key('y');
  run.start();
  EXPECT_EQ(valuesOf(run.ws), valuesOf(list));
  EXPECT_EQ(run.ws.fileName, "TMir 1.TMF");
}

TEST(LeftJournals, AJournalInUseIsLeftAlone) {
  RecoveryRun run;
  ListJournal journal = ListJournal::claim(run.dir.path());
  // The list isn't empty, so only the live claim keeps this journal from being converted like that
  // of the killed program.
  journal.commit(listOf({4, 5}));
  convertLeftJournals(run.console.shellSetup());
  EXPECT_TRUE(std::filesystem::exists(journal.path()));
  EXPECT_FALSE(std::filesystem::exists(run.path("TMir 1.TMF")));
}

TEST(LeftJournals, NothingComesOfAJournalWithoutAListAndNothingStopsTheStart) {
  struct Case {
    std::function<void(const std::string& path)> make;
    // Whether the conversion deletes what it found under the journal's name. The directory and the
    // FIFO have to stay.
    bool removed;
    const char* what;
  };
  const Case cases[] = {
      {[](const std::string& p) {
         // The first claim in a fresh directory takes number 1, which is the path the case was
         // given.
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
    // A fresh directory for each case, so nothing left by one can pass for the result of the next.
    RecoveryRun run;
    const std::string path = journalPath(run.dir.path(), 1);
    c.make(path);
    convertLeftJournals(run.console.shellSetup());
    EXPECT_EQ(std::filesystem::exists(path), !c.removed) << c.what;
    EXPECT_FALSE(std::filesystem::exists(run.path("TMir 1.TMF"))) << c.what;
    EXPECT_FALSE(std::filesystem::exists(run.path("irgent.log"))) << c.what;
  }
}

TEST(LeftJournals, AJournalWhoseListCannotBeSavedStaysForTheNextStart) {
  RecoveryRun run;
  const std::string journal = leaveJournalOfAKilledProgram(run.dir.path(), listOf({8, 9}));
  {
    testing::OsCallsGuard guard;
    osCalls().open = [](const char* path, int flags, mode_t mode) {
      // An unnamed file is opened by its directory, so its path needn't contain the name; the
      // flags have to be tested as well. All other opens go through to the real call.
      if (std::strstr(path, "TMir") != nullptr || testing::makesUnnamedFile(flags)) {
        errno = EIO;
        return -1;
      }
      return realOsCalls().open(path, flags, mode);
    };
    convertLeftJournals(run.console.shellSetup());
  }
  EXPECT_TRUE(std::filesystem::exists(journal));
  // Stands for the next start, with the real calls back in place. The list must still get number
  // 1, so the failed try may not have used up that name.
  convertLeftJournals(run.console.shellSetup());
  EXPECT_FALSE(std::filesystem::exists(journal));
  EXPECT_EQ(valuesOf(run.storedList("TMir 1.TMF")), (std::vector<float>{8, 9}));
}

}  // namespace
}  // namespace tallimor
