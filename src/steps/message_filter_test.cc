// The pass over the whole message that applies the chosen message status and the Hebrew filter.
#include "steps/message_filter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "base/short_string.h"
#include "platform/crash.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "testing/fake_ui.h"
#include "testing/file_faults.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

using testing::FakeUi;
using testing::ListNames;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

constexpr std::uint8_t Status(MessageStatus status) { return static_cast<std::uint8_t>(status); }

// GoogleTest builds a new fixture for each test, so settings changed in one test do not reach
// another. The cases looped over inside one test do share them.
class MessageFilterTest : public ::testing::Test {
 protected:
  // The message after one pass with `status`.
  std::string Filtered(std::string_view message, MessageStatus status) {
    // Each call writes the message afresh, so cases in a loop can share one directory without
    // seeing the result of the case before.
    WriteFile(dir_ / "reply.msg", message);
    TransformMessage("reply.msg", Status(status), settings_, random_, standIns, console_);
    return ReadFile(dir_ / "reply.msg");
  }
  FilterTools Tools() { return {random_, console_, ui_}; }

  TempDir dir_;
  // Several tests turn the Hebrew filter on without choosing a character and expect 'O', so they
  // depend on that default.
  Settings settings_;
  // The fixed seed makes the mixed-case result the same on each run.
  Random random_{7};
  CapturedConsole console_;
  StandIns standIns;
  FakeUi ui_;
};

TEST_F(MessageFilterTest, HebrewFilterReplacesOnly8Dh) {
  settings_.hebrewFilter = true;
  struct Case {
    char replacement;
    const char* expected;
  } const cases[] = {{'O',
                      "Shal"
                      "O"
                      "m \x8C"
                      "O"
                      "\x8E end\r\n"},
                     {'#', "Shal#m \x8C#\x8E end\r\n"}};
  for (const Case& c : cases) {
    settings_.hebrewFilterChar = c.replacement;
    // The bytes 8Ch and 8Eh stand next to 8Dh to show that its direct neighbours are kept.
    EXPECT_EQ(Filtered("Shal\x8Dm \x8C\x8D\x8E end\r\n", MessageStatus::kNormal), c.expected) << c.replacement;
  }
}

TEST_F(MessageFilterTest, StatusesTransformEveryByte) {
  settings_.xlatTable['a'] = 'e';
  // An entry above 7Fh shows that a byte is looked up by its unsigned value. The expected
  // "benene!" also needs the default table to map b, n and the line end to themselves.
  settings_.xlatTable[0x8D] = '!';
  struct Case {
    const char* name;
    MessageStatus status;
    std::string message;
    std::string expected;
  };
  // In "a  b" the first blank follows a letter and becomes a dash; the second then follows that
  // dash, which is in the keep set, and stays. A blank at the very start becomes a dash because
  // the transform begins with 'A' as the byte before. The literals around \x1A are split because a
  // following 'd' would be read as another hex digit of the escape.
  const std::vector<Case> cases = {
      {"normal", MessageStatus::kNormal, "Mixed Text\r\n", "Mixed Text\r\n"},
      {"upcase leaves bytes above 7Fh", MessageStatus::kUpcase, "abc \x81\xE1\xA4 xyz\r\n", "ABC \x81\xE1\xA4 XYZ\r\n"},
      {"lowcase", MessageStatus::kLowcase, "ABC \x9A Xyz\n", "abc \x9A xyz\n"},
      {"greek", MessageStatus::kGreek, "Abz\r\n", "\xE0\xE1Z\r\n"},
      {"xlat", MessageStatus::kXlat, "banana\x8D\r\n", "benene!\r\n"},
      {"rot13", MessageStatus::kRot13, "Hello, World! 123\r\n", "Uryyb, Jbeyq! 123\r\n"},
      {"nospace between letters", MessageStatus::kNoSpace, "a b\r\n", "a-b\r\n"},
      {"nospace after a comma", MessageStatus::kNoSpace, "a, b\r\n", "a, b\r\n"},
      {"nospace two blanks", MessageStatus::kNoSpace, "a  b\r\n", "a- b\r\n"},
      {"nospace at the very start", MessageStatus::kNoSpace, " start\r\n", "-start\r\n"},
      {"nospace after a line end", MessageStatus::kNoSpace, "x\r\n y\n z\r w", "x\r\n y\n z\r w"},
      {"nospace keep set", MessageStatus::kNoSpace, "! ' - . : ; ? _ ` x y", "! ' - . : ; ? _ ` x-y"},
      {"ctrl-z and line ends stay", MessageStatus::kUpcase,
       "a\nb\r\nc\x1A"
       "d",
       "A\nB\r\nC\x1A"
       "D"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Filtered(c.message, c.status), c.expected) << c.name;
  }
}

TEST_F(MessageFilterTest, MixedCaseKeepsTheLettersAndMixesTheirCase) {
  const std::string text(600, 'q');
  std::string mixed = Filtered(text + "\r\n1 Q", MessageStatus::kMixedCase);
  // Raising both sides to upper case removes the one difference allowed, so any other changed,
  // lost or added byte still shows.
  EXPECT_EQ(UpperCase(mixed), UpperCase(text + "\r\n1 Q"));
  // Only the first 600 bytes are counted, because the tail has a Q of its own.
  std::size_t upper = std::count(mixed.begin(), mixed.begin() + 600, 'Q');
  std::size_t lower = std::count(mixed.begin(), mixed.begin() + 600, 'q');
  EXPECT_EQ(upper + lower, 600u);
  // An even mix gives about 300 of each case. The bound of 200 leaves wide room for chance but
  // still fails when one case dominates.
  EXPECT_GT(upper, 200u);
  EXPECT_GT(lower, 200u);
}

TEST_F(MessageFilterTest, Rot13TwiceGivesTheTextBack) {
  StandIns standIns;
  const std::string text = "The Quick brown fox, 42 times!\r\n\x8E\xA0 zz AA\r\n";
  WriteFile(dir_ / "reply.msg", text);
  TransformMessage("reply.msg", Status(MessageStatus::kRot13), settings_, random_, standIns, console_);
  // Without this check, a transform that did nothing at all would pass the test as well.
  EXPECT_NE(ReadFile(dir_ / "reply.msg"), text);
  TransformMessage("reply.msg", Status(MessageStatus::kRot13), settings_, random_, standIns, console_);
  EXPECT_EQ(ReadFile(dir_ / "reply.msg"), text);
}

TEST_F(MessageFilterTest, BlocksJoinWithoutASeam) {
  // Needed by the 8Dh case; the other seams hold no such byte.
  settings_.hebrewFilter = true;
  // The first block ends with the byte given; a blank opens the second block.
  struct Case {
    const char* name;
    std::string lastOfFirst;  // the last bytes of the first block
    std::string startOfSecond;
    std::string expectedSeam;
  };
  // In the case of two kept blanks, the comma keeps the first and that blank keeps the second,
  // giving ",  y". In the dashed case, "x " ends the first block as "x-", and the dash keeps the
  // blank that opens the second. 8Dh keeps nothing, so the blank after it becomes a dash, and 8Dh
  // itself turns into 'O'.
  const std::vector<Case> cases = {
      {"letter before the block", "x", " y", "x-y"},
      {"letter before two blanks", "x", "  y", "x- y"},
      {"comma before the block", ",", " y", ", y"},
      {"kept blank before the block", ", ", " y", ",  y"},
      {"dashed blank before the block", "x ", " y", "x- y"},
      {"line end before the block", "\r\n", " y", "\r\n y"},
      {"8Dh before the block is no kept byte", "\x8D", " y", "O-y"},
  };
  for (const Case& c : cases) {
    // The head is shortened by the bytes that follow it, so the first block is exactly full. For
    // "x " it has 2046 letters, the x is byte 2047 and the blank is byte 2048.
    const std::string head(kFilterBlockSize - c.lastOfFirst.size(), 'a');
    std::string filtered = Filtered(head + c.lastOfFirst + c.startOfSecond, MessageStatus::kNoSpace);
    // A wrong length stops the test here, before substr could throw on a result shorter than the
    // head.
    ASSERT_EQ(filtered.size(), kFilterBlockSize + c.startOfSecond.size()) << c.name;
    EXPECT_EQ(filtered.substr(0, head.size()), head) << c.name;
    EXPECT_EQ(filtered.substr(head.size()), c.expectedSeam) << c.name;
  }
}

// An encoded block is data: no status or filter changes a byte of it, also
// where it begins or ends inside a read block, and the text around it is
// transformed as ever.
TEST_F(MessageFilterTest, EncodedBlocksAreLeftAlone) {
  settings_.hebrewFilter = true;
  // The name and the data are in lower case so that upcasing any part of the block would show.
  const std::string block = "WRENFLDBIN note.txt\r\nabc-xyz\r\nWRENFLDBIN 7\r\n";
  const std::string longBlock = "WRENFLDBIN big.bin\r\n" + std::string(3000, 'q') + "\r\nWRENFLDBIN 3000\r\n";
  struct Case {
    const char* name;
    std::string message;
    std::string expected;
  };
  // The pad and its line end take 2040 bytes, so the long block begins 8 bytes before the first
  // read ends. It is 3039 bytes long, covers the whole second read and ends at offset 5079, inside
  // the third.
  const std::string pad(kFilterBlockSize - 10, 'p'), padUp(kFilterBlockSize - 10, 'P');
  // A block without a closing line runs to the end of the message, so "abc" stays as it is. A mark
  // behind "> " does not begin its line and opens no block, so both lines there are upcased.
  const std::vector<Case> cases = {
      {"one block", "hi\r\n" + block + "bye\r\n", "HI\r\n" + block + "BYE\r\n"},
      {"a block across read blocks", pad + "\r\n" + longBlock + "end\r\n", padUp + "\r\n" + longBlock + "END\r\n"},
      {"two blocks", block + "mid\r\n" + block, block + "MID\r\n" + block},
      {"no trailer keeps the rest", "a\r\nWRENFLDBIN x\r\nabc\r\n", "A\r\nWRENFLDBIN x\r\nabc\r\n"},
      {"a quoted mark is text", "> WRENFLDBIN x\r\nabc\r\n", "> WRENFLDBIN X\r\nABC\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Filtered(c.message, MessageStatus::kUpcase), c.expected) << c.name;
}

TEST_F(MessageFilterTest, LongMessagesAreFilteredThroughout) {
  settings_.hebrewFilter = true;
  struct Case {
    std::size_t size;
  } const cases[] = {{kFilterBlockSize}, {kFilterBlockSize + 1}, {3 * kFilterBlockSize + 17}};
  for (const Case& c : cases) {
    std::string message(c.size, 'b');
    // These are the first byte, both sides of the first seam and the last byte. Some coincide or
    // fall outside for short messages: with 2048 bytes, offset 2048 is past the end, hence the
    // check. The longest message, 6161 bytes, ends in a read of only 17.
    for (std::size_t at : {std::size_t{0}, kFilterBlockSize - 1, kFilterBlockSize, c.size - 1})
      if (at < c.size) message[at] = '\x8D';
    std::string expected = message;
    std::replace(expected.begin(), expected.end(), '\x8D', 'O');
    EXPECT_EQ(Filtered(message, MessageStatus::kNormal), expected) << c.size;
  }
}

TEST_F(MessageFilterTest, NothingToChangeLeavesTheFileAlone) {
  StandIns standIns;
  WriteFile(dir_ / "reply.msg", "a b\x8D\r\n");
  struct stat before {};
  ASSERT_EQ(::stat((dir_ / "reply.msg").c_str(), &before), 0);
  TransformMessage("reply.msg", Status(MessageStatus::kNormal), settings_, random_, standIns, console_);
  struct stat after {};
  ASSERT_EQ(::stat((dir_ / "reply.msg").c_str(), &after), 0);
  // An equal inode number shows that the file was not replaced by a new one with the same text,
  // which comparing contents could not tell.
  EXPECT_EQ(before.st_ino, after.st_ino);
  EXPECT_EQ(ReadFile(dir_ / "reply.msg"), "a b\x8D\r\n");
}

TEST_F(MessageFilterTest, FilterStepShowsItsNotice) {
  settings_.hebrewFilter = true;
  // A message of this single byte checks the filter at the very first and last position at once.
  WriteFile(dir_ / "reply.msg", "\x8D");
  RunState state;
  FilterMessage("reply.msg", RunOptions{}, state, settings_, Tools());
  EXPECT_EQ(ReadFile(dir_ / "reply.msg"), "O");
  EXPECT_EQ(ui_.events,
            (std::vector<std::string>{"notice:  Using O filter/changing msg..", "close-notice", "hide-cursor"}));
  EXPECT_EQ(ui_.notices.at(0).dialog, DialogId::kMessageFilter);
  EXPECT_EQ(ui_.notices.at(0).consoleText, "Using hebrew filter on message.");
}

TEST_F(MessageFilterTest, FilterStepUsesTheRunStatusAndSkipsImportMode) {
  WriteFile(dir_ / "reply.msg", "up\r\n");
  RunState state;
  state.messageStatus = Status(MessageStatus::kUpcase);
  RunOptions importing;
  importing.importMode = true;
  FilterMessage("reply.msg", importing, state, settings_, Tools());
  EXPECT_EQ(ReadFile(dir_ / "reply.msg"), "up\r\n");
  // Import mode returns before the notice is opened, so not even a closing event is recorded.
  EXPECT_TRUE(ui_.events.empty());
  // The same message and state, now without import mode, show that the option alone held the step
  // back.
  FilterMessage("reply.msg", RunOptions{}, state, settings_, Tools());
  EXPECT_EQ(ReadFile(dir_ / "reply.msg"), "UP\r\n");
}

TEST_F(MessageFilterTest, MessageThatCannotBeOpenedEndsTheProgram) {
  StandIns standIns;
  struct Case {
    const char* name;
    // The refusal it arms lives until the case ends.
    std::function<std::unique_ptr<testing::DeniedAccess>(const TempDir&)> prepare;
  };
  const std::vector<Case> cases = {
      {"missing", [](const TempDir&) -> std::unique_ptr<testing::DeniedAccess> { return nullptr; }},
      {"a directory",
       [](const TempDir& dir) -> std::unique_ptr<testing::DeniedAccess> {
         std::filesystem::create_directory(dir / "reply.msg");
         return nullptr;
       }},
      {"open refused",
       [](const TempDir& dir) -> std::unique_ptr<testing::DeniedAccess> {
         WriteFile(dir / "reply.msg", "keep\r\n");
         // Set after the message is written, and it refuses only opening, so the failure comes
         // from the step's own open.
         files::SetFaultHook([](files::Operation op) { return op == files::Operation::kOpen; });
         return nullptr;
       }},
      {"unreadable",
       [](const TempDir& dir) {
         WriteFile(dir / "reply.msg", "keep\r\n");
         return std::make_unique<testing::DeniedAccess>(dir / "reply.msg", testing::Denial::kUnreadable);
       }},
      {"read-only",
       [](const TempDir& dir) {
         WriteFile(dir / "reply.msg", "keep\r\n");
         return std::make_unique<testing::DeniedAccess>(dir / "reply.msg", testing::Denial::kReadOnly);
       }},
  };
  settings_.hebrewFilter = true;
  for (const Case& c : cases) {
    TempDir dir;
    CapturedConsole console;
    bool reported = false;
    // Installed again in each round, because the step in the round before has switched the report
    // off.
    SetCrashReport([&](const CrashInfo&) { reported = true; });
    auto refusal = c.prepare(dir);
    // Stays -1 when the step returns without ending the program, so the check below fails instead
    // of passing on a leftover value.
    int code = -1;
    try {
      TransformMessage("reply.msg", Status(MessageStatus::kUpcase), settings_, random_, standIns, console);
    } catch (const ProgramExit& exit) {
      code = exit.code;
    }
    // The hook outlives the case that set it and must be cleared before the next round. Clearing
    // it is also done for cases that set none.
    files::SetFaultHook(nullptr);
    EXPECT_EQ(code, kExitAborted) << c.name;
    EXPECT_EQ(console.text(), " Error, couldn't open reply.msg\n") << c.name;
    // This error would normally reach the report installed above. That it stays silent proves the
    // step switched reporting off before it ended the program.
    RunProgramMain([] { RaiseRuntimeError(kRuntimeRangeError); });
    EXPECT_FALSE(reported) << c.name << ": the crash report is off";
    // The missing file and the directory leave no regular file whose text could be compared.
    if (std::filesystem::is_regular_file(dir / "reply.msg")) {
      EXPECT_EQ(ReadFile(dir / "reply.msg"), "keep\r\n") << c.name;
    }
  }
}

// The name comes from the mail reader's command line: its controls never reach the terminal.
TEST_F(MessageFilterTest, TheNameOfAMessageThatCannotBeOpenedIsShownSafely) {
  StandIns standIns;
  CapturedConsole console;
  settings_.hebrewFilter = true;
  EXPECT_THROW(
      TransformMessage("x\x1b]0;t\x07.msg", Status(MessageStatus::kUpcase), settings_, random_, standIns, console),
      ProgramExit);
  // The escape byte 1Bh is shown as ^[ and the bell 07h as ^G, while the printable characters
  // between them stay as they are.
  EXPECT_EQ(console.text(), " Error, couldn't open x^[]0;t^G.msg\n");
}

TEST(MessageFilterUnderFaults, MessageIsOldOrNewAndNoWorkFileIsLeft) {
  StandIns standIns;
  // Longer than one write buffer, so the new content reaches its file in several writes.
  const std::string old = std::string(9000, 'x') + " mid\x8D\r\nend\r\n";
  // Rot13 turns x into k, "mid" into "zvq" and "end" into "raq", and the Hebrew filter turns 8Dh
  // into 'O'. The length stays the same, so old and new text differ only in content.
  const std::string fresh = std::string(9000, 'k') + " zvqO\r\nraq\r\n";
  Settings settings;
  settings.hebrewFilter = true;
  struct Seen {
    std::string message;
    std::string names;
    int fileCalls;
    bool renamedOnto;  // what the file seam saw done to the reply
  };
  // Each run starts from a new directory, message and random seed, so a numbered file call means
  // the same step in each. It takes a maker instead of a fault so that the fault begins only after
  // the message is written.
  auto run = [&](const std::function<std::unique_ptr<testing::FileFault>()>& makeFault) {
    TempDir dir;
    WriteFile(dir / "reply.msg", old);
    Random random(1);
    CapturedConsole console;
    auto step = [&] {
      // A fault may end the step by a runtime error or, when the first open fails, by a program
      // exit. Both are accepted, since the test judges only what is left on disk.
      try {
        TransformMessage("reply.msg", Status(MessageStatus::kRot13), settings, random, standIns, console);
      } catch (const RuntimeError&) {
      } catch (const ProgramExit&) {
      }
    };
    // Declared outside the braces because the calls are needed after the fault is gone.
    testing::FileCalls calls;
    {
      // A fault records the calls itself; without one, a recorder does.
      std::unique_ptr<testing::FileFault> fault = makeFault();
      // The comma operator runs the step first and only then asks the fault for its calls; the
      // other order would return an empty or partial list.
      calls = fault ? (step(), fault->calls()) : testing::RecordFileCalls(step);
    }
    // The fault has been destroyed by now, so it cannot disturb reading the message and listing
    // the directory.
    return Seen{ReadFile(dir / "reply.msg"), ListNames(dir.path()), static_cast<int>(calls.size()),
                testing::RenamedOnto(calls, dir / "reply.msg")};
  };
  // The run without a fault gives the number of file calls from which the fault patterns are made,
  // and proves that the expected text is right.
  const Seen clean = run([]() -> std::unique_ptr<testing::FileFault> { return nullptr; });
  const int operations = clean.fileCalls;
  // The step opens the reply for writing only to find a read-only one; the
  // new text reaches it through a rename.
  EXPECT_TRUE(clean.renamedOnto) << "the reply is replaced by a rename";
  ASSERT_EQ(clean.message, fresh);
  // A very small count would mean the recorder missed the step's calls, and the loop below would
  // then test next to nothing.
  ASSERT_GT(operations, 2);
  for (const testing::FaultPattern& fault : testing::FaultPatterns(operations)) {
    Seen seen = run(fault.arm);
    // Either text is fine, but a cut or mixed one is not, whichever call fails.
    EXPECT_TRUE(seen.message == old || seen.message == fresh) << fault.name;
    EXPECT_EQ(seen.names, "reply.msg") << fault.name;
    // A fault need not stop the step, so the new text may still arrive. It must then have come
    // through the rename and not through writes into the message itself.
    if (seen.message == fresh) {
      EXPECT_TRUE(seen.renamedOnto) << fault.name << ": the new text came by a rename";
    }
  }
}

}  // namespace
}  // namespace wrf
