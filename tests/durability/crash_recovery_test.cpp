// The list through a crash, a kill and a power loss on a disk that fails
// any call: the journal committed before each frame, the emergency save of
// the crash handling, the next start's conversion of a journal left behind
// and the reload offer. Whatever fails or wherever the power goes, the next
// start gives back a list the screen showed (the last one, or the one about
// to be shown), or the screen named the file that holds it; never a mix,
// and never nothing once a list was shown.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "durability/durability_run.h"
#include "file_screens/file_screens.h"
#include "files/data_file.h"
#include "journal/journal_files.h"
#include "journal/journal_slots.h"
#include "journal/list_journal.h"
#include "recovery/crash_files.h"
#include "recovery/crash_handling.h"
#include "recovery/left_journals.h"
#include "recovery/offer_restore.h"
#include "support/program_run.h"

namespace tallimor {
namespace {

using testing::kDrive;
using testing::onDrive;
using testing::SimulatedDisk;

using Values = std::vector<float>;

const ShellSetup kSetup{"/opt/tallimor", kDrive};
const Values kTyped = {11, 22, 33};

Values valuesOf(const ListRecord& list) {
  return {list.DataList.begin() + 1, list.DataList.begin() + 1 + list.dataCount};
}

// Whether some frame of the first `frames` had a row reading the text.
bool shownIn(const ScriptDevice& device, std::size_t frames, const std::string& text) {
  for (std::size_t k = 0; k < frames && k < device.frames.size(); ++k) {
    for (int row = 1; row <= kScreenRows; ++row) {
      if (rowText(device.frames[k], row) == text) return true;
    }
  }
  return false;
}

// The list an emergency file holds, or nothing when it holds none.
std::optional<Values> listInFile(const SimulatedDisk& disk, const std::string& name) {
  const auto bytes = disk.bytesOf(onDrive(name));
  if (!bytes || bytes->empty()) return std::nullopt;
  try {
    RandomAccessFile file(onDrive(name), kDataRecordLength, RecordAccess::Read);
    if (file.readText(1).empty()) return std::nullopt;
    ListRecord list{};
    readDataFile(file, list);
    return valuesOf(list);
  } catch (const Failure&) {
    return std::nullopt;
  }
}

// A program on the simulated disk as the program runs one: the crash
// handling under the CrashTrap, the reload offer at the start, and the
// journal committed before each frame. Every list a frame showed is kept,
// up to the moment the power goes.
struct ProgramOnDisk {
  explicit ProgramOnDisk(SimulatedDisk& disk) : disk_(disk) {
    run = std::make_unique<ProgramRun>(kSetup);
    run->screens.crashTrap = [this](Console& c, Workspace& w, const Failure& failure) {
      handleCrash(c, w, failure.code, {}, EmptyList::Save, &journal);
    };
    run->screens.offerRestore = offerRestore;
    run->screens.editMenu = [](Console&, Workspace&) { throw Failure{kIllegalFunctionCall}; };
    run->screens.saveFile = saveFile;
    run->console.setBeforeFrame([this] {
      if (run->ws.dataCount > 0 || journal.written()) journal.commit(run->ws.listRecord());
      if (!disk_.powerCut()) {
        committed = committed || journal.written();
        framesShown = run->device.frames.size() + 1;
        if (run->ws.dataCount > 0) listsShown.push_back(valuesOf(run->ws.listRecord()));
      }
    });
  }
  // The start as the program makes it: journals left behind become
  // emergency files, then this run takes its own.
  void startUp() {
    convertLeftJournals(kSetup);
    journal = ListJournal::claim(kDrive);
  }
  // Runs from the start menu until the keys run out or the program ends.
  void runUntilTheEnd() {
    try {
      run->start();
    } catch (const std::exception&) {
      // A failure inside the crash handling itself: the run ends there.
    }
  }
  bool shown(const std::string& text) const { return shownIn(run->device, framesShown, text); }
  // Whether the red crash screen was shown.
  bool crashShown() const {
    for (std::size_t k = 0; k < framesShown && k < run->device.frames.size(); ++k) {
      if (screenText(run->device.frames[k]).find("This program is error now.") !=
          std::string::npos) {
        return true;
      }
    }
    return false;
  }
  // The list the screen showed last, and the lists it may be replaced by.
  std::optional<Values> lastShown() const {
    return listsShown.empty() ? std::nullopt : std::optional<Values>(listsShown.back());
  }

  std::unique_ptr<ProgramRun> run;
  // This run's journal: committed before each frame, ended by the crash
  // handling.
  ListJournal journal;
  std::vector<Values> listsShown;
  std::size_t framesShown = 0;
  // Whether a commit of the journal had reached the disk.
  bool committed = false;

 private:
  SimulatedDisk& disk_;
};

// The next start on what the disk holds: the conversion of left journals,
// then the reload offer answered "y"; the list it gives back (empty when it
// offers none). The disk must hold no descriptor of the run before, whose
// journal is let go first as its ended process would.
Values listAtTheNextStart(SimulatedDisk& disk, ProgramOnDisk& before) {
  before.journal.leave();
  EXPECT_EQ(disk.openHandles(), 0) << "a descriptor outlived its run";
  ProgramOnDisk next(disk);
  next.startUp();
  next.run->device.key('1').type("y");
  next.runUntilTheEnd();
  next.journal.leave();
  return valuesOf(next.run->ws.listRecord());
}

// Whether a journal kept for a later start, or (when asked) an emergency
// file, holds the typed list.
bool listOnTheDisk(const SimulatedDisk& disk, bool inEmergencyFiles) {
  for (const std::string& name : disk.namesIn(kDrive)) {
    if (journalNumber(name) > 0) {
      const auto kept = latestJournalList(*disk.bytesOf(onDrive(name)));
      if (kept && valuesOf(*kept) == kTyped) return true;
    } else if (inEmergencyFiles && listInFile(disk, name) == kTyped) {
      return true;
    }
  }
  return false;
}

// Whether the emergency log holds a last entry a start can read.
bool emergencyLogReadable() {
  try {
    readLastLogEntry(emergencyLogPath(kDrive));
    return true;
  } catch (const Failure&) {
    return false;
  }
}

// The emergency file the screen named to the user, when it did.
std::optional<std::string> fileNamedOnScreen(const ProgramOnDisk& program) {
  for (int k = 1; k <= 3; ++k) {
    const std::string name = emergencyFileName(k);
    if (program.shown(" Your file was saved as " + name + " Please try it in manual.")) return name;
  }
  return std::nullopt;
}

// What the user must be able to get back after a run: the list the next
// start offers is the one shown last (or the one on its way to the screen),
// or the screen named the file that holds it. Only a power loss before any
// commit of the journal reached the disk (or with no journal to be had) may
// take the list with it.
void expectTheListBack(SimulatedDisk& disk, ProgramOnDisk& program,
                       const std::optional<Values>& onItsWay, bool powerLost) {
  const std::optional<Values> last = program.lastShown();
  const std::optional<std::string> named = fileNamedOnScreen(program);
  const std::optional<Values> inNamedFile =
      named ? listInFile(disk, *named) : std::optional<Values>();
  const Values offered = listAtTheNextStart(disk, program);
  const auto isWanted = [&](const std::optional<Values>& list) {
    return list && ((last && *list == *last) || (onItsWay && *list == *onItsWay));
  };
  if (powerLost && !program.committed && offered.empty()) return;
  if (!last && !onItsWay) {
    EXPECT_TRUE(offered.empty()) << "a list that was never shown came back";
    return;
  }
  if (isWanted(offered) || isWanted(inNamedFile)) return;
  // The emergency log replaces itself whole, so no power loss leaves a log
  // no start can read.
  EXPECT_TRUE(emergencyLogReadable()) << "the emergency log cannot be read";
  ADD_FAILURE() << "offered " << ::testing::PrintToString(offered) << ", last shown "
                << ::testing::PrintToString(last);
}

// A run that types three values and then fails in a way no trap but the
// CrashTrap takes: the crash screen, the emergency save, its log entry and
// the restart.
template <bool earlierCrash>
struct CrashRun {
  CrashRun() {
    disk.makeDirectory(kDrive);
    disk.onCut = [this] { onItsWay = valuesOf(program.run->ws.listRecord()); };
    if (earlierCrash) {
      // An earlier crash's file, its log entry, and the flag its reload cleared.
      ListRecord earlier{};
      std::strcpy(earlier.fileHeaderText.data(), kFileHeader);
      earlier.dataCount = 1;
      earlier.DataList[1] = 5;
      replaceDataFile(onDrive(emergencyFileName(1)), earlier);
      appendLogEntry(emergencyLogPath(kDrive),
                     {"12-24-2026", "10:00:00", emergencyFileName(1), ""});
      writeCrashFlag(crashFlagPath(kDrive), 0.0F);
      disk.flushEverything();
    }
  }
  void act() {
    program.startUp();
    program.run->device.key('1');
    for (const float value : kTyped) program.run->device.line(std::to_string(int(value)));
    program.run->device.line("edit").key(' ');
    program.runUntilTheEnd();
  }
  void check(int error) {
    const bool saved = program.shown(" Save successfully .");
    EXPECT_NE(saved, program.shown("  Saving was failed.")) << "the save is told, either way";
    if (error == 0 || error == EINTR) {
      EXPECT_TRUE(saved) << "an interrupted call is made again";
      EXPECT_EQ(program.lastShown(), kTyped);
    }
    expectTheListBack(disk, program, std::nullopt, false);
  }
  void checkAfterPowerLoss() { expectTheListBack(disk, program, onItsWay, true); }

  SimulatedDisk disk;
  ProgramOnDisk program{disk};
  std::optional<Values> onItsWay;
};

TEST(CrashOnAFailingDisk, TheEmergencySaveLosesNoList) {
  testing::failEachCallInTurn<CrashRun<false>>();
}
TEST(CrashThroughAPowerLoss, TheEmergencySaveLosesNoList) {
  testing::cutPowerAtEachChange<CrashRun<false>>();
}
TEST(CrashOnAFailingDisk, AfterAnEarlierCrashLosesNoList) {
  testing::failEachCallInTurn<CrashRun<true>>();
}
TEST(CrashThroughAPowerLoss, AfterAnEarlierCrashLosesNoList) {
  testing::cutPowerAtEachChange<CrashRun<true>>();
}

// A run that types three values, edits the list three times, types a key
// more (a frame that shows the same list again), and then is gone without a
// word: killed, or the power lost, with only the journal to keep its list.
struct JournalRun {
  JournalRun() {
    disk.makeDirectory(kDrive);
    disk.onCut = [this] { onItsWay = valuesOf(program.run->ws.listRecord()); };
    // The edit menu changes the first value and shortens the list, then
    // each later time doubles every value, so that a commit holds the
    // whole list again, in the other slot of the journal each time.
    program.run->screens.editMenu = [edits = 0](Console&, Workspace& ws) mutable {
      if (edits++ == 0) {
        ws.DataList[1] = 99;
        ws.dataCount = 2;
        return;
      }
      for (int i = 1; i <= ws.dataCount; ++i) ws.DataList[static_cast<std::size_t>(i)] *= 2;
    };
  }
  void act() {
    program.startUp();
    program.run->device.key('1');
    for (const float value : kTyped) program.run->device.line(std::to_string(int(value)));
    program.run->device.line("edit").line("44").line("edit").line("edit").type(" ");
    program.runUntilTheEnd();
  }
  // A fault on the way costs no list: the power lost right after the run
  // still leaves the last list shown.
  void check(int error) {
    if (error == 0 || error == EINTR) {
      EXPECT_EQ(program.lastShown(), (Values{396, 88, 176}));
    }
    disk.cutPowerNow(testing::PowerLoss::DropUnflushed, 0);
    disk.restart();
    expectTheListBack(disk, program, std::nullopt, true);
  }
  void checkAfterPowerLoss() { expectTheListBack(disk, program, onItsWay, true); }

  SimulatedDisk disk;
  ProgramOnDisk program{disk};
  std::optional<Values> onItsWay;
};

TEST(JournalOnAFailingDisk, EveryListShownOutlastsThePower) {
  testing::failEachCallInTurn<JournalRun>();
}
TEST(JournalThroughAPowerLoss, TheListBackIsTheLastOneShown) {
  testing::cutPowerAtEachChange<JournalRun>();
}

// A run that types three values, saves them as MARKS.tmf and is gone: the
// list is in the file the screen said was saved, or the next start offers
// it; the journal may give way to the saved file, never to nothing.
struct SaveThenGoneRun {
  SaveThenGoneRun() {
    disk.makeDirectory(kDrive);
    disk.onCut = [this] { onItsWay = valuesOf(program.run->ws.listRecord()); };
  }
  void act() {
    program.startUp();
    program.run->device.key('1');
    for (const float value : kTyped) program.run->device.line(std::to_string(int(value)));
    program.run->device.line("file").type("3").line("").line("marks").key(' ');
    program.runUntilTheEnd();
  }
  void check(int) {
    // A directory that could not be flushed after the rename weakens only
    // the rename's lasting, and the save is still told ready: then the list
    // lasts in the journal.
    const std::string failedOn = disk.failedCallPath();
    const bool directoryUnflushed =
        (disk.failedCall() == "open" || disk.failedCall() == "fsync") &&
        (failedOn == kDrive || failedOn.starts_with(std::string(kDrive) + " ("));
    disk.cutPowerNow(testing::PowerLoss::DropUnflushed, 0);
    disk.restart();
    expectTheListKept(std::nullopt, directoryUnflushed);
  }
  void checkAfterPowerLoss() { expectTheListKept(onItsWay, false); }
  void expectTheListKept(const std::optional<Values>& onTheWay, bool directoryUnflushed) {
    const bool saved = program.shown(" Save ready .");
    const std::optional<Values> inFile = listInFile(disk, "MARKS.tmf");
    if (saved && !directoryUnflushed) {
      EXPECT_EQ(inFile, kTyped) << "a save shown ready outlasts the power";
    }
    if (saved && inFile == kTyped) {
      const Values offered = listAtTheNextStart(disk, program);
      EXPECT_TRUE(offered.empty() || offered == kTyped) << ::testing::PrintToString(offered);
      return;
    }
    expectTheListBack(disk, program, onTheWay, true);
  }

  SimulatedDisk disk;
  ProgramOnDisk program{disk};
  std::optional<Values> onItsWay;
};

TEST(SaveThenGoneOnAFailingDisk, TheListIsSavedOrOffered) {
  testing::failEachCallInTurn<SaveThenGoneRun>();
}
TEST(SaveThenGoneThroughAPowerLoss, TheListIsSavedOrOffered) {
  testing::cutPowerAtEachChange<SaveThenGoneRun>();
}

// A journal left behind by a run that is gone, holding three values: the
// start that converts it into an emergency file and offers it, or (once an
// earlier start converted it) only the offer, its load and the crash flag
// cleared.
template <bool convertedBefore>
struct LeftJournalRun {
  LeftJournalRun() {
    disk.makeDirectory(kDrive);
    {
      ListJournal left = ListJournal::claim(kDrive);
      ListRecord list{};
      std::strcpy(list.fileHeaderText.data(), kFileHeader);
      list.dataCount = static_cast<std::int16_t>(kTyped.size());
      std::copy(kTyped.begin(), kTyped.end(), list.DataList.begin() + 1);
      left.commit(list);
      left.leave();
    }
    if (convertedBefore) convertLeftJournals(kSetup);
    disk.flushEverything();
  }
  void act() {
    program.startUp();
    program.run->device.key('1').type("y");
    program.runUntilTheEnd();
  }
  // The list comes back now, or at the next start. Where neither offers it
  // it is still on the disk: in the journal, kept for a later start (a log
  // the next start cannot read), or, when the offer itself failed and the
  // crash handling's own empty list took its place, in its emergency file.
  void check(int error) {
    EXPECT_TRUE(listBack() || (error != 0 && error != EINTR))
        << "an interrupted call is made again";
    expectTheListKept();
  }
  void checkAfterPowerLoss() { expectTheListKept(); }
  bool listBack() const {
    return valuesOf(program.run->ws.listRecord()) == kTyped && program.shown(" Loading ready .");
  }
  void expectTheListKept() {
    if (listBack()) {
      EXPECT_EQ(listInFile(disk, emergencyFileName(1)), kTyped) << "the emergency file stays whole";
      return;
    }
    if (listAtTheNextStart(disk, program) == kTyped) return;
    EXPECT_TRUE(listOnTheDisk(disk, program.crashShown())) << "the list is gone from the disk";
  }

  SimulatedDisk disk;
  ProgramOnDisk program{disk};
};

TEST(LeftJournalOnAFailingDisk, ItsListComesBack) {
  testing::failEachCallInTurn<LeftJournalRun<false>>();
}
TEST(LeftJournalThroughAPowerLoss, ItsListComesBack) {
  testing::cutPowerAtEachChange<LeftJournalRun<false>>();
}
TEST(RestoreOnAFailingDisk, TheEmergencyFileComesBack) {
  testing::failEachCallInTurn<LeftJournalRun<true>>();
}
TEST(RestoreThroughAPowerLoss, TheEmergencyFileComesBack) {
  testing::cutPowerAtEachChange<LeftJournalRun<true>>();
}

}  // namespace
}  // namespace tallimor
