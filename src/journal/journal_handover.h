// How the supervisor comes to hold the lock of the program's journal.
//
// The journal is claimed by the program, at its first commit, long after
// the split into program and supervisor. The program then sends the open
// descriptor (and the journal's path) down a socket made before the split.
// The descriptor in the message keeps the open file, and so its lock,
// alive for as long as the supervisor's end of the socket is open, even
// after the program has died; the supervisor reads the message only once
// the program has ended, when it may have to save the list and end the
// journal itself. No other start can take the journal for a left one
// meanwhile.
#pragma once

#include <string>

#include "journal/list_journal.h"

namespace tallimor {

// Makes the socket, before the split; without it the supervisor holds no
// journal and the program's journal still works.
void openJournalHandover();

// After the split, in each process: keeps that process's end of the socket.
void keepProgramEndOfHandover();
void keepSupervisorEndOfHandover();

// In the program: sends the journal's descriptor and path to the
// supervisor; nothing without a supervisor.
void handJournalToSupervisor(int fd, const std::string& path);

// In the supervisor, once the program has ended: the journal the program
// handed over, or an inactive one when it handed none.
ListJournal takeJournalFromProgram();

}  // namespace tallimor
