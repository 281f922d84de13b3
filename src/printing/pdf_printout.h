// The `pdf:` printer: a print job's bytes are kept in a file beside the PDF
// while the job runs, and at its end the report program draws them as PDF
// pages and puts the PDF in place, so the program itself never loads the
// drawing libraries and a failed job leaves the old PDF as it was.
#pragma once

#include <string>

namespace tallimor {

// The report program that draws a printout, as installed with the program.
inline constexpr const char* kPrintoutProgram = "tallimor-report";

// Opens a new file for the job's bytes beside the PDF at target (beside the
// file a link at target leads to); its descriptor, or -1 when the target's
// directory takes no file or the target is no regular file (a directory, a
// FIFO, a device, a link that leads nowhere), which is left untouched, with
// errno telling why (0 for a target that is no regular file). keptPath
// receives the new file's path.
int beginPdfPrintout(const std::string& target, std::string& keptPath);

// Draws the kept bytes as the PDF at target and removes the kept file; 0, or
// 68 when the report program is missing, 57 when it could not write the PDF.
// Either failure is told in the diagnostic log, with what the report program
// said of it; a missing report program is also said as the run ends.
int finishPdfPrintout(const std::string& keptPath, const std::string& target);

// The same with the report program at program ("" for none installed).
int drawPdfPrintout(const std::string& program, const std::string& keptPath,
                    const std::string& target);

// Removes the kept bytes of a job given up.
void abandonPdfPrintout(const std::string& keptPath);

}  // namespace tallimor
