// The reload offer at start-up: the crash flag's states, the user's answer,
// and the two traps.
#include "recovery/offer_restore.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "console/terminal_lines.h"
#include "recovery_run.h"
#include "support/os_calls_guard.h"
#include "support/own_diagnostic_log.h"

namespace tallimor {
namespace {

using testing::Bytes;
using testing::fileBytes;

// A run whose last crash saved the values to "TMir 1.TMF".
struct CrashedRun : RecoveryRun {
  explicit CrashedRun(const std::vector<float>& values = {12.5F, 7.0F}) {
    writeList("TMir 1.TMF", values);
    writeCrashFlag(path("error.tmi"), 1.0F);
    appendLogEntry(path("irgent.log"), {"12-23-2026", "14:05:09", "TMir 1.TMF", ""});
  }
  float flag() const { return readCrashFlag(path("error.tmi")); }
};

TEST(OfferRestore, AFlagOtherThanOneOffersNothing) {
  for (const Bytes& flag :
       {Bytes{}, Bytes{0, 0, 0, 0x3F} /* 0.5 */, Bytes{0, 0, 0, 0x40} /* 2 */}) {
    CrashedRun run;
    testing::writeBytes(run.path("error.tmi"), flag);
    run.device.key('1');
    run.start();
    EXPECT_EQ(run.row(2),
              " ------------------------------ Tallimor 1.5 ------------------------------");
    EXPECT_EQ(run.ws.dataCount, 0);
    EXPECT_EQ(fileBytes(run.path("error.tmi")), flag);
  }
  RecoveryRun fresh;
  fresh.device.key('1');
  fresh.start();
  EXPECT_EQ(fileBytes(fresh.path("error.tmi")), Bytes{}) << "created empty at the first start";
}

TEST(OfferRestore, ShowsTheLastEntryBelowTheStartMenuAndLoadsOnAnyKeyButN) {
  CrashedRun run;
  run.device.key('1').key('y');
  run.start();
  EXPECT_EQ(valuesOf(run.ws), (std::vector<float>{12.5F, 7.0F}));
  EXPECT_EQ(run.ws.fileName, "TMir 1.TMF");
  EXPECT_EQ(run.flag(), 0.0F);
  EXPECT_EQ(run.row(3),
            " Tallimor: the marks of a class, kept, summed up and printed  || TMir 1.TMF");
  EXPECT_EQ(run.row(6), " 2  :  7");

  // The offer as it stood, from the frame shown while the key was awaited.
  CrashedRun asked;
  asked.device.key('1');
  asked.start();
  EXPECT_EQ(asked.row(9), "  Note from Irgent Saving:");
  EXPECT_EQ(asked.row(10), "  Your last work was in:  12-23-2026 , 14:05:09");
  EXPECT_EQ(asked.row(11), "  IT was saved as : TMir 1.TMF");
  EXPECT_EQ(asked.row(12), " Load it again? Y/N");
}

TEST(OfferRestore, NLeavesTheFlagSetSoTheOfferComesAgain) {
  for (char no : {'n', 'N'}) {
    CrashedRun run;
    run.device.key('1').key(no);
    run.start();
    EXPECT_EQ(run.ws.dataCount, 0);
    EXPECT_EQ(run.ws.fileName, "No name");
    EXPECT_EQ(run.flag(), 1.0F);
  }
}

TEST(OfferRestore, AMissingEmergencyFileIsReportedAndTheFlagCleared) {
  CrashedRun run;
  std::filesystem::remove(run.path("TMir 1.TMF"));
  run.device.key('1').key('y');
  run.screens.editMenu = [](Console&, Workspace&) {};
  run.start();
  EXPECT_EQ(run.ws.dataCount, 0);
  EXPECT_EQ(run.ws.fileName, "No name");
  EXPECT_EQ(run.flag(), 0.0F);
  EXPECT_TRUE(std::filesystem::exists(run.path("TMir 1.TMF"))) << "created empty";

  CrashedRun seen;
  std::filesystem::remove(seen.path("TMir 1.TMF"));
  seen.device.key('1').key('y');
  // Stop at the first frame after the answer: the main screen clears it.
  seen.screens.offerRestore = [](Console& c, Workspace& w) {
    offerRestore(c, w);
    c.readKey();
  };
  seen.start();
  EXPECT_EQ(seen.row(13), " The irgent file: TMir 1.TMF was not found.");
  EXPECT_EQ(seen.row(14),
            " If the file was loaded successfully, please save it as quickly as possible.");
}

TEST(OfferRestore, AMissingLogIsReportedAndTheFlagStays) {
  CrashedRun run;
  std::filesystem::remove(run.path("irgent.log"));
  run.screens.offerRestore = [](Console& c, Workspace& w) {
    offerRestore(c, w);
    c.readKey();
  };
  run.device.key('1');
  run.start();
  EXPECT_EQ(run.row(8), "");
  EXPECT_EQ(run.row(9), " Sorry, the log file 'irgent.log' could not be found.");
  EXPECT_EQ(run.row(10), " The program could not load the saved file.");
  EXPECT_EQ(run.flag(), 1.0F);
  EXPECT_EQ(run.ws.dataCount, 0);
}

// The traps of the offer tell the diagnostic log what they met, where the
// screen says only that the log or the file could not be had.
TEST(OfferRestore, EachTrapTellsItsCauseInTheDiagnosticLog) {
  const struct {
    const char* what;
    std::function<void(const CrashedRun&)> damage;
    std::string line;  // in the log, after the path
  } cases[] = {
      {"a missing log",
       [](const CrashedRun& run) { std::filesystem::remove(run.path("irgent.log")); },
       " reload offer: reading the emergency log \"irgent.log\": it holds no entry (failure code "
       "63)"},
      {"a log whose count is no count",
       [](const CrashedRun& run) {
         RandomAccessFile log(run.path("irgent.log"), kEmergencyLogRecordLength,
                              RecordAccess::Write);
         log.writeSingle(1, -1.0F);
         log.close();
       },
       " reload offer: reading the emergency log \"irgent.log\": its entry count, -1, is no whole "
       "number from 0 up to 16777215 (failure code 63)"},
      {"a list count no list holds",
       [](const CrashedRun& run) {
         RandomAccessFile file(run.path("TMir 1.TMF"), kDataRecordLength, RecordAccess::Write);
         file.writeInteger(2, 20000);
         file.close();
       },
       " reload of the emergency file \"TMir 1.TMF\": its count of values is 20000, outside 0 to "
       "10000 (failure code 57)"},
      {"an emergency file the disk fails to read",
       [](const CrashedRun&) {
         osCalls().open = [](const char* path, int flags, mode_t mode) {
           if (std::strstr(path, "TMir") != nullptr) {
             errno = EIO;
             return -1;
           }
           return ::open(path, flags, mode);
         };
       },
       " reload of the emergency file \"TMir 1.TMF\": " + std::string(std::strerror(EIO)) +
           " (failure code 57)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::OsCallsGuard guard;
    const testing::OwnDiagnosticLog log;
    CrashedRun run;
    c.damage(run);
    run.device.key('1').key('y');
    run.start();
    std::string expected = c.line;
    const std::size_t quote = expected.find('"') + 1;
    expected.insert(quote, run.dir.path() + "/");
    EXPECT_NE(log.text().find(expected + "\n"), std::string::npos) << log.text();
  }
}

// The main screen clears the screen at once, so the closing lines of the
// offer are held for a second first; a key ends the wait and stays unread.
TEST(OfferRestore, ItsClosingLinesStayASecondUnlessAKeyEndsIt) {
  const struct {
    const char* what;
    bool logMissing;
    std::vector<int> keys;  // after the start menu's 1
    std::string line;       // the last line of the offer
    std::int64_t waitedMs;  // without a key typed ahead
  } cases[] = {
      {"a missing log", true, {}, " The program could not load the saved file.", 1000},
      // The loading's own two seconds, then the closing line's one.
      {"loaded",
       false,
       {'y'},
       " If the file was loaded successfully, please save it as quickly as possible.",
       3000},
  };
  for (const auto& c : cases) {
    for (bool keyTyped : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (keyTyped ? ", a key typed" : ""));
      CrashedRun run;
      if (c.logMissing) std::filesystem::remove(run.path("irgent.log"));
      run.device.key('1');
      for (int key : c.keys) run.device.key(key);
      if (keyTyped) run.device.key('z');
      std::int64_t waited = -1;
      std::string nextKey;
      run.screens.offerRestore = [&](Console& console, Workspace& ws) {
        const std::int64_t before = run.device.monotonicMs();
        offerRestore(console, ws);
        waited = run.device.monotonicMs() - before;
        // The frame of the last wait shows the closing line above the cursor.
        const TextScreen& last = run.device.lastFrame();
        EXPECT_EQ(rowText(last, last.row() - 1), c.line);
        if (keyTyped) nextKey = console.readKey();
      };
      run.start();
      EXPECT_EQ(waited, keyTyped ? 0 : c.waitedMs);
      if (keyTyped) {
        EXPECT_EQ(nextKey, "z");
      }
    }
  }
}

TEST(OfferRestore, AnUnreadableEmergencyFileEndsTheProgramWithTheFlagSet) {
  CrashedRun run;
  // A count the list cannot hold.
  RandomAccessFile file(run.path("TMir 1.TMF"), kDataRecordLength, RecordAccess::Write);
  file.writeInteger(2, 20000);
  file.close();
  run.device.key('1').key('y');
  std::optional<ProgramEnd> end = run.start();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->exitStatus, 1);
  // The lines are on the screen as the program ends, and said once more
  // after the terminal is given back.
  const TextScreen& screen = run.console.screen();
  EXPECT_EQ(rowText(screen, 13), "");
  EXPECT_EQ(rowText(screen, 14), " Sorry, the program could not load the the saved file.");
  EXPECT_EQ(rowText(screen, 15), " Your file was saved as TMir 1.TMF Please try it in manual.");
  EXPECT_NE(end->message.find(rowText(screen, 15).substr(1)), std::string::npos);
  EXPECT_EQ(end->message, "\n" + rowText(screen, 14) + "\n" + rowText(screen, 15));
  EXPECT_EQ(run.flag(), 1.0F);
  EXPECT_EQ(run.ws.dataCount, 0);
}

// A directory of its own in /tmp with a name short enough for a log
// record's prefix (18 characters), removed with everything in it.
struct ShortDirectory {
  ShortDirectory() {
    char pattern[] = "/tmp/tiXXXXXX";
    if (mkdtemp(pattern) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path = pattern;
  }
  ~ShortDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::string path;
};

// True when some frame shown had a row reading the text.
bool anyFrameShows(const ScriptDevice& device, const std::string& text) {
  for (const TextScreen& frame : device.frames) {
    for (int row = 1; row <= kScreenRows; ++row) {
      if (rowText(frame, row) == text) return true;
    }
  }
  return false;
}

// Logs and entries no crash handling writes. Each offer either loads the
// list from the start directory, or ends as the offer ends for a log that
// cannot be read, or as for a file that cannot be loaded: nothing is made
// outside the start directory, and no control byte is in the lines said
// after the end.
TEST(OfferRestore, HostileLogsKeepTheOfferInsideTheStartDirectory) {
  const ShortDirectory outside;
  enum class Outcome { Loaded, LogUnreadable, ProgramEnded };
  const auto logWith = [](const std::string& name, const std::string& prefix) {
    return [name, prefix](const std::string& log) {
      std::filesystem::remove(log);
      appendLogEntry(log, {"12-23-2026", "14:05:09", name, prefix});
    };
  };
  const auto countOver = [](float count) {
    return [count](const std::string& log) {
      RandomAccessFile file(log, kEmergencyLogRecordLength, RecordAccess::Write);
      file.writeSingle(1, count);
    };
  };
  const auto secondEntryBlank = [](const std::string& log) {
    appendLogEntry(log, {"", "", "", ""});
  };
  const struct {
    const char* what;
    std::function<void(const std::string&)> damage;  // done to the crash's log
    Outcome outcome;
  } cases[] = {
      {"a count of 16777214", countOver(16777214.0F), Outcome::LogUnreadable},
      {"a count of 7 over 2 entries",
       [&](const std::string& log) {
         appendLogEntry(log, {"12-24-2026", "09:00:00", "TMir 1.TMF", ""});
         countOver(7.0F)(log);
       },
       Outcome::LogUnreadable},
      {"a last entry without a name", secondEntryBlank, Outcome::LogUnreadable},
      // The same directories below the start directory hold the list.
      {"an absolute prefix, its directories in the start directory",
       [&](const std::string& log) {
         const std::filesystem::path start = std::filesystem::path(log).parent_path();
         const std::filesystem::path below = start / outside.path.substr(1);
         std::filesystem::create_directories(below);
         std::filesystem::copy_file(start / "TMir 1.TMF", below / "TMir 1.TMF");
         std::filesystem::remove(start / "TMir 1.TMF");
         logWith("TMir 1.TMF", outside.path + "/")(log);
       },
       Outcome::Loaded},
      {"a drive prefix", logWith("TMir 1.TMF", "C:\\"), Outcome::Loaded},
      {"a prefix that climbs", logWith("TMir 1.TMF", "..\\..\\"), Outcome::Loaded},
      {"a name that climbs", logWith("..\\TMir 1.TMF", ""), Outcome::Loaded},
      {"an absolute prefix elsewhere", logWith("TMir 1.TMF", outside.path + "/"),
       Outcome::ProgramEnded},
      {"a name with a title sequence", logWith("A\x1B]2;T-NM\x07", ""), Outcome::ProgramEnded},
      {"a name with C1 controls",
       logWith("A\x1B\x9B"
               "2J\xC2\x9D",
               ""),
       Outcome::ProgramEnded},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CrashedRun run;
    c.damage(run.path("irgent.log"));
    run.device.key('1').key('y');
    const std::optional<ProgramEnd> end = run.start();
    EXPECT_EQ(run.ws.dataCount, c.outcome == Outcome::Loaded ? 2 : 0);
    EXPECT_EQ(run.flag(), c.outcome == Outcome::Loaded ? 0.0F : 1.0F);
    EXPECT_EQ(anyFrameShows(run.device, " Sorry, the log file 'irgent.log' could not be found."),
              c.outcome == Outcome::LogUnreadable);
    ASSERT_EQ(end.has_value(), c.outcome == Outcome::ProgramEnded);
    EXPECT_TRUE(testing::namesIn(outside.path).empty()) << "a file was made outside";
    if (end) {
      EXPECT_EQ(end->exitStatus, 1);
      for (const char byte : end->message) {
        const auto code = static_cast<unsigned char>(byte);
        EXPECT_TRUE(code != 0x7F && (code >= 0x20 || byte == '\n')) << int{code};
      }
      EXPECT_EQ(end->message.find("\xC2\x9D"), std::string::npos);
    }
  }
}

// The lines said after the end show the name as the screen did.
TEST(OfferRestore, TheClosingLinesShowANameAsTheScreenDoes) {
  CrashedRun run;
  std::filesystem::remove(run.path("irgent.log"));
  appendLogEntry(run.path("irgent.log"), {"12-23-2026", "14:05:09", "A\x1B]2;T-NM\x07\x9A", ""});
  run.device.key('1').key('y');
  const std::optional<ProgramEnd> end = run.start();
  ASSERT_TRUE(end.has_value());
  const std::string savedAs = " Your file was saved as A ]2;T-NM \xC3\x9C Please try it in manual.";
  EXPECT_EQ(end->message, "\n Sorry, the program could not load the the saved file.\n" + savedAs);
  EXPECT_EQ(utf8AsShown(rowText(run.console.screen(), 15)), savedAs);
}

}  // namespace
}  // namespace tallimor
