// QWK mail packets for the offline-reader tests: the files of a packet of our own messages, and replies read back.
#include "testing/qwk_packet.h"

#include <algorithm>
#include <stdexcept>

#include "testing/temp_dir.h"

namespace wrf::testing {
namespace {

// Writes the files of a QWK packet and parses a reply file, both over one table of header fields.
// On the way out a message's fields go through Put and PutWord into a blank header block, and its
// text follows, padded to whole blocks; WriteQwkPacketFiles strings these together after a leading
// block. ReadQwkReplies walks the same layout back, relying on the block count in a header to find
// the next one.
constexpr std::size_t kBlock = 128;
constexpr char kLineEnd = '\xE3';

// The fields of a header block: where each starts and how long it is.
struct Field {
  std::size_t offset;
  std::size_t length;
};
// Offsets count from 0 and the fields adjoin, covering the block from byte 0 to byte 127.
// kConference and kLogicalNumber are binary and go through PutWord; kNumber and kBlocks are
// decimal digits.
constexpr Field kStatus{0, 1}, kNumber{1, 7}, kDate{8, 8}, kTime{16, 5}, kTo{21, 25}, kFrom{46, 25}, kSubject{71, 25},
    kPassword{96, 12}, kReference{108, 8}, kBlocks{116, 6}, kActive{122, 1}, kConference{123, 2},
    kLogicalNumber{125, 2}, kNetTag{127, 1};

// Cuts or pads the text to exactly the field's length, so the replacement never shifts the fields
// behind it.
void Put(std::string& header, Field field, std::string_view text) {
  std::string padded(text.substr(0, field.length));
  padded.resize(field.length, ' ');
  header.replace(field.offset, field.length, padded);
}

// Low byte first: 300 (012Ch) is stored as 2C 01. Bits above the lowest 16 are dropped.
void PutWord(std::string& header, Field field, int value) {
  header[field.offset] = static_cast<char>(value & 0xFF);
  header[field.offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

std::string Text(std::string_view header, Field field) {
  std::string text(header.substr(field.offset, field.length));
  // In an all-blank field the search gives npos, and npos + 1 wraps to 0, so the result is empty.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

int Word(std::string_view header, Field field) {
  // Without the casts a byte from 80h up could be sign-extended and spoil the other half.
  return static_cast<unsigned char>(header[field.offset]) | static_cast<unsigned char>(header[field.offset + 1]) << 8;
}

std::string PaddedBlocks(std::string bytes) {
  // Rounds up to whole blocks: 20 bytes become 128 and 129 become 256, while 0 and 128 stay as
  // they are.
  bytes.resize((bytes.size() + kBlock - 1) / kBlock * kBlock, ' ');
  return bytes;
}

// CONTROL.DAT: the board, the reader, then each conference as its number and name.
std::string ControlFile(const QwkPacket& packet) {
  // The order of the lines is the format. The last one is the conference count less one, computed
  // as int so that an empty list gives -1 and not a huge unsigned number.
  std::vector<std::string> lines = {packet.bbsName,
                                    "Nowhere in particular",
                                    "000-000-0000",
                                    packet.sysop,
                                    "00000," + packet.bbsId,
                                    "12-20-2026,09:30:00",
                                    packet.user,
                                    "",
                                    "0",
                                    std::to_string(packet.messages.size()),
                                    std::to_string(static_cast<int>(packet.conferences.size()) - 1)};
  for (const QwkConference& conference : packet.conferences) {
    lines.push_back(std::to_string(conference.number));
    lines.push_back(conference.name);
  }
  lines.insert(lines.end(), {"", "", ""});  // no welcome, news or goodbye screens
  return Lines({lines.begin(), lines.end()});
}

}  // namespace

std::string QwkMessageBlocks(const QwkMessage& message) {
  std::string text = message.text;
  std::replace(text.begin(), text.end(), '\n', kLineEnd);
  text = PaddedBlocks(text);
  std::string header(kBlock, ' ');
  Put(header, kStatus, " ");
  Put(header, kNumber, std::to_string(message.number));
  Put(header, kDate, "12-19-26");
  Put(header, kTime, "18:45");
  Put(header, kTo, message.to);
  Put(header, kFrom, message.from);
  Put(header, kSubject, message.subject);
  Put(header, kPassword, "");
  Put(header, kReference, "");
  // The header counts too: a 20-byte text gives 2, an empty one 1. The division is exact only
  // because the text is padded by now.
  Put(header, kBlocks, std::to_string(1 + text.size() / kBlock));
  header[kActive.offset] = '\xE1';
  PutWord(header, kConference, message.conference);
  PutWord(header, kLogicalNumber, message.number);
  Put(header, kNetTag, " ");
  return header + text;
}

void WriteQwkPacketFiles(const QwkPacket& packet, const std::string& directory) {
  std::string messages = PaddedBlocks("Made for a test of Wrenfold");
  for (const QwkMessage& message : packet.messages) messages += QwkMessageBlocks(message);
  WriteFile(directory + "/CONTROL.DAT", ControlFile(packet));
  WriteFile(directory + "/MESSAGES.DAT", messages);
}

std::vector<QwkMessage> ReadQwkReplies(std::string_view bytes) {
  std::vector<QwkMessage> replies;
  // Starts behind the board's block; a tail shorter than a header is ignored.
  for (std::size_t at = kBlock; at + kBlock <= bytes.size();) {
    const std::string_view header = bytes.substr(at, kBlock);
    const std::size_t blocks = std::stoul(Text(header, kBlocks));
    // A count of 0 would leave `at` in place and the loop without an end.
    if (blocks == 0 || at + blocks * kBlock > bytes.size()) throw std::runtime_error("a QWK header with a bad length");
    std::string text(bytes.substr(at + kBlock, (blocks - 1) * kBlock));
    // Only blanks after the last line end go, since E3h stops the search; a text without a final
    // line end loses its own trailing blanks as well.
    text.erase(text.find_last_not_of(' ') + 1);
    std::replace(text.begin(), text.end(), kLineEnd, '\n');
    replies.push_back({Word(header, kConference), std::stoi(Text(header, kNumber)), Text(header, kFrom),
                       Text(header, kTo), Text(header, kSubject), text});
    at += blocks * kBlock;
  }
  return replies;
}

}  // namespace wrf::testing
