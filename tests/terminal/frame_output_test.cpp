// A frame's output leaves in one write, whatever ncurses writes for it; the
// terminal is a sequenced-packet socket here, which keeps every write a
// message of its own.
#include "terminal/frame_output.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace tallimor {
namespace {

class FrameOutputTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends_), 0); }
  void TearDown() override {
    close(ends_[0]);
    close(ends_[1]);
  }

  // The messages that reached the terminal's other end, one per write.
  std::vector<std::string> writesSeen() {
    std::vector<std::string> messages;
    char buffer[300000];
    for (;;) {
      const ssize_t got = recv(ends_[1], buffer, sizeof buffer, MSG_DONTWAIT);
      if (got <= 0) return messages;
      messages.emplace_back(buffer, static_cast<std::size_t>(got));
    }
  }

  // Writes the text through the stream's descriptor, as ncurses does.
  static void writeAsNcurses(const FrameOutput& output, const std::string& text) {
    ASSERT_EQ(write(fileno(output.stream()), text.data(), text.size()),
              static_cast<ssize_t>(text.size()));
  }

  int ends_[2] = {-1, -1};
};

TEST_F(FrameOutputTest, AFrameOfManyWritesLeavesInOne) {
  FrameOutput output(ends_[0]);
  ASSERT_NE(output.stream(), nullptr);
  // A frame far larger than a pipe holds by default.
  const std::string row = "\x1b[5;1H" + std::string(80, 'x');
  std::string expected;
  output.sendFrame([&] {
    for (int i = 0; i < 1000; ++i) {
      writeAsNcurses(output, row);
      expected += row;
    }
  });
  EXPECT_EQ(writesSeen(), std::vector<std::string>{expected});
}

TEST_F(FrameOutputTest, OutsideAFrameWritesGoStraightToTheTerminal) {
  FrameOutput output(ends_[0]);
  ASSERT_NE(output.stream(), nullptr);
  writeAsNcurses(output, "\x1b[?1049l");
  output.sendFrame([] {});
  writeAsNcurses(output, "\x07");
  EXPECT_EQ(writesSeen(), (std::vector<std::string>{"\x1b[?1049l", "\x07"}));
}

}  // namespace
}  // namespace tallimor
