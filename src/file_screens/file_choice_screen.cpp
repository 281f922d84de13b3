// The path and name prompts of the Open and Save screens.
#include "console/code_page.h"
#include "console/dos_path.h"
#include "file_screens/file_choice.h"
#include "workspace/input_classifier.h"

namespace tallimor {
namespace {

// A typed name may have at most 8 characters, any extension counted.
constexpr std::size_t kLongestName = 8;
// In capitals because it is compared with names that typedFileName has already put in capitals.
constexpr std::string_view kDataExtension = ".TMF";

// True when the text ends with the ending.
bool endsWith(std::string_view text, std::string_view ending) {
  // The size test must come first: with a shorter text the unsigned subtraction would wrap and
  // substr would throw.
  return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

}  // namespace

std::string FileChoice::hostPathIn(const std::string& driveDirectory) const {
  // A plain join is enough because chooseDataFile stores the path with its closing backslash.
  return hostPath(path + name, driveDirectory);
}

std::string pathWithBackslash(std::string path) {
  if (!endsWith(path, "\\")) path += '\\';
  return path;
}

std::string typedFileName(std::string_view typed) {
  // A name of blanks alone gives npos, which substr would reject by throwing, so it becomes the
  // empty name. Trailing blanks stay and count towards the length.
  const std::size_t first = typed.find_first_not_of(' ');
  return consoleCapitals(first == std::string_view::npos ? std::string_view{}
                                                         : typed.substr(first));
}

std::string withDataFileExtension(std::string name) {
  // "DATA" becomes "DATA.tmf", while a typed "data.tmf" arrives here as "DATA.TMF" and stays as it
  // is.
  if (!endsWith(name, kDataExtension)) name += ".tmf";
  return name;
}

std::optional<FileChoice> chooseDataFile(Console& console, std::string_view title,
                                         std::string_view listPattern) {
  console.clearScreen();
  console.printText("");
  console.printText(title);
  console.printText("");

  FileChoice choice;
  choice.path = pathWithBackslash(console.inputLine(" File Path: ", true));
  console.printText(" File List (*.tmf)");
  console.printText(" ---------------------------");
  console.listFiles(choice.path, listPattern);

  console.printText("");
  choice.name = typedFileName(console.inputLine(" File name: ", true));
  // Tested before the extension is added, since an empty name would otherwise turn into ".tmf".
  if (choice.name.empty()) return std::nullopt;
  // "ABCDEFGH" passes and grows to 12 characters afterwards, but "ABCDE.TMF" is refused because
  // its typed extension makes it 9.
  if (choice.name.size() > kLongestName) {
    console.printText(" File name was too long! ");
    console.pause(2);
    return std::nullopt;
  }
  choice.name = withDataFileExtension(std::move(choice.name));
  console.printText("");
  return choice;
}

}  // namespace tallimor
