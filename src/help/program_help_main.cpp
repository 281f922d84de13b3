// The general help program, started from the start menu and the File menu.
#include "help/help_pager.h"
#include "help/program_help_pages.h"

int main() {
  return tallimor::runHelpPager(tallimor::kProgramHelpTitle, tallimor::programHelpPages());
}
