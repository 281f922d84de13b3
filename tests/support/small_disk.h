// A small disk of its own for one test: a tmpfs of a given size mounted on a
// directory inside the test's temporary directory, taken away again at the
// end. Mounting needs the right to; without it the test is skipped.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace tallimor::testing {

class SmallDisk {
 public:
  // Mounts a tmpfs of size (a mount option such as "64k") on the directory
  // at path, which is created; mounted() tells whether it worked.
  SmallDisk(std::string path, const std::string& size) : path_(std::move(path)) {
    ::mkdir(path_.c_str(), 0755);
    const std::string options = "size=" + size + ",mode=0755";
    mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    if (!mounted_) reason_ = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  // Why it is not mounted, for the skip message.
  const std::string& reason() const { return reason_; }
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  // Fills the disk up with one file, so that no further block can be had.
  void fillUp() const {
    const int fd = ::open(file("filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    const std::vector<char> block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
  }

 private:
  std::string path_;
  bool mounted_ = false;
  std::string reason_;
};

// Skips the test unless the disk is mounted.
#define TALLIMOR_REQUIRE_MOUNTED(disk) \
  if (!(disk).mounted()) GTEST_SKIP() << (disk).reason()

}  // namespace tallimor::testing
