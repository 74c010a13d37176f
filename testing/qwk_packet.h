// QWK mail packets for the offline-reader tests: the files of a packet of our own messages, and replies read back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wrf::testing {

// A QWK file is a run of 128-byte blocks: one header block per message, then
// its text, whose lines end with the byte E3h and whose last block is padded
// with blanks. Names and subjects are cut to the header's 25 bytes. Texts are
// bytes as the packet holds them (code page 437 for a board's areas).
struct QwkMessage {
  int conference = 0;
  int number = 0;  // the message number; a reply has its conference's number here
  std::string from;
  std::string to;
  std::string subject;
  std::string text;  // lines ended by '\n'
};

struct QwkConference {
  int number = 0;
  std::string name;
};

struct QwkPacket {
  std::string bbsId;  // up to 8 letters: the reply packet is bbsId.REP, holding bbsId.MSG
  std::string bbsName;
  std::string sysop;
  std::string user;  // the reader, upper case as boards write it
  std::vector<QwkConference> conferences;
  std::vector<QwkMessage> messages;
};

// Writes CONTROL.DAT and MESSAGES.DAT of `packet` into `directory`.
void WriteQwkPacketFiles(const QwkPacket& packet, const std::string& directory);

// The blocks of one message: its header and its text, all messages dated the same.
std::string QwkMessageBlocks(const QwkMessage& message);

// The messages of a reply file (bbsId.MSG), whose first block names the board.
// Texts come back with '\n' line ends, without the blanks that padded the last block.
std::vector<QwkMessage> ReadQwkReplies(std::string_view bytes);

}  // namespace wrf::testing
