// The file operations the journal and its conversion share: its names, an
// open that never blocks and takes nothing but a regular file, the lock,
// whole reads.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tallimor {

// The host path of journal k in the directory.
std::string journalPath(const std::string& directory, int k);

// Journal number k when the name is one of the journal's, else 0.
int journalNumber(const std::string& name);

// Opens the file for reading and writing without following a link and
// without blocking; extraFlags may add O_CREAT. Anything but a regular file
// is refused. -1 on failure, with errno set.
int openJournalFile(const std::string& path, int extraFlags);

// Unsupported: the file system takes no locks (some network file systems),
// so no program there can tell its journal from another's.
enum class JournalLock { Held, InUse, Moved, Unsupported };

// Takes the exclusive lock without waiting and checks that the path still
// names the locked file (it may have been removed or replaced meanwhile);
// info is the locked file's.
JournalLock lockJournal(int fd, const std::string& path, struct stat& info);

// Reads up to size bytes from the start of the file.
std::vector<unsigned char> readUpTo(int fd, std::size_t size);

// Whether the path names a regular file of exactly these bytes; it is read
// without following a link's target into a FIFO or a device.
bool fileHoldsExactly(const std::string& path, std::string_view bytes);

// Flushes the directory holding the path, so a file made or removed there
// stays so after a power loss; false when it could not.
bool syncDirectoryOf(const std::string& path);

}  // namespace tallimor
