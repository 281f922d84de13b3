// Placeholder content until the help texts land.
#include "help/help_pager.h"

int main() { return tallimor::runHelpPager("Tallimor 1.5 Help", {{"Help", {" ..."}}}); }
