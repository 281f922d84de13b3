// The data-entry help program, started by the command word "help".
#include "help/entry_help_pages.h"
#include "help/help_pager.h"

int main() { return tallimor::runHelpPager(tallimor::kEntryHelpTitle, tallimor::entryHelpPages()); }
