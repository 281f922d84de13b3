// "Save it now?" answered yes before New, Open or the exit: when the Save
// screen that follows writes nothing (an empty name, a name too long, a
// refused overwrite), the list stays and nothing of what was to follow runs.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "file_screens/file_screen_fixture.h"

namespace tallimor {
namespace {

using testing::Bytes;
using testing::fileBytes;
using testing::FileScreenRun;
using testing::kMainTitle;

TEST(SaveFirst, AYesWhoseSaveWroteNothingKeepsTheListAndGoesNoFurther) {
  struct Follow {
    const char* what;
    int key;  // on the File menu
  };
  struct Answer {
    const char* what;
    const char* name;
    const char* overwrite;  // the answer to the overwrite question, if asked
  };
  for (const Follow follow : {Follow{"New", '1'}, Follow{"Open", '2'}, Follow{"exit", '7'}}) {
    for (const Answer answer : {Answer{"an empty name", "", nullptr},
                                Answer{"a name of 9 characters", "ABCDE.TMF", nullptr},
                                Answer{"a refused overwrite", "marks", "n"}}) {
      SCOPED_TRACE(std::string(follow.what) + ", " + answer.what);
      FileScreenRun s;
      const std::string old = s.drive.file("MARKS.tmf");
      FileScreenRun::writeList(old, *FileScreenRun::listOf({9, 8}));
      const Bytes oldBytes = fileBytes(old);
      s.setList({1, 2, 3});
      s.run.ws.fileName = "KEPT.TMF";
      s.run.device.line("file").key(follow.key).type("y").line("").line(answer.name);
      if (answer.overwrite != nullptr) s.run.device.line(answer.overwrite);
      // What Open would take next, were it to go on: a name that is there.
      s.run.device.line("").line("marks");

      std::optional<ProgramEnd> end;
      try {
        mainLoop(s.run.console, s.run.ws, s.run.screens);
      } catch (const ProgramEnd& ended) {
        end = ended;
      } catch (const InputExhausted&) {
      }

      EXPECT_FALSE(end.has_value()) << "the program did not end";
      EXPECT_FALSE(
          s.shown(" ------------------------------ Open File --------------------------------"));
      EXPECT_EQ(s.run.ws.dataCount, 3);
      EXPECT_EQ(s.run.ws.fileName, "KEPT.TMF");
      EXPECT_EQ(fileBytes(old), oldBytes);
      EXPECT_FALSE(s.shown(" Save ready ."));
      EXPECT_EQ(s.run.row(2), kMainTitle);
      EXPECT_EQ(s.run.row(5), " 1  :  1");
    }
  }
}

}  // namespace
}  // namespace tallimor
