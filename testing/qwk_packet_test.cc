// QWK packet helper: messages written in 128-byte blocks read back as they were, and the control file's layout.
#include "testing/qwk_packet.h"

#include <gtest/gtest.h>

#include "testing/temp_dir.h"

namespace wrf::testing {
namespace {

// Checks the packet helper in both directions. Each parameterized text is turned into blocks and
// read back, while literal offsets and sizes are compared against the raw bytes, so a mistake
// shared by writer and reader would still show. Further tests cover fields that are too long, the
// two files on disk, and a header that claims more than the file holds.
struct BlockCase {
  const char* name;
  std::string text;
  std::size_t blocks;  // header included
};

class QwkBlocks : public ::testing::TestWithParam<BlockCase> {};

TEST_P(QwkBlocks, AMessageReadsBackFromItsBlocks) {
  const QwkMessage message{3, 3, "PAT SENDER", "ROBIN TESTER", "Tide tables", GetParam().text};
  const std::string blocks = QwkMessageBlocks(message);
  ASSERT_EQ(blocks.size(), GetParam().blocks * 128);
  // The expected field is digits on the left and blanks up to six bytes, such as "2" and five
  // blanks.
  std::string lengthField = std::to_string(GetParam().blocks);
  lengthField.resize(6, ' ');
  EXPECT_EQ(blocks.substr(116, 6), lengthField);

  // A reply file: the board's block, then two messages.
  const std::vector<QwkMessage> read = ReadQwkReplies(std::string(128, ' ') + blocks + blocks);
  // The second copy is found only if the block count of the first led the reader to the right
  // place.
  ASSERT_EQ(read.size(), 2u);
  for (const QwkMessage& back : read) {
    EXPECT_EQ(back.conference, 3);
    EXPECT_EQ(back.number, 3);
    EXPECT_EQ(back.from, "PAT SENDER");
    EXPECT_EQ(back.to, "ROBIN TESTER");
    EXPECT_EQ(back.subject, "Tide tables");
    EXPECT_EQ(back.text, GetParam().text);
  }
}

// The sizes sit around the block edge: 127 letters and a line end fill one text block without
// padding, 128 and a line end spill into a second. The empty text has a header and nothing else.
INSTANTIATE_TEST_SUITE_P(Texts, QwkBlocks,
                         ::testing::Values(BlockCase{"Empty", "", 1}, BlockCase{"OneLine", "High water at six.\n", 2},
                                           BlockCase{"ExactlyOneBlock", std::string(127, 'w') + "\n", 2},
                                           BlockCase{"OneByteMore", std::string(128, 'w') + "\n", 3},
                                           BlockCase{"HighBytes", "Caf\x82 jalape\xA4o\n", 2}),
                         [](const ::testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

TEST(QwkHeader, LongNamesAreCutToTheirFields) {
  const QwkMessage message{1, 12, std::string(30, 'f'), "TO", std::string(40, 's'), "x\n"};
  const std::string blocks = QwkMessageBlocks(message);
  EXPECT_EQ(blocks.substr(46, 25), std::string(25, 'f'));
  EXPECT_EQ(blocks.substr(71, 25), std::string(25, 's'));
  EXPECT_EQ(blocks.substr(1, 7), "12     ");
  EXPECT_EQ(blocks[122], '\xE1');
  // The length is given because the second byte is zero, which would otherwise end the string
  // early.
  EXPECT_EQ(blocks.substr(123, 2), std::string("\x01\x00", 2));
}

TEST(QwkPacketFiles, ControlFileListsTheBoardAndItsConferences) {
  TempDir dir;
  const QwkPacket packet{
      "GULL", "Gull Rock", "Sam Sysop", "ROBIN TESTER", {{0, "Main"}, {7, "Boats"}}, {{7, 1, "A", "B", "S", "t\n"}}};
  WriteQwkPacketFiles(packet, dir.path());
  // After the "0" line come one message and then 1, which is two conferences less one.
  EXPECT_EQ(ReadFile(dir / "CONTROL.DAT"),
            Lines({"Gull Rock", "Nowhere in particular", "000-000-0000", "Sam Sysop", "00000,GULL",
                   "12-20-2026,09:30:00", "ROBIN TESTER", "", "0", "1", "1", "0", "Main", "7", "Boats", "", "", ""}));
  // One leading block, one header and one block for the two-byte text.
  EXPECT_EQ(ReadFile(dir / "MESSAGES.DAT").size(), 3u * 128);
}

TEST(QwkReplies, AHeaderWhoseLengthRunsPastTheFileIsRefused) {
  std::string blocks = QwkMessageBlocks({1, 1, "A", "B", "S", "t\n"});
  // Claims 9 blocks where 2 exist. The replacement is six bytes long, so the other fields keep
  // their places.
  blocks.replace(116, 6, "9     ");
  EXPECT_THROW(ReadQwkReplies(std::string(128, ' ') + blocks), std::runtime_error);
}

}  // namespace
}  // namespace wrf::testing
