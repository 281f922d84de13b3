// The journal's record format: the standard checksum its records carry, and
// a journal of the earlier format, with a sum of its own, that a program
// before this one left behind.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "journal/crc32c.h"
#include "journal/journal_files.h"
#include "journal/journal_slots.h"
#include "recovery/left_journals.h"
#include "recovery/recovery_run.h"
#include "support/temp_dir.h"

namespace tallimor {
namespace {

using testing::Bytes;

std::span<const unsigned char> bytesOf(std::string_view text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

TEST(Crc32c, GivesTheStandardCheckValues) {
  Bytes counting(32);
  for (std::size_t i = 0; i < counting.size(); ++i) counting[i] = static_cast<unsigned char>(i);
  struct Case {
    Bytes bytes;
    std::uint32_t crc;
    const char* what;
  };
  const Case cases[] = {
      {{}, 0, "no bytes"},
      {{'a'}, 0xC1D04330, "\"a\""},
      {Bytes(32, 0x00), 0x8A9136AA, "32 zero bytes"},
      {Bytes(32, 0xFF), 0x62A8AB43, "32 bytes of all ones"},
      {counting, 0x46DD794E, "the bytes 0 to 31"},
  };
  EXPECT_EQ(crc32c(bytesOf("123456789")), 0xE3069283U) << "the check value";
  for (const Case& c : cases) EXPECT_EQ(crc32c(c.bytes), c.crc) << c.what;
  // Taken in two pieces, the bytes give the CRC of the whole.
  for (std::size_t cut = 0; cut <= 9; ++cut) {
    const std::string_view text = "123456789";
    EXPECT_EQ(crc32c(bytesOf(text.substr(cut)), crc32c(bytesOf(text.substr(0, cut)))), 0xE3069283U)
        << "cut after " << cut;
  }
}

TEST(JournalFormat, ARecordCarriesTheCrcOfItsHeaderAndBody) {
  ListRecord list{};
  list.dataCount = 2;
  list.DataList[1] = 1.5F;
  list.DataList[2] = -4;
  const Bytes record = journalRecord({JournalRecordKind::Base, 7, 1234, 1, 2}, list, "A.TMF", "");
  std::uint16_t version = 0;
  std::memcpy(&version, record.data() + 4, sizeof version);
  EXPECT_EQ(version, kJournalFormatVersion);
  // The checksum field after the first 24 bytes, the body after 32.
  std::uint64_t stored = 0;
  std::memcpy(&stored, record.data() + 24, sizeof stored);
  const std::span<const unsigned char> all(record);
  EXPECT_EQ(stored, crc32c(all.subspan(32), crc32c(all.first(24))));
}

// A journal of three commits (a list of three values, a fourth typed, a value
// amended and a result over two bands), written by the program of the
// earlier format, on a machine whose byte order is little-endian.
Bytes journalOfTheEarlierFormat() {
  Bytes bytes = testing::fileBytes(TALLIMOR_TEST_DATA "/journal/format-2.journal");
  bytes.resize(kJournalBytes, 0);
  return bytes;
}

TEST(JournalFormat, AJournalOfTheEarlierFormatStillGivesItsList) {
  const JournalReading read = readJournal(journalOfTheEarlierFormat());
  ASSERT_EQ(read.content, JournalContent::Entry);
  const ListRecord& list = read.entry.list;
  EXPECT_EQ(valuesOf(list), (std::vector<float>{12.5F, -2.75F, 7, 42}));
  EXPECT_STREQ(list.fileHeaderText.data(), kFileHeader);
  EXPECT_EQ(list.result.resultValid, 1);
  EXPECT_EQ(list.result.resultSum, 58.5F);
  EXPECT_EQ(list.result.resultAverage, 14.625F);
  EXPECT_EQ(list.result.resultAboveCount, 1);
  EXPECT_EQ(list.result.resultBelowCount, 3);
  EXPECT_EQ(list.result.resultDivideCount, 2);
  EXPECT_EQ(list.result.bandCounts[1], 1);
  EXPECT_EQ(list.result.bandCounts[2], 3);
  EXPECT_EQ(read.entry.fileName, "MARKS.TMF");
  EXPECT_EQ(read.entry.filePath, "KEEP\\");
  EXPECT_EQ(read.entry.time, 1700000120);

  // Its last record damaged, the commit before it wins, as in this format.
  Bytes damaged = journalOfTheEarlierFormat();
  damaged[499] ^= 0x01;
  const JournalReading before = readJournal(damaged);
  ASSERT_EQ(before.content, JournalContent::Entry);
  EXPECT_EQ(valuesOf(before.entry.list), (std::vector<float>{12.5F, -3, 7, 42}));
  EXPECT_EQ(before.entry.list.result.resultValid, 0);
}

TEST(JournalFormat, AJournalOfTheEarlierFormatLeftBehindIsOfferedAtTheNextStart) {
  RecoveryRun run;
  testing::writeBytes(journalPath(run.dir.path(), 1), journalOfTheEarlierFormat());
  EXPECT_EQ(convertLeftJournals(run.console.shellSetup()), std::vector<std::string>{});
  EXPECT_FALSE(std::filesystem::exists(journalPath(run.dir.path(), 1)));
  EXPECT_EQ(valuesOf(run.storedList("TMir 1.TMF")), (std::vector<float>{12.5F, -2.75F, 7, 42}));
  run.device.key('1').key('y');
  run.start();
  EXPECT_EQ(valuesOf(run.ws), (std::vector<float>{12.5F, -2.75F, 7, 42}));
  EXPECT_EQ(run.ws.result.resultSum, 58.5F);
}

}  // namespace
}  // namespace tallimor
