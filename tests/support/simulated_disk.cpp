// The simulated disk's calls, each behaving as the system's call of the same
// name on a local file system, and its power loss.
#include "support/simulated_disk.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>
#include <stdexcept>

namespace tallimor::testing {
namespace {

// The disk in force; one at a time.
SimulatedDisk* installed = nullptr;

// Descriptors of the disk start here, far above any the system hands out,
// and never repeat over the test program's life.
constexpr int kFirstDescriptor = 1 << 28;
int nextDescriptor = kFirstDescriptor;

constexpr dev_t kDevice = 7;
constexpr int kRoot = 1;
// Where Linux names the open descriptors, as the program links an unnamed
// file under a name.
constexpr std::string_view kOwnDescriptors = "/proc/self/fd/";

// The path's parts, "." and empty parts dropped and ".." going up.
std::vector<std::string> partsOf(const std::string& path) {
  // "/a//b/../c" is cut into "", "a", "", "b", ".." and "c"; the empty parts are dropped and ".."
  // takes "b" away again, which leaves "a" and "c".
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (at <= path.size()) {
    // Without a further slash the end of the path stands in for one; at then becomes size + 1 and
    // the loop ends.
    const std::size_t slash = std::min(path.find('/', at), path.size());
    const std::string part = path.substr(at, slash - at);
    if (part == "..") {
      // Going up from the root stays at the root.
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    at = slash + 1;
  }
  return parts;
}

// Sets errno and gives the failure result.
int failWith(int error) {
  errno = error;
  return -1;
}

// The access mode is a field of values, not separate bits, and O_RDONLY is 0, so it has to be
// masked out and compared.
bool writes(int flags) { return (flags & O_ACCMODE) != O_RDONLY; }
bool reads(int flags) { return (flags & O_ACCMODE) != O_WRONLY; }

}  // namespace

// One open directory stream: the names as they were at opendir, the index of the next one to give
// out, and the entry that each readdir fills anew and returns a pointer to.
struct SimulatedDisk::Listing {
  std::vector<std::string> names;
  std::size_t next = 0;
  dirent entry{};
};

// The table is copied before any entry is replaced. The copy serves calls on the system's own
// descriptors while the disk is in force, and is put back at the end. A second disk throws before
// it changes anything, so the first one stays in force.
SimulatedDisk::SimulatedDisk() : saved_(osCalls()) {
  if (installed != nullptr) throw std::logic_error("one simulated disk at a time");
  installed = this;
  // The root has to be the first node made, since path walks start at the fixed number kRoot.
  newNode(true);
  OsCalls& calls = osCalls();
  calls.open = simOpen;
  calls.read = simRead;
  calls.pread = simPread;
  calls.pwrite = simPwrite;
  calls.write = simWrite;
  calls.stat = simStat;
  calls.lstat = simLstat;
  calls.fstat = simFstat;
  calls.fchmod = simFchmod;
  calls.fsync = simFsync;
  calls.fdatasync = simFdatasync;
  calls.flock = simFlock;
  calls.fcntl = simFcntl;
  calls.access = simAccess;
  calls.mkdir = simMkdir;
  calls.reserveKeepingLength = simReserve;
  calls.allocate = simAllocate;
  calls.ftruncate = simFtruncate;
  calls.linkat = simLinkat;
  calls.rename = simRename;
  calls.unlink = simUnlink;
  calls.close = simClose;
  calls.realpath = simRealpath;
  calls.opendir = simOpendir;
  calls.readdir = simReaddir;
  calls.closedir = simClosedir;
}

// Streams the program left open are freed here, because the disk owns their listings.
SimulatedDisk::~SimulatedDisk() {
  for (auto& [directory, listing] : listings_) delete listing;
  osCalls() = saved_;
  installed = nullptr;
}

SimulatedDisk& SimulatedDisk::current() { return *installed; }

// Makes a node that no directory names yet; the caller enters it under a name or, for an unnamed
// file, leaves it reachable through its descriptor alone.
int SimulatedDisk::newNode(bool directory) {
  const int number = nextNode_++;
  nodes_[number].directory = directory;
  if (directory) nodes_[number].mode = 0755;
  return number;
}

// Walks down from the root by the names as written, not by the durable ones. Returns the node
// number, or -1 with errno set: for "/a/b", ENOENT when either name is missing and ENOTDIR when
// "a" is a file. The last node may be of any kind, so callers check that themselves.
int SimulatedDisk::nodeAt(const std::string& path) const {
  int node = kRoot;
  for (const std::string& part : partsOf(path)) {
    const Node& at = nodes_.at(node);
    if (!at.directory) return failWith(ENOTDIR);
    const auto found = at.entries.find(part);
    if (found == at.entries.end()) return failWith(ENOENT);
    node = found->second;
  }
  return node;
}

// Splits off the last name and finds the directory it stands in: "/a/b/c" gives the name "c" and
// the node of "/a/b". The last name need not exist, which is what lets callers create it.
int SimulatedDisk::parentOf(const std::string& path, std::string& name) const {
  std::vector<std::string> parts = partsOf(path);
  if (parts.empty()) return failWith(EEXIST);  // the root itself
  name = parts.back();
  parts.pop_back();
  std::string parent = "/";
  for (const std::string& part : parts) parent += part + "/";
  const int node = nodeAt(parent);
  if (node < 0) return -1;
  if (!nodes_.at(node).directory) return failWith(ENOTDIR);
  return node;
}

// For the program's calls that add or remove a name. putFile goes through parentOf instead, so a
// test can still place files in a directory whose names are fixed.
int SimulatedDisk::changingParentOf(const std::string& path, std::string& name) const {
  const int parent = parentOf(path, name);
  if (parent >= 0 && nodes_.at(parent).namesFixed) return failWith(EACCES);
  return parent;
}

std::string SimulatedDisk::pathOf(int fd) const {
  const auto found = handles_.find(fd);
  return found == handles_.end() ? std::string() : found->second.path;
}

// The disk keeps ownership of the handle; the pointer must not be used after the descriptor is
// closed or the disk restarted.
SimulatedDisk::Handle* SimulatedDisk::handle(int fd) {
  const auto found = handles_.find(fd);
  if (found == handles_.end()) {
    errno = EBADF;
    return nullptr;
  }
  return &found->second;
}

void SimulatedDisk::makeDirectory(const std::string& path) {
  int node = kRoot;
  for (const std::string& part : partsOf(path)) {
    Node& at = nodes_.at(node);
    auto found = at.entries.find(part);
    if (found == at.entries.end()) {
      const int made = newNode(true);
      nodes_.at(node).entries[part] = made;
      // The name is made durable at once, so directories set up by the test outlast a power loss.
      // Those made through simMkdir do not until their parent is flushed.
      nodes_.at(node).durableEntries[part] = made;
      node = made;
    } else {
      node = found->second;
    }
  }
}

// Places the file past the call log and counters, with contents and name already durable. An
// existing name is pointed at a new node, so descriptors open on the old file still see the old
// bytes.
void SimulatedDisk::putFile(const std::string& path, const DiskBytes& bytes) {
  std::string name;
  const int parent = parentOf(path, name);
  if (parent < 0) throw std::logic_error("no directory for " + path);
  const int node = newNode(false);
  nodes_.at(node).data = bytes;
  nodes_.at(node).durableData = bytes;
  nodes_.at(parent).entries[name] = node;
  nodes_.at(parent).durableEntries[name] = node;
}

void SimulatedDisk::putFifo(const std::string& path) {
  putFile(path, {});
  nodes_.at(nodeAt(path)).fifo = true;
}

void SimulatedDisk::fixNamesIn(const std::string& directory) {
  const int node = nodeAt(directory);
  if (node < 0 || !nodes_.at(node).directory) throw std::logic_error("no directory " + directory);
  nodes_.at(node).namesFixed = true;
}

void SimulatedDisk::flushEverything() {
  for (auto& [number, node] : nodes_) {
    node.durableData = node.data;
    node.durableEntries = node.entries;
  }
}

std::optional<DiskBytes> SimulatedDisk::bytesOf(const std::string& path) const {
  // nodeAt sets errno on a miss; restoring it lets a test look at the disk without disturbing the
  // error it is about to check.
  const int saved = errno;
  const int node = nodeAt(path);
  errno = saved;
  if (node < 0 || nodes_.at(node).directory) return std::nullopt;
  return nodes_.at(node).data;
}

std::vector<std::string> SimulatedDisk::namesIn(const std::string& directory) const {
  std::vector<std::string> names;
  const int node = nodeAt(directory);
  if (node < 0) return names;
  for (const auto& [name, number] : nodes_.at(node).entries) names.push_back(name);
  return names;
}

// Counts file descriptors and directory streams together, so 0 means that the program has closed
// both kinds.
int SimulatedDisk::openHandles() const {
  return static_cast<int>(handles_.size() + listings_.size());
}

// n is compared with the length of the call log, which counts from 1 and includes calls that only
// read. 0 matches no call and so switches the failure off.
void SimulatedDisk::failCall(std::size_t n, int error) {
  failAt_ = n;
  failError_ = error;
  failureMet_ = false;
}

// n counts changing calls alone, from 1; 0 means no cut. The cut strikes in place of change n, so
// with n = 3 two changes have gone through.
void SimulatedDisk::cutPowerAtChange(std::size_t n, PowerLoss loss, std::uint32_t seed) {
  cutAt_ = n;
  loss_ = loss;
  seed_ = seed;
}

void SimulatedDisk::cutPowerNow(PowerLoss loss, std::uint32_t seed) {
  loss_ = loss;
  seed_ = seed;
  cut();
}

// The power is off before onCut runs, so a disk call made from there already fails with EIO. What
// survives is not decided here but in settle, at the restart.
void SimulatedDisk::cut() {
  powered_ = false;
  if (onCut) onCut();
}

// The gate each simulated call passes before it does anything: it logs the call, then decides
// whether it may go on. False means errno is set and the call must fail. Lost power is checked
// first, then a cut due at this change, then an injected failure, so a call hit by both a cut and
// a failure sees the cut.
bool SimulatedDisk::enter(const char* call, bool changes, const std::string& detail, int* failure) {
  calls_.emplace_back(call);
  details_.push_back(detail);
  // Cleared on each call, so that only the write struck by the cut itself is torn, and not the
  // ones that fail after it.
  atCut_ = false;
  if (!powered_) {
    errno = EIO;
    return false;
  }
  if (changes) details_.back() += " (change " + std::to_string(changes_ + 1) + ")";
  // The count goes up only for changing calls made with the power on. A change that then meets an
  // injected failure has still been counted.
  if (changes && ++changes_ == cutAt_) {
    atCut_ = true;
    cut();
    errno = EIO;
    return false;
  }
  if (calls_.size() == failAt_) {
    failureMet_ = true;
    errno = failError_;
    // For calls that return their error number instead of leaving it in errno.
    if (failure != nullptr) *failure = failError_;
    return false;
  }
  return true;
}

// Decides node by node what the loss leaves. A node goes as a whole: either its written bytes and
// names become durable, or both fall back to the last flushed state. With MixBySeed each node
// takes one draw from a generator started with the seed, so a failing mix can be repeated.
void SimulatedDisk::settle() {
  std::mt19937 pick(seed_);
  for (auto& [number, node] : nodes_) {
    const bool keep = loss_ == PowerLoss::KeepWrittenTearLast ||
                      (loss_ == PowerLoss::MixBySeed && pick() % 2 == 0);
    if (keep) {
      node.durableData = node.data;
      node.durableEntries = node.entries;
    } else {
      node.data = node.durableData;
      node.entries = node.durableEntries;
    }
  }
}

// Brings the disk back as after a reboot: descriptors, locks and streams are gone, and a planned
// cut or failure is disarmed. The call and change counts are left as they are, so numbers for a
// later cut go on from there.
void SimulatedDisk::restart() {
  // A restart with the power still on counts as a loss that drops all that was not flushed.
  if (powered_) {
    loss_ = PowerLoss::DropUnflushed;
    powered_ = false;
  }
  settle();
  handles_.clear();
  for (auto& [directory, listing] : listings_) delete listing;
  listings_.clear();
  cutAt_ = 0;
  failAt_ = 0;
  powered_ = true;
}

void SimulatedDisk::describe(int node, struct stat* info) const {
  const Node& at = nodes_.at(node);
  *info = {};
  info->st_dev = kDevice;
  // The node number serves as inode number, so two names linked to one file compare as the same
  // file.
  info->st_ino = static_cast<ino_t>(node);
  info->st_nlink = 1;
  info->st_mode = (at.directory ? S_IFDIR : at.fifo ? S_IFIFO : S_IFREG) | at.mode;
  info->st_size = static_cast<off_t>(at.data.size());
  info->st_blksize = 4096;
}

int SimulatedDisk::simOpen(const char* path, int flags, mode_t mode) {
  SimulatedDisk& disk = current();
  // On Linux O_TMPFILE includes the O_DIRECTORY bit, so all its bits are compared; a plain
  // non-zero test would take an ordinary directory open for an unnamed file.
  const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
  // An open with O_CREAT or O_TRUNC counts as a change even if the file exists and stays as it
  // was, because this is decided before the path is looked up.
  const bool makes = unnamed || (flags & (O_CREAT | O_TRUNC)) != 0;
  if (!disk.enter("open", makes, path)) return -1;
  int node = -1;
  if (unnamed) {
    const int directory = disk.nodeAt(path);
    if (directory < 0) return -1;
    if (!disk.nodes_.at(directory).directory) return failWith(ENOTDIR);
    if (!disk.unnamedFiles) return failWith(EOPNOTSUPP);
    if (disk.nodes_.at(directory).namesFixed) return failWith(EACCES);
    // The node gets no directory entry; until simLinkat gives it a name it can be reached only
    // through the descriptor returned below.
    node = disk.newNode(false);
    disk.nodes_.at(node).mode = mode & 07777;
  } else {
    node = disk.nodeAt(path);
    // Only a missing name may lead on to creating the file; a path that runs through a file fails
    // here with ENOTDIR.
    if (node < 0 && errno != ENOENT) return -1;
    if (node >= 0 && (flags & O_CREAT) != 0 && (flags & O_EXCL) != 0) return failWith(EEXIST);
    if (node < 0) {
      // errno still holds the ENOENT from nodeAt.
      if ((flags & O_CREAT) == 0) return -1;
      std::string name;
      const int parent = disk.changingParentOf(path, name);
      if (parent < 0) return -1;
      node = disk.newNode(false);
      disk.nodes_.at(node).mode = mode & 07777;
      // Only the current names get the entry. A crash can lose the new file, even one with flushed
      // contents, until its directory is flushed.
      disk.nodes_.at(parent).entries[name] = node;
    }
    Node& at = disk.nodes_.at(node);
    if (at.directory && (writes(flags) || (flags & O_CREAT) != 0)) return failWith(EISDIR);
    if (!at.directory && (flags & O_DIRECTORY) != 0) return failWith(ENOTDIR);
    // Opening a FIFO fails at once instead of waiting for another end; ENXIO is what Linux gives a
    // non-blocking open for writing without a reader.
    if (at.fifo) return failWith(ENXIO);
    // The durable bytes stay, so a power loss before the next flush can bring the old contents
    // back.
    if ((flags & O_TRUNC) != 0 && writes(flags) && !at.directory) at.data.clear();
  }
  const int fd = nextDescriptor++;
  disk.handles_[fd] = Handle{node, flags, 0, false, path};
  return fd;
}

// Shared by read and pread. It leaves the position alone, and simRead moves it on afterwards. With
// 12 bytes in the file, a read of 10 from offset 8 gets 4.
ssize_t SimulatedDisk::readFrom(const Handle& open, void* buffer, std::size_t size,
                                off_t offset) const {
  if (!reads(open.flags)) return failWith(EBADF);
  const Node& node = nodes_.at(open.node);
  if (node.directory) return failWith(EISDIR);
  if (offset < 0) return failWith(EINVAL);
  // At or past the end nothing is read; this also keeps the subtraction below from wrapping round.
  if (static_cast<std::size_t>(offset) >= node.data.size()) return 0;
  const std::size_t got = std::min(size, node.data.size() - static_cast<std::size_t>(offset));
  std::memcpy(buffer, node.data.data() + offset, got);
  return static_cast<ssize_t>(got);
}

ssize_t SimulatedDisk::simRead(int fd, void* buffer, std::size_t size) {
  // Descriptors below the first simulated one belong to the system and go to the saved call,
  // neither logged nor counted. The other descriptor calls begin the same way.
  if (fd < kFirstDescriptor) return current().saved_.read(fd, buffer, size);
  SimulatedDisk& disk = current();
  if (!disk.enter("read", false, disk.pathOf(fd))) return -1;
  Handle* open = disk.handle(fd);
  if (open == nullptr) return -1;
  const ssize_t got = disk.readFrom(*open, buffer, size, open->position);
  if (got > 0) open->position += got;
  return got;
}

ssize_t SimulatedDisk::simPread(int fd, void* buffer, std::size_t size, off_t offset) {
  if (fd < kFirstDescriptor) return current().saved_.pread(fd, buffer, size, offset);
  SimulatedDisk& disk = current();
  if (!disk.enter("pread", false, disk.pathOf(fd))) return -1;
  const Handle* open = disk.handle(fd);
  if (open == nullptr) return -1;
  return disk.readFrom(*open, buffer, size, offset);
}

// Does the work of write and pwrite. It is called even when enter refused the call, because the
// write struck by the cut may still leave part of its bytes; entered tells the two cases apart.
ssize_t SimulatedDisk::writeTo(int fd, bool entered, const void* buffer, std::size_t size,
                               off_t offset) {
  if (!entered) {
    // The write at the cut reaches the disk torn, where the loss keeps writes.
    const auto open = handles_.find(fd);
    if (atCut_ && loss_ != PowerLoss::DropUnflushed && open != handles_.end() && size > 0) {
      std::mt19937 pick(seed_);
      // The remainder is below size, so a torn write is never complete: of 100 bytes, 0 to 99
      // arrive. If 37 of them arrive at offset 4096, a shorter file grows to 4133 bytes.
      const std::size_t kept = pick() % size;
      DiskBytes& data = nodes_.at(open->second.node).data;
      // The torn bytes go into the written data, not the durable data, so settle still decides
      // whether they survive.
      if (static_cast<std::size_t>(offset) + kept > data.size()) data.resize(offset + kept);
      if (kept > 0) std::memcpy(data.data() + offset, buffer, kept);
    }
    // errno is still the one enter set.
    return -1;
  }
  const Handle* open = handle(fd);
  if (open == nullptr) return -1;
  if (!writes(open->flags)) return failWith(EBADF);
  if (offset < 0) return failWith(EINVAL);
  DiskBytes& data = nodes_.at(open->node).data;
  const std::size_t end = static_cast<std::size_t>(offset) + size;
  // A write that starts past the end fills the gap with zeros, as a sparse file reads.
  if (end > data.size()) data.resize(end);
  if (size > 0) std::memcpy(data.data() + offset, buffer, size);
  return static_cast<ssize_t>(size);
}

ssize_t SimulatedDisk::simPwrite(int fd, const void* buffer, std::size_t size, off_t offset) {
  if (fd < kFirstDescriptor) return current().saved_.pwrite(fd, buffer, size, offset);
  SimulatedDisk& disk = current();
  // The refusal is passed on rather than returned here, so that writeTo can tear the write at the
  // cut.
  const bool entered = disk.enter("pwrite", true, disk.pathOf(fd));
  return disk.writeTo(fd, entered, buffer, size, offset);
}

ssize_t SimulatedDisk::simWrite(int fd, const void* buffer, std::size_t size) {
  if (fd < kFirstDescriptor) return current().saved_.write(fd, buffer, size);
  SimulatedDisk& disk = current();
  const bool entered = disk.enter("write", true, disk.pathOf(fd));
  const auto open = disk.handles_.find(fd);
  if (open == disk.handles_.end()) return failWith(EBADF);
  Handle& at = open->second;
  // Appending looks up the end at each write, so bytes added through another descriptor are not
  // overwritten.
  if ((at.flags & O_APPEND) != 0)
    at.position = static_cast<off_t>(disk.nodes_.at(at.node).data.size());
  const ssize_t put = disk.writeTo(fd, entered, buffer, size, at.position);
  if (put > 0) at.position += put;
  return put;
}

// Serves stat and lstat alike, since the disk holds no symbolic links; the name differs so that
// the log and an injected failure show which one was called.
int SimulatedDisk::statAs(const char* call, const char* path, struct stat* info) {
  SimulatedDisk& disk = current();
  if (!disk.enter(call, false, path)) return -1;
  const int node = disk.nodeAt(path);
  if (node < 0) return -1;
  disk.describe(node, info);
  return 0;
}

int SimulatedDisk::simStat(const char* path, struct stat* info) {
  return statAs("stat", path, info);
}

int SimulatedDisk::simLstat(const char* path, struct stat* info) {
  return statAs("lstat", path, info);
}

int SimulatedDisk::simFstat(int fd, struct stat* info) {
  if (fd < kFirstDescriptor) return current().saved_.fstat(fd, info);
  SimulatedDisk& disk = current();
  if (!disk.enter("fstat", false, disk.pathOf(fd))) return -1;
  const Handle* open = disk.handle(fd);
  if (open == nullptr) return -1;
  disk.describe(open->node, info);
  return 0;
}

int SimulatedDisk::simFchmod(int fd, mode_t mode) {
  if (fd < kFirstDescriptor) return current().saved_.fchmod(fd, mode);
  SimulatedDisk& disk = current();
  if (!disk.enter("fchmod", true, disk.pathOf(fd))) return -1;
  const Handle* open = disk.handle(fd);
  if (open == nullptr) return -1;
  disk.nodes_.at(open->node).mode = mode & 07777;
  return 0;
}

// Counted as a change, so the power can be cut at a flush; nothing of that flush is then made
// durable.
int SimulatedDisk::simFsync(int fd) {
  if (fd < kFirstDescriptor) return current().saved_.fsync(fd);
  SimulatedDisk& disk = current();
  if (!disk.enter("fsync", true, disk.pathOf(fd))) return -1;
  const Handle* open = disk.handle(fd);
  if (open == nullptr) return -1;
  Node& node = disk.nodes_.at(open->node);
  node.durableData = node.data;
  // Names become durable only through a flush of the directory that holds them; flushing a file
  // secures its bytes but not its name.
  if (node.directory) node.durableEntries = node.entries;
  return 0;
}

int SimulatedDisk::simFdatasync(int fd) {
  if (fd < kFirstDescriptor) return current().saved_.fdatasync(fd);
  SimulatedDisk& disk = current();
  if (!disk.enter("fdatasync", true, disk.pathOf(fd))) return -1;
  const Handle* open = disk.handle(fd);
  if (open == nullptr) return -1;
  Node& node = disk.nodes_.at(open->node);
  node.durableData = node.data;
  return 0;
}

// Locks belong to the open descriptor, not to the process, so two opens of one file conflict even
// within the same program. A lock held elsewhere fails at once with EWOULDBLOCK, since nothing
// here could wait for it.
int SimulatedDisk::simFlock(int fd, int operation) {
  if (fd < kFirstDescriptor) return current().saved_.flock(fd, operation);
  SimulatedDisk& disk = current();
  if (!disk.enter("flock", false, disk.pathOf(fd))) return -1;
  Handle* open = disk.handle(fd);
  if (open == nullptr) return -1;
  if ((operation & LOCK_UN) != 0) {
    open->locked = false;
    return 0;
  }
  for (const auto& [other, held] : disk.handles_) {
    // The descriptor's own lock is passed over, so locking it twice succeeds.
    if (other != fd && held.node == open->node && held.locked) return failWith(EWOULDBLOCK);
  }
  open->locked = true;
  return 0;
}

int SimulatedDisk::simFcntl(int fd, int command, int argument) {
  if (fd < kFirstDescriptor) return current().saved_.fcntl(fd, command, argument);
  SimulatedDisk& disk = current();
  if (!disk.enter("fcntl", false, disk.pathOf(fd))) return -1;
  Handle* open = disk.handle(fd);
  if (open == nullptr) return -1;
  switch (command) {
    case F_GETFL:
      return open->flags;
    case F_SETFL:
      // Only these two flags can be changed after the open; the access mode stays, whatever the
      // argument says.
      open->flags = (open->flags & ~(O_NONBLOCK | O_APPEND)) | (argument & (O_NONBLOCK | O_APPEND));
      return 0;
    // Descriptor flags are accepted but not kept, so reading them gives 0.
    case F_GETFD:
    case F_SETFD:
      return 0;
    default:
      return failWith(EINVAL);
  }
}

int SimulatedDisk::simAccess(const char* path, int) {
  SimulatedDisk& disk = current();
  if (!disk.enter("access", false, path)) return -1;
  // The place where Linux names open descriptors, for linking unnamed files.
  if (std::string(path) + "/" == kOwnDescriptors) return disk.unnamedFiles ? 0 : failWith(ENOENT);
  // Only existence is checked; the mode asked for plays no part.
  return disk.nodeAt(path) < 0 ? -1 : 0;
}

int SimulatedDisk::simMkdir(const char* path, mode_t mode) {
  SimulatedDisk& disk = current();
  if (!disk.enter("mkdir", true, path)) return -1;
  std::string name;
  const int parent = disk.changingParentOf(path, name);
  if (parent < 0) return -1;
  if (disk.nodes_.at(parent).entries.count(name) != 0) return failWith(EEXIST);
  const int made = disk.newNode(true);
  disk.nodes_.at(made).mode = mode & 07777;
  // As with a new file, the name is lost in a crash unless the parent directory is flushed.
  disk.nodes_.at(parent).entries[name] = made;
  return 0;
}

// Leaves length and contents alone, as a reservation beyond the end does. It still counts as a
// change, so a cut or a failure can be aimed at it.
int SimulatedDisk::simReserve(int fd, off_t offset, off_t length) {
  if (fd < kFirstDescriptor) return current().saved_.reserveKeepingLength(fd, offset, length);
  SimulatedDisk& disk = current();
  if (!disk.enter("reserveKeepingLength", true, disk.pathOf(fd))) return -1;
  const Handle* open = disk.handle(fd);
  if (open == nullptr) return -1;
  if (!writes(open->flags)) return failWith(EBADF);
  return 0;
}

int SimulatedDisk::simAllocate(int fd, off_t offset, off_t length) {
  if (fd < kFirstDescriptor) return current().saved_.allocate(fd, offset, length);
  SimulatedDisk& disk = current();
  int failure = 0;
  // Returns the error number itself, as posix_fallocate does, and not -1. The failure stays 0 when
  // the power is out, and EIO is returned then.
  if (!disk.enter("allocate", true, disk.pathOf(fd), &failure)) return failure != 0 ? failure : EIO;
  const Handle* open = disk.handle(fd);
  if (open == nullptr) return EBADF;
  if (!writes(open->flags)) return EBADF;
  DiskBytes& data = disk.nodes_.at(open->node).data;
  const auto end = static_cast<std::size_t>(offset + length);
  // Allocating only lengthens the file, with zeros; a range inside it leaves the length as it is.
  if (end > data.size()) data.resize(end);
  return 0;
}

int SimulatedDisk::simFtruncate(int fd, off_t length) {
  if (fd < kFirstDescriptor) return current().saved_.ftruncate(fd, length);
  SimulatedDisk& disk = current();
  if (!disk.enter("ftruncate", true, disk.pathOf(fd))) return -1;
  const Handle* open = disk.handle(fd);
  if (open == nullptr) return -1;
  if (!writes(open->flags) || length < 0) return failWith(EINVAL);
  // Works both ways: a shorter length cuts the end off, a longer one adds zeros.
  disk.nodes_.at(open->node).data.resize(static_cast<std::size_t>(length));
  return 0;
}

int SimulatedDisk::simLinkat(int fromDirectory, const char* from, int toDirectory, const char* to,
                             int) {
  SimulatedDisk& disk = current();
  if (!disk.enter("linkat", true, to)) return -1;
  if (fromDirectory != AT_FDCWD || toDirectory != AT_FDCWD) return failWith(EINVAL);
  int node = -1;
  const std::string source = from;
  // Tests for the prefix: "/proc/self/fd/268435460" names the open descriptor 268435460, whose
  // node is then linked. This is how an unnamed file gets its name.
  if (source.rfind(kOwnDescriptors, 0) == 0) {
    const Handle* open = disk.handle(std::atoi(source.c_str() + kOwnDescriptors.size()));
    if (open == nullptr) return failWith(ENOENT);
    node = open->node;
  } else {
    node = disk.nodeAt(source);
    if (node < 0) return -1;
  }
  if (disk.nodes_.at(node).directory) return failWith(EPERM);
  std::string name;
  const int parent = disk.changingParentOf(to, name);
  if (parent < 0) return -1;
  // A link never replaces an existing name, unlike a rename.
  if (disk.nodes_.at(parent).entries.count(name) != 0) return failWith(EEXIST);
  // Both names now lead to the same node; the bytes are shared, not copied.
  disk.nodes_.at(parent).entries[name] = node;
  return 0;
}

// Moves the name from one directory's entries to the other's; the node and its bytes stay as they
// are. The change is not durable until the directories are flushed, and they settle separately:
// with MixBySeed a move between two directories can survive in one of them and be lost in the
// other.
int SimulatedDisk::simRename(const char* from, const char* to) {
  SimulatedDisk& disk = current();
  if (!disk.enter("rename", true, std::string(from) + " -> " + to)) return -1;
  std::string fromName;
  std::string toName;
  const int fromParent = disk.changingParentOf(from, fromName);
  if (fromParent < 0) return -1;
  const auto moved = disk.nodes_.at(fromParent).entries.find(fromName);
  if (moved == disk.nodes_.at(fromParent).entries.end()) return failWith(ENOENT);
  const int toParent = disk.changingParentOf(to, toName);
  if (toParent < 0) return -1;
  // The number is copied out now because erasing the old name below makes the iterator invalid.
  const int node = moved->second;
  auto& toEntries = disk.nodes_.at(toParent).entries;
  if (const auto old = toEntries.find(toName); old != toEntries.end()) {
    if (disk.nodes_.at(old->second).directory) return failWith(EISDIR);
  }
  // The old name goes first, so renaming a file to its own path ends with the entry in place. An
  // existing target is replaced by overwriting its entry, and descriptors open on the replaced
  // file keep their node.
  disk.nodes_.at(fromParent).entries.erase(fromName);
  disk.nodes_.at(toParent).entries[toName] = node;
  return 0;
}

int SimulatedDisk::simUnlink(const char* path) {
  SimulatedDisk& disk = current();
  if (!disk.enter("unlink", true, path)) return -1;
  std::string name;
  const int parent = disk.changingParentOf(path, name);
  if (parent < 0) return -1;
  auto& entries = disk.nodes_.at(parent).entries;
  const auto found = entries.find(name);
  if (found == entries.end()) return failWith(ENOENT);
  if (disk.nodes_.at(found->second).directory) return failWith(EISDIR);
  // Only the name goes. The node stays for descriptors still open on it, and the directory's
  // durable names can bring the file back after a power loss.
  entries.erase(found);
  return 0;
}

int SimulatedDisk::simClose(int fd) {
  if (fd < kFirstDescriptor) return current().saved_.close(fd);
  SimulatedDisk& disk = current();
  // The descriptor is gone whatever the close says, as on Linux.
  const bool entered = disk.enter("close", false, disk.pathOf(fd));
  // Kept aside because the clean-up that follows may change errno.
  const int error = errno;
  if (disk.handles_.erase(fd) == 0) return failWith(EBADF);
  return entered ? 0 : failWith(error);
}

char* SimulatedDisk::simRealpath(const char* path) {
  SimulatedDisk& disk = current();
  if (!disk.enter("realpath", false, path)) return nullptr;
  if (disk.nodeAt(path) < 0) return nullptr;
  std::string resolved;
  // Built from the parts alone, as there are no links to follow: "/a/./b/../c" becomes "/a/c", and
  // the root, which has no parts, is put back below.
  for (const std::string& part : partsOf(path)) resolved += "/" + part;
  if (resolved.empty()) resolved = "/";
  // Allocated with malloc, as by the system's realpath, so the caller has to free it.
  return strdup(resolved.c_str());
}

DIR* SimulatedDisk::simOpendir(const char* path) {
  SimulatedDisk& disk = current();
  if (!disk.enter("opendir", false, path)) return nullptr;
  const int node = disk.nodeAt(path);
  if (node < 0) return nullptr;
  if (!disk.nodes_.at(node).directory) {
    errno = ENOTDIR;
    return nullptr;
  }
  auto* listing = new Listing;
  // The names are copied now, so files made or removed while the stream is read do not disturb the
  // listing.
  listing->names = {".", ".."};
  for (const auto& [name, number] : disk.nodes_.at(node).entries) listing->names.push_back(name);
  // The listing's address serves as the stream handle. It is looked up in listings_ and must not
  // reach the system's own directory calls, which would take it for a real DIR.
  DIR* stream = reinterpret_cast<DIR*>(listing);
  disk.listings_[stream] = listing;
  return stream;
}

dirent* SimulatedDisk::simReaddir(DIR* directory) {
  SimulatedDisk& disk = current();
  if (!disk.enter("readdir", false, {})) return nullptr;
  const auto found = disk.listings_.find(directory);
  if (found == disk.listings_.end()) {
    errno = EBADF;
    return nullptr;
  }
  Listing& listing = *found->second;
  // The end returns null with errno untouched, while a failure sets it; a caller that clears errno
  // beforehand can tell the two apart.
  if (listing.next >= listing.names.size()) return nullptr;
  const std::string& name = listing.names[listing.next++];
  listing.entry = {};
  // The entry was just zeroed and one byte is held back, so the name is terminated even when it
  // has to be cut.
  name.copy(listing.entry.d_name, sizeof listing.entry.d_name - 1);
  // The kind is left open, as some file systems do, so the caller has to ask stat for it.
  listing.entry.d_type = DT_UNKNOWN;
  return &listing.entry;
}

int SimulatedDisk::simClosedir(DIR* directory) {
  SimulatedDisk& disk = current();
  // As in simClose, the stream is freed even when the call is made to fail, so it must not be
  // closed again.
  const bool entered = disk.enter("closedir", false, {});
  const int error = errno;
  const auto found = disk.listings_.find(directory);
  if (found == disk.listings_.end()) return failWith(EBADF);
  delete found->second;
  disk.listings_.erase(found);
  return entered ? 0 : failWith(error);
}

}  // namespace tallimor::testing
