// A frame leaves in one write, however many cursor moves ncurses makes for
// it, and the end at start-up that makes it so reaches no terminal. The
// terminal is a sequenced-packet socket here, which keeps every write a
// message of its own; ncurses draws on it as on an 80x24 xterm.
#include "terminal/frame_output.h"

#include <curses.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace tallimor {
namespace {

class FrameOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends_), 0);
    input_ = std::fopen("/dev/null", "r");
    ASSERT_NE(input_, nullptr);
    output_ = std::make_unique<FrameOutput>(ends_[0]);
    ASSERT_NE(output_->stream(), nullptr);
    // The size comes from the terminal type, not from the test's setting.
    use_env(FALSE);
    screen_ = newterm("xterm-256color", output_->stream(), input_);
    ASSERT_NE(screen_, nullptr);
  }
  void TearDown() override {
    if (screen_ != nullptr) {
      endwin();
      delscreen(screen_);
    }
    output_.reset();
    std::fclose(input_);
    close(ends_[0]);
    close(ends_[1]);
  }

  // The messages that reached the terminal's other end, one per write.
  std::vector<std::string> writesSeen() {
    std::vector<std::string> messages;
    char buffer[65536];
    for (;;) {
      const ssize_t got = recv(ends_[1], buffer, sizeof buffer, MSG_DONTWAIT);
      if (got <= 0) return messages;
      messages.emplace_back(buffer, static_cast<std::size_t>(got));
    }
  }

  // Draws a frame whose twelve changed rows each need a cursor move of
  // their own: the letter opens each row's text.
  static void drawFrame(char letter) {
    for (int row = 0; row < 24; row += 2) {
      mvaddstr(row, row, (std::string(1, letter) + " frame, row " + std::to_string(row)).c_str());
    }
    refresh();
  }

  int ends_[2] = {-1, -1};
  FILE* input_ = nullptr;
  std::unique_ptr<FrameOutput> output_;
  SCREEN* screen_ = nullptr;
};

TEST_F(FrameOutputTest, EveryFrameLeavesInOneWrite) {
  output_->gatherWholeFrames();
  EXPECT_EQ(writesSeen(), std::vector<std::string>{}) << "the end at start-up reaches nothing";
  for (char letter : {'x', 'y', 'z'}) {
    drawFrame(letter);
    const std::vector<std::string> writes = writesSeen();
    ASSERT_EQ(writes.size(), 1U) << "frame of " << letter;
    EXPECT_EQ(std::count(writes[0].begin(), writes[0].end(), letter), 12);
    // The first frame brings the terminal into the program's own screen.
    if (letter == 'x') {
      EXPECT_NE(writes[0].find("\x1b[?1049h"), std::string::npos);
    }
  }
}

TEST_F(FrameOutputTest, OutsideAFrameOutputGoesStraightToTheTerminal) {
  output_->gatherWholeFrames();
  drawFrame('x');
  writesSeen();
  beep();
  EXPECT_EQ(writesSeen(), std::vector<std::string>{"\x07"});
}

}  // namespace
}  // namespace tallimor
