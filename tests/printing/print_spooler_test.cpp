// The real printer: TALLIMOR_PRINTER's destinations, the printout appended
// to a file, and jobs handed to a stand-in for lp (a small script that keeps
// its arguments and its input), with the codes for an lp that is missing,
// refuses the job or hangs.
#include "printing/print_spooler.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "console/failure.h"
#include "console/run_notices.h"
#include "printing/pdf_printout.h"
#include "support/own_diagnostic_log.h"
#include "support/scoped_variable.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"

namespace tallimor {
namespace {

std::string fileText(const std::string& path) {
  const testing::Bytes bytes = testing::fileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// Writes an executable shell script standing in for lp.
std::string fakeLp(const testing::TempDir& dir, const std::string& body) {
  const std::string path = dir.file("lp");
  std::ofstream(path) << "#!/bin/sh\n" << body;
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path;
}

TEST(PrinterDestination, ReadsTheSetting) {
  using Kind = PrinterDestination::Kind;
  struct Case {
    const char* setting;
    Kind kind;
    std::string name;
  };
  const std::string here = std::filesystem::current_path().string();
  for (const Case& c :
       {Case{nullptr, Kind::Spooler, ""}, Case{"", Kind::Spooler, ""},
        Case{"lp:", Kind::Spooler, ""}, Case{"lp:office", Kind::Spooler, "office"},
        Case{"file:/tmp/out.prn", Kind::File, "/tmp/out.prn"},
        Case{"file:out.prn", Kind::File, here + "/out.prn"}, Case{"file:", Kind::Nowhere, "file:"},
        Case{"pdf:/tmp/out.pdf", Kind::Pdf, "/tmp/out.pdf"},
        Case{"pdf:out.pdf", Kind::Pdf, here + "/out.pdf"}, Case{"pdf:", Kind::Nowhere, "pdf:"},
        Case{"LPT1", Kind::Nowhere, "LPT1"}}) {
    const std::string what = c.setting == nullptr ? "(none)" : c.setting;
    const PrinterDestination destination = printerDestination(c.setting);
    EXPECT_EQ(destination.kind, c.kind) << what;
    EXPECT_EQ(destination.name, c.name) << what;
  }
}

TEST(PrintSpooler, AFileGetsEveryJobAppended) {
  testing::TempDir dir;
  const std::string path = dir.file("printout.prn");
  std::ofstream(path) << "before\r\n";
  PrintSpooler printer({PrinterDestination::Kind::File, path});
  EXPECT_EQ(printer.send("\r\n"), 0);
  EXPECT_EQ(printer.send(" 12.5 \r\n"), 0);
  EXPECT_EQ(printer.endJob(), 0);
  EXPECT_EQ(printer.endJob(), 0) << "no job open";
  EXPECT_EQ(printer.send("second\r\n"), 0);
  EXPECT_EQ(printer.endJob(), 0);
  EXPECT_EQ(fileText(path), "before\r\n\r\n 12.5 \r\nsecond\r\n");
}

// The console's letters beyond ASCII are code page bytes (0x9A is "Ü");
// the file and lp get them in UTF-8, so a text filter prints the letter
// shown on the screen, and every ASCII byte as it was.
TEST(PrintSpooler, AFileAndLpGetTheCodePagesLettersInUtf8) {
  testing::TempDir dir;
  const std::string line = "  File : KLASSE \x9A\x81 \xE1 \xF8\r\n";
  const std::string utf8 = "  File : KLASSE \u00DC\u00FC \u00DF \u00B0\r\n";
  const std::string ascii = " 12.5 \t-3 ~\r\n";
  const std::string path = dir.file("printout.prn");
  {
    PrintSpooler printer({PrinterDestination::Kind::File, path});
    EXPECT_EQ(printer.send(line), 0);
    EXPECT_EQ(printer.send(ascii), 0);
  }
  EXPECT_EQ(fileText(path), utf8 + ascii);
  const std::string lp = fakeLp(dir, "cat > " + dir.path() + "/job.bytes\n");
  {
    PrintSpooler printer({PrinterDestination::Kind::Spooler, ""}, lp);
    EXPECT_EQ(printer.send(line), 0);
    EXPECT_EQ(printer.send(ascii), 0);
    EXPECT_EQ(printer.endJob(), 0);
  }
  EXPECT_EQ(fileText(dir.file("job.bytes")), utf8 + ascii);
}

TEST(PrintSpooler, NoPrinterToReachIsUnavailable) {
  testing::TempDir dir;
  PrintSpooler missingDirectory({PrinterDestination::Kind::File, dir.file("none/out.prn")});
  EXPECT_EQ(missingDirectory.send("x"), kDeviceUnavailable);
  // A link that leads nowhere: no file is made where it leads.
  std::filesystem::create_symlink(dir.file("gone.prn"), dir.file("lost.prn"));
  PrintSpooler throughALink({PrinterDestination::Kind::File, dir.file("lost.prn")});
  EXPECT_EQ(throughALink.send("x"), kDeviceUnavailable);
  EXPECT_FALSE(std::filesystem::exists(dir.file("gone.prn")));
  PrintSpooler nowhere({PrinterDestination::Kind::Nowhere, "LPT1"});
  EXPECT_EQ(nowhere.send("x"), kDeviceUnavailable);
  // An lp that is not on PATH.
  PrintSpooler noLp({}, "tallimor-no-such-lp");
  EXPECT_EQ(noLp.send("x"), kDeviceUnavailable);
  EXPECT_EQ(noLp.endJob(), 0);
}

// An lp that is not there is told in the diagnostic log, with the setting
// that prints without it; an lp that is there and refuses tells nothing.
TEST(PrintSpooler, AMissingLpIsToldInTheDiagnosticLog) {
  testing::TempDir dir;
  testing::ScopedVariable stateHome("XDG_STATE_HOME", dir.path().c_str());
  const std::string log = dir.file("tallimor/log");

  PrintSpooler refusing({}, fakeLp(dir, "exit 1\n"));
  refusing.send("x");
  refusing.endJob();
  EXPECT_FALSE(std::filesystem::exists(log));

  PrintSpooler noLp({}, "tallimor-no-such-lp");
  // The reason is the failed start's own, not one left over from before.
  errno = EPERM;
  EXPECT_EQ(noLp.send("x"), kDeviceUnavailable);
  const std::string told = fileText(log);
  EXPECT_TRUE(told.ends_with(
      " print: lp is not installed (install cups-client, or set TALLIMOR_PRINTER=pdf:FILE to "
      "print into a PDF file); starting \"tallimor-no-such-lp\": No such file or directory "
      "(failure code 68)\n"))
      << told;
  EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
}

// A file or PDF a job cannot go to is told in the diagnostic log with the
// path and the reason.
TEST(PrintSpooler, ADestinationThatCannotBeOpenedIsToldInTheDiagnosticLog) {
  testing::TempDir dir;
  testing::ScopedVariable stateHome("XDG_STATE_HOME", dir.path().c_str());
  const std::string log = dir.file("tallimor/log");
  const std::string fifo = dir.file("printer.pdf");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
  const std::string missing = dir.file("none/out.prn");
  EXPECT_EQ(PrintSpooler({PrinterDestination::Kind::File, missing}).send("x"), kDeviceUnavailable);
  EXPECT_EQ(PrintSpooler({PrinterDestination::Kind::Pdf, fifo}).send("x"), kDeviceUnavailable);
  const std::string told = fileText(log);
  EXPECT_NE(
      told.find(" print \"" + missing + "\": " + std::strerror(ENOENT) + " (failure code 68)\n"),
      std::string::npos)
      << told;
  EXPECT_NE(told.find(" print \"" + fifo + "\": it is no regular file to draw the PDF into"),
            std::string::npos)
      << told;
  EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 2) << told;
}

// Every failure of a file or a PDF is told in the diagnostic log with its
// real cause; one the user can only mend in the setting is also said as the
// run ends.
TEST(PrintSpooler, EveryFailureIsToldWithItsCause) {
  using Kind = PrinterDestination::Kind;
  testing::TempDir dir;
  testing::SmallDisk disk(dir.file("disk"), "64k");
  TALLIMOR_REQUIRE_MOUNTED(disk);
  std::filesystem::create_symlink(dir.file("gone.prn"), dir.file("lost.prn"));
  const std::string full = std::strerror(ENOSPC);
  const struct {
    const char* what;
    PrinterDestination destination;
    int code;
    std::string told;         // the log's line, after its time
    std::string notice = {};  // said as the run ends
  } cases[] = {
      {"a file on a full disk",
       {Kind::File, disk.file("out.prn")},
       kDeviceIoError,
       "print \"" + disk.file("out.prn") + "\": " + full + " (failure code 57)"},
      {"a PDF on a full disk",
       {Kind::Pdf, disk.file("out.pdf")},
       kDeviceIoError,
       "print \"" + disk.file("out.pdf") + "\": " + full + " (failure code 57)"},
      {"a link that leads nowhere",
       {Kind::File, dir.file("lost.prn")},
       kDeviceUnavailable,
       "print \"" + dir.file("lost.prn") +
           "\": it is a symbolic link that leads nowhere, and no file is made at its end "
           "(failure code 68)"},
      {"a setting that names no printer",
       {Kind::Nowhere, "LPT1"},
       kDeviceUnavailable,
       "print \"LPT1\": TALLIMOR_PRINTER names no printer; it takes lp:NAME, file:PATH or "
       "pdf:PATH (failure code 68)",
       "Tallimor could not print: TALLIMOR_PRINTER=\"LPT1\" names no printer; use lp:NAME, "
       "file:PATH or pdf:PATH (error 68)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const testing::OwnDiagnosticLog log;
    takeEndOfRunNotices();
    PrintSpooler printer(c.destination);
    EXPECT_EQ(printer.send(std::string(200000, 'x')), c.code);
    const std::string told = log.text();
    EXPECT_TRUE(told.ends_with(" " + c.told + "\n")) << told;
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    EXPECT_EQ(takeEndOfRunNotices(),
              c.notice.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.notice});
  }
  EXPECT_FALSE(std::filesystem::exists(dir.file("gone.prn")));
  EXPECT_EQ(testing::namesIn(disk.path()), std::vector<std::string>{"out.prn"});
}

// The report program that draws a PDF: missing, it is told and said at the
// end; failing, what it said of its failure is told.
TEST(PdfPrintout, AReportProgramMissingOrFailingIsTold) {
  testing::TempDir dir;
  const std::string pdf = dir.file("out.pdf");
  const std::string failing = dir.file("failing-report");
  std::ofstream(failing)
      << "#!/bin/sh\necho 'a first line' >&2\n"
         "echo 'tallimor-report: out.pdf: No space left on device' >&2\nexit 1\n";
  std::filesystem::permissions(failing, std::filesystem::perms::owner_all);
  const struct {
    const char* what;
    std::string program;
    int code;
    std::string told;
    std::string notice = {};
  } cases[] = {
      {"not installed", "", kDeviceUnavailable,
       "print into a PDF \"tallimor-report\": " + std::string(std::strerror(ENOENT)) +
           " (failure code 68)",
       "Tallimor could not print into the PDF \"" + pdf +
           "\": its report program tallimor-report is not installed beside it (error 68)."},
      {"failing", failing, kDeviceIoError,
       "print into a PDF \"" + pdf +
           "\": the report program said: tallimor-report: out.pdf: No space left on device "
           "(failure code 57)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const testing::OwnDiagnosticLog log;
    takeEndOfRunNotices();
    const std::string kept = dir.file("kept");
    std::ofstream(kept) << "a line\r\n";
    EXPECT_EQ(drawPdfPrintout(c.program, kept, pdf), c.code);
    EXPECT_FALSE(std::filesystem::exists(kept));
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_TRUE(log.text().ends_with(" " + c.told + "\n")) << log.text();
    EXPECT_EQ(takeEndOfRunNotices(),
              c.notice.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.notice});
  }
}

TEST(PrintSpooler, AFifoIsAPrinterThatNeverMakesTheProgramWait) {
  testing::TempDir dir;
  const std::string fifo = dir.file("printer");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
  const PrinterDestination destination{PrinterDestination::Kind::File, fifo};
  {
    PrintSpooler printer(destination, "lp", 200);
    EXPECT_EQ(printer.send("x"), kDeviceUnavailable) << "nobody reads";
  }
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  {
    PrintSpooler printer(destination, "lp", 200);
    EXPECT_EQ(printer.send("job\r\n"), 0);
    EXPECT_EQ(printer.endJob(), 0);
    char got[8] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 5);
    EXPECT_EQ(std::string(got, 5), "job\r\n");
    // A reader that takes nothing more: the write stalls and times out.
    EXPECT_EQ(printer.send(std::string(1 << 20, 'x')), kDeviceTimeout);
    EXPECT_EQ(printer.endJob(), 0) << "the job is gone";
  }
  ::close(reader);
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST(PrintSpooler, OneJobIsOneRunOfLpWithTheDestination) {
  testing::TempDir dir;
  const std::string lp = fakeLp(dir, "n=$(ls " + dir.path() +
                                         " | grep -c 'args$')\n"
                                         "echo \"$@\" > " +
                                         dir.path() +
                                         "/job$n.args\n"
                                         "cat > " +
                                         dir.path() +
                                         "/job$n.bytes\n"
                                         "echo 'request id is office-1' ; echo 'a warning' >&2\n");
  // lp's own output must not reach the terminal: catch anything written to
  // this process's standard output and error while the jobs run.
  const std::string caught = dir.file("terminal.out");
  std::fflush(nullptr);
  const int savedOut = dup(1);
  const int savedErr = dup(2);
  {
    std::FILE* file = std::fopen(caught.c_str(), "w");
    dup2(fileno(file), 1);
    dup2(fileno(file), 2);
    std::fclose(file);
  }
  std::vector<int> codes;
  {
    PrintSpooler printer({PrinterDestination::Kind::Spooler, "office"}, lp);
    codes.push_back(printer.send("first\r\n"));
    codes.push_back(printer.send(std::string(200000, 'x')));
    codes.push_back(printer.endJob());
    codes.push_back(printer.send("second\r\n"));
    codes.push_back(printer.endJob());
    PrintSpooler byDefault({}, lp);
    codes.push_back(byDefault.send("third\r\n"));
    // The last job is ended when the printer goes away.
  }
  dup2(savedOut, 1);
  dup2(savedErr, 2);
  close(savedOut);
  close(savedErr);

  EXPECT_EQ(codes, std::vector<int>(6, 0));
  EXPECT_EQ(fileText(caught), "");
  EXPECT_EQ(fileText(dir.file("job0.args")), "-d office\n");
  EXPECT_EQ(fileText(dir.file("job0.bytes")), "first\r\n" + std::string(200000, 'x'));
  EXPECT_EQ(fileText(dir.file("job1.args")), "-d office\n");
  EXPECT_EQ(fileText(dir.file("job1.bytes")), "second\r\n");
  // The default destination: lp without arguments.
  EXPECT_EQ(fileText(dir.file("job2.args")), "\n");
  EXPECT_EQ(fileText(dir.file("job2.bytes")), "third\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("job3.args")));
}

TEST(PrintSpooler, AnLpThatRefusesTheJobIsUnavailable) {
  testing::TempDir dir;
  const std::string lp = fakeLp(dir, "cat > /dev/null\nexit 1\n");
  PrintSpooler printer({PrinterDestination::Kind::Spooler, "nosuch"}, lp);
  EXPECT_EQ(printer.send("x\r\n"), 0);
  EXPECT_EQ(printer.endJob(), kDeviceUnavailable);
}

TEST(PrintSpooler, AnLpThatEndsBeforeReadingTellsWhyByItsStatus) {
  testing::TempDir dir;
  const std::string lp = fakeLp(dir, "exit 1\n");
  PrintSpooler printer({}, lp);
  // The pipe takes the first bytes before lp is gone; later ones fail.
  int code = 0;
  for (int i = 0; i < 100 && code == 0; ++i) code = printer.send(std::string(100000, 'x'));
  if (code == 0) code = printer.endJob();
  EXPECT_EQ(code, kDeviceUnavailable);
}

TEST(PrintSpooler, AnLpThatHangsTimesOut) {
  testing::TempDir dir;
  {
    // It never reads: the pipe fills up.
    const std::string lp = fakeLp(dir, "exec sleep 30\n");
    PrintSpooler printer({}, lp, 200);
    EXPECT_EQ(printer.send(std::string(1 << 20, 'x')), kDeviceTimeout);
    EXPECT_EQ(printer.endJob(), 0) << "the job is gone";
  }
  {
    // It reads the job but never ends.
    const std::string lp = fakeLp(dir, "cat > /dev/null\nexec sleep 30\n");
    PrintSpooler printer({}, lp, 200);
    EXPECT_EQ(printer.send("x\r\n"), 0);
    EXPECT_EQ(printer.endJob(), kDeviceTimeout);
  }
}

// A stop request that comes while lp holds the job up (it reads nothing, or
// it never ends) ends the wait long before lp's time runs out, and lp with
// it: nothing is left running.
TEST(PrintSpooler, AStopRequestEndsTheJobAndLpAtOnce) {
  struct Case {
    const char* what;
    std::string lpBody;
    bool endJob;  // the wait at the end of the job, not a write
  };
  for (const Case& c : {Case{"lp reads nothing", "exec sleep 60\n", false},
                        Case{"lp never ends", "cat > /dev/null\nexec sleep 60\n", true}}) {
    SCOPED_TRACE(c.what);
    testing::TempDir dir;
    const std::string lp = fakeLp(dir, "echo $$ > " + dir.file("lp.pid") + "\n" + c.lpBody);
    PrintSpooler printer({}, lp, 60000);
    std::atomic<bool> stop{false};
    printer.stopWhen([&stop] { return stop.load(); });

    const auto began = std::chrono::steady_clock::now();
    std::thread request([&stop] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      stop.store(true);
    });
    int code = 0;
    if (c.endJob) {
      EXPECT_EQ(printer.send("x\r\n"), 0);
      code = printer.endJob();
    } else {
      code = printer.send(std::string(1 << 20, 'x'));
    }
    request.join();
    EXPECT_EQ(code, kDeviceIoError);
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(10))
        << "far less than lp's 60 seconds";

    const pid_t lpPid = static_cast<pid_t>(std::stol(fileText(dir.file("lp.pid"))));
    EXPECT_EQ(kill(lpPid, 0), -1) << "lp is gone";
    EXPECT_EQ(errno, ESRCH);
  }
}

}  // namespace
}  // namespace tallimor
