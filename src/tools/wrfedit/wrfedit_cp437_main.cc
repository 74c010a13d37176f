// wrfedit-cp437: wrfedit's bridge between a code page 437 reply and an editor in a UTF-8 locale.
//
//   wrfedit-cp437 --wanted [--charset=SET] REPLY   status 0 when the bridge is wanted for REPLY
//   wrfedit-cp437 --to-utf8 REPLY COPY             the editor's copy, in UTF-8
//   wrfedit-cp437 --to-cp437 COPY REPLY            what the editor saved, back into the reply
#include <string>
#include <string_view>
#include <vector>

#include "config/configuration.h"
#include "platform/console.h"
#include "platform/crash.h"
#include "platform/environment.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "platform/random.h"
#include "platform/whole_file.h"
#include "text/charset.h"
#include "text/stand_ins.h"
#include "tools/wrfedit/charset_bridge.h"

namespace wrf {
namespace {

// Decides whether a reply needs converting for the editor and does the conversion each way. Bridge
// picks the command from the first argument; Wanted answers through its exit status, while ToUtf8
// and ToCp437 read a whole file, convert it in memory and replace the target. Complaints go to the
// errors console, and main ends the process with the status that Bridge returns. A configuration
// error is the exception, as SilentUi then ends the program itself.
constexpr int kNotWanted = 1;

// The configuration is only looked at: nothing is shown, nothing is asked.
class SilentUi : public Ui {
 public:
  bool quiet() const override { return true; }
  void QuietLine(std::string_view) override {}
  void OpenNotice(const NoticeSpec&) override {}
  void CloseNotice() override {}
  // An error box while the configuration is read ends the program with kNotWanted, so the caller
  // sees "no bridge" and no message.
  void ErrorBox(std::string_view) override { FatalExit(); }
  void NoticeBox(std::string_view) override {}
  [[noreturn]] void FatalExit() override { EndProgram(kNotWanted); }
  // Takes the last answer offered, so a question with the answers "YN" would get 'N'; without
  // answers it gives NUL.
  char Ask(const QuestionSpec& question) override { return question.answers.empty() ? '\0' : question.answers.back(); }
  PromptAnswer Prompt(const PromptSpec&) override { return {}; }
  void PlayEventSound(SoundEvent) override {}
  void HideCursor() override {}
  void ResetIdle() override {}
};

// REPLYCHARSET as a run of wrenfld on `reply` reads it.
CharsetSetting ConfiguredReplyCharset(const std::string& reply) {
  RunOptions options;
  // The name goes in before the configuration is read, so that the reading has the message file at
  // hand.
  options.messageFile = reply;
  Settings settings;
  SilentUi ui;
  Random random = Random::FromSeedOrClock("");
  SystemMemory memory;
  const ConfigurationPlaces places = SystemConfigurationPlaces();
  StandIns standIns;
  // Everything else the reading fills in is thrown away with the locals; only the reply's
  // character set is kept.
  ReadConfiguration(kConfigurationFileName, options, settings, {ui, random, memory, places, standIns});
  return settings.replyCharset;
}

// The bridge is wanted when the reply is code page 437 and the editor lives in UTF-8.
int Wanted(const std::vector<std::string>& arguments, Console& errors) {
  std::optional<CharsetSetting> given;
  std::string reply;
  // Starts at 1 because argument 0 is "--wanted" itself. An argument without the "--charset="
  // prefix is taken as the reply, and the last such one counts.
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    if (a.starts_with("--charset=")) {
      // The prefix "--charset=" is 10 characters long, so the rest is the value.
      given = ParseCharsetSetting(a.substr(10));
      if (!given) {
        errors.WriteLine("wrfedit: --charset takes CP437, UTF-8 or AUTO, not " + a.substr(10));
        return kExitRefused;
      }
    } else {
      reply = a;
    }
  }
  const Charset locale =
      LocaleCharset(EnvironmentVariable("LC_ALL"), EnvironmentVariable("LC_CTYPE"), EnvironmentVariable("LANG"));
  // Tested before the configuration is looked up, so outside a UTF-8 locale no configuration is
  // read. A bad --charset has been refused by then in any locale.
  if (locale != Charset::kUtf8) return kNotWanted;
  // The switch wins over the configuration, which is read only when no switch was given.
  const CharsetSetting reply437 = given ? *given : ConfiguredReplyCharset(reply);
  return reply437 == CharsetSetting::kCp437 ? kExitDone : kNotWanted;
}

// `to` replaced whole by `bytes`, keeping its mode; false after saying why.
bool Replace(const std::string& to, std::string_view bytes, Console& errors) {
  files::Replacement replacement;
  // When Begin fails nothing is written and its code is the one reported; otherwise the code from
  // Commit decides.
  files::ErrorCode error = replacement.Begin(to);
  if (error == files::kOk) {
    replacement.out().Write(bytes);
    error = replacement.Commit();
  }
  if (error == files::kOk) return true;
  errors.WriteLine("wrfedit: cannot write " + to + " (error " + std::to_string(error) + ")");
  return false;
}

bool Read(const std::string& from, files::FileBytes& bytes, Console& errors) {
  if (files::ReadWholeFile(from, bytes) == files::kOk) return true;
  errors.WriteLine("wrfedit: cannot read " + from);
  return false;
}

// The source is read completely before the target is opened for replacement, so a failed read
// leaves the target as it was.
int ToUtf8(const std::string& from, const std::string& to, Console& errors) {
  files::FileBytes bytes;
  if (!Read(from, bytes, errors)) return kExitAborted;
  return Replace(to, Cp437ReplyToUtf8(bytes.view()), errors) ? kExitDone : kExitAborted;
}

// Both notices are warnings only: the reply is still written and the status is kExitDone unless
// reading or replacing fails.
int ToCp437(const std::string& from, const std::string& to, Console& errors) {
  files::FileBytes bytes;
  if (!Read(from, bytes, errors)) return kExitAborted;
  const Cp437Reply reply = Utf8ReplyToCp437(bytes.view());
  if (reply.notUtf8 > 0)
    errors.WriteLine("wrfedit: " + std::to_string(reply.notUtf8) + (reply.notUtf8 == 1 ? " byte was" : " bytes were") +
                     " no UTF-8 and was read as Latin-1");
  if (reply.replaced > 0) errors.WriteLine("wrfedit: " + UnwritableNotice(reply.replaced, Charset::kCp437));
  return Replace(to, reply.bytes, errors) ? kExitDone : kExitAborted;
}

constexpr std::string_view kUsage[] = {
    "Usage: wrfedit-cp437 --wanted [--charset=SET] REPLY | --to-utf8 REPLY COPY | --to-cp437 COPY REPLY",
    "wrfedit's bridge between a code page 437 reply and an editor in a UTF-8 locale (see wrfedit(1)).",
};

// The two conversions need exactly three arguments, the command included. A wrong number, an
// unknown command or an empty command line falls through to the usage text on the errors console
// and kExitRefused, while --help prints the same lines to out and succeeds.
int Bridge(const std::vector<std::string>& arguments, Console& out, Console& errors) {
  const std::string_view what = arguments.empty() ? "" : std::string_view(arguments[0]);
  if (what == "--help") {
    for (std::string_view line : kUsage) out.WriteLine(line);
    return kExitDone;
  }
  // At least two, not exactly two, because --charset may stand before or after the reply.
  if (what == "--wanted" && arguments.size() >= 2) return Wanted(arguments, errors);
  if (what == "--to-utf8" && arguments.size() == 3) return ToUtf8(arguments[1], arguments[2], errors);
  if (what == "--to-cp437" && arguments.size() == 3) return ToCp437(arguments[1], arguments[2], errors);
  for (std::string_view line : kUsage) errors.WriteLine(line);
  return kExitRefused;
}

}  // namespace
}  // namespace wrf

int main(int argc, char** argv) {
  return wrf::RunProgramMain([&] {
    wrf::StdoutConsole out;
    wrf::StderrConsole errors;
    wrf::EndProgram(wrf::Bridge(std::vector<std::string>(argv + 1, argv + argc), out, errors));
  });
}
