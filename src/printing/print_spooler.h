// The real printer: where the printout of a print job goes on this machine.
// By default the job goes to the system print spooler through CUPS's `lp`,
// started directly (never through a shell) at the job's first bytes and fed
// through a pipe, so one run of the print job is one spooler job. The
// setting TALLIMOR_PRINTER picks another destination:
//   lp:NAME     the spooler's destination NAME (`lp -d NAME`)
//   file:PATH   appended to the file PATH
//   pdf:PATH    drawn as PDF pages into PATH, replaced whole at the job's end
// Any other value reaches no printer: every output fails as unavailable.
// The console's text is in the old PC's code page; lp and a file get it in
// UTF-8 (ASCII as it is), a pdf: job as it is, drawn by that code page.
//
// lp's own output goes to /dev/null, so it never writes over the screen.
// Failures come back as the console's printer codes: 68 when lp cannot be
// started, refuses the job or the file cannot be opened, 24 when lp takes no
// bytes or does not finish in time, 57 when writing fails otherwise. An lp
// that is not installed is told in the diagnostic log, with the pdf:
// destination that prints without it; so are a file or PDF that cannot be
// opened or written, with the path and the reason. A setting that names no
// printer, and a PDF whose report program is not installed, are also said
// once the run ends.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tallimor {

// Where the printout goes.
struct PrinterDestination {
  enum class Kind { Spooler, File, Pdf, Nowhere };
  Kind kind = Kind::Spooler;
  // The spooler's destination (empty: its default) or the file's path.
  std::string name;
};

// The destination a TALLIMOR_PRINTER value names; no value or an empty one
// is the spooler's default destination.
PrinterDestination printerDestination(const char* setting);

// The destination the environment's TALLIMOR_PRINTER names.
PrinterDestination printerDestinationFromEnvironment();

class PrintSpooler {
 public:
  // lpProgram is looked up on PATH unless it holds a slash; timeoutMs bounds
  // each write to lp and the wait for lp at the end of a job.
  explicit PrintSpooler(PrinterDestination destination, std::string lpProgram = "lp",
                        int timeoutMs = 30000);
  // Ends a job still open, so its printout is not lost.
  ~PrintSpooler();
  PrintSpooler(const PrintSpooler&) = delete;
  PrintSpooler& operator=(const PrintSpooler&) = delete;

  // Sends bytes as part of the current job, beginning one when none is open.
  // 0 or a failure code; after a failure the job is gone.
  int send(std::string_view bytes);
  // Ends the current job and hands it over; 0 or a failure code.
  int endJob();
  // A stop request (a hang-up) must not wait for lp: while requested()
  // holds, a job's waits end at once, lp is stopped with whatever it
  // started, and the call gives kDeviceIoError.
  void stopWhen(std::function<bool()> requested) { stopRequested_ = std::move(requested); }

 private:
  // The arguments lp is started with, its name first.
  std::vector<std::string> lpArguments() const;
  int beginJob();
  int beginLp();
  int writeAll(std::string_view bytes);
  // Closes the pipe and waits for lp; 0 when it took the job.
  int finishLp();
  // Stops lp at once and reaps it.
  void killLp();
  // Whether a stop has been requested.
  bool stopping() const { return stopRequested_ && stopRequested_(); }

  PrinterDestination destination_;
  std::string lpProgram_;
  int timeoutMs_;
  int fd_ = -1;    // the file, or the pipe into lp; -1 when no job is open
  pid_t lp_ = -1;  // lp while a spooler job is open
  std::function<bool()> stopRequested_;
  std::string pdfBytes_;  // where a pdf: job's bytes are kept while it runs
  int writeError_ = 0;    // the errno of the write that failed the job, if one did
};

}  // namespace tallimor
