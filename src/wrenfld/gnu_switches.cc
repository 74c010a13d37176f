// The GNU forms of the main program's switches (-q, --quiet ...), turned into the DOS forms it reads.
#include "wrenfld/gnu_switches.h"

namespace wrf {
namespace {

// Good for one Run: the members gather the command line and are not reset. The message file is
// held apart from the other parameters because it must go first, wherever it stood.
class Translation {
 public:
  TranslatedCommandLine Run(const std::vector<std::string>& parameters) {
    SwitchScan scan = ScanSwitches(kWrenfldSwitches, parameters);
    if (!scan.refusal.empty()) return Refused(std::move(scan.refusal));
    for (SwitchUse& use : scan.uses) {
      if (use.row == nullptr)
        Keep(std::move(use.text));
      else
        Apply(*use.row, use.text);
      // The first action or refusal ends the loop. Print and ReplyCharset drop what Refused
      // returns, so their refusals take effect through this test.
      if (out_.action != CommandAction::kRun) return out_;
    }
    // Setup is only noted in the loop and acted on here, so a help switch or a refusal met after
    // it still wins.
    if (setup_) {
      out_.action = CommandAction::kSetup;
      return out_;
    }
    // Must precede the message file check below, since a print names none.
    if (out_.print != TaglinePrint::kNone) return FinishPrint();
    if (!scan.gnuSeen) {
      out_.parameters = parameters;  // the DOS form, untouched
      return out_;
    }
    // /M takes the first place, and a message file, if named too, follows it. For "-rq msg.txt"
    // the result is msg.txt, /R, /Q.
    if (maintenance_)
      out_.parameters.push_back("/M");
    else if (!messageTaken_)
      return Refused("No message file was named (wrenfld --help shows how).");
    if (messageTaken_) out_.parameters.push_back(message_);
    out_.parameters.insert(out_.parameters.end(), rest_.begin(), rest_.end());
    return out_;
  }

 private:
  TranslatedCommandLine Refused(std::string line) {
    out_.action = CommandAction::kRefused;
    out_.refusal = std::move(line);
    return out_;
  }

  // The flag, not an empty message_, tells whether the file was named, so an empty parameter
  // counts as one.
  void Keep(std::string p) {
    if (!messageTaken_) {
      message_ = std::move(p);
      messageTaken_ = true;
    } else {
      rest_.push_back(std::move(p));
    }
  }

  // Switches that need more than a DOS text are picked out by name. The last branch joins text and
  // argument without a space, "/T" and "my.tag" giving "/Tmy.tag"; a new switch with no DOS form
  // therefore needs a branch of its own.
  void Apply(const Switch& s, const std::string& argument) {
    if (s.longName == "help")
      out_.action = CommandAction::kHelp;
    else if (s.longName == "version")
      out_.action = CommandAction::kVersion;
    else if (s.longName == "setup")
      setup_ = true;
    else if (s.longName == "check-config")
      out_.action = CommandAction::kCheckConfig;
    else if (s.longName == "skip-tagged")
      out_.skipTagged = true;
    else if (s.longName == "print")
      Print(argument);
    else if (s.longName == "reply-charset")
      ReplyCharset(argument);
    else if (s.dos == "/M")
      maintenance_ = true;
    else
      rest_.push_back(std::string(s.dos) + argument);
  }

  void Print(const std::string& argument) {
    if (argument.empty())
      out_.print = TaglinePrint::kBlock;
    else if (argument == "text")
      out_.print = TaglinePrint::kText;
    else
      Refused("The switch --print takes =text or nothing (wrenfld --help lists the switches).");
  }

  void ReplyCharset(const std::string& argument) {
    out_.replyCharset = ParseCharsetSetting(argument);
    if (!out_.replyCharset) Refused("The switch --reply-charset takes CP437, UTF-8 or AUTO, not " + argument + ".");
  }

  // A print writes no reply: a quiet run on the null device.
  TranslatedCommandLine FinishPrint() {
    // Tested after the loop, so the order of --print and --maintenance makes no difference.
    if (messageTaken_ || maintenance_)
      return Refused("--print writes no reply: it takes no message file and no --maintenance.");
    out_.parameters = {"NUL", "/Q"};
    out_.parameters.insert(out_.parameters.end(), rest_.begin(), rest_.end());
    return out_;
  }

  TranslatedCommandLine out_;
  std::string message_;
  bool messageTaken_ = false;
  std::vector<std::string> rest_;
  bool maintenance_ = false;
  bool setup_ = false;
};

}  // namespace

TranslatedCommandLine TranslateGnuSwitches(const std::vector<std::string>& parameters) {
  return Translation().Run(parameters);
}

std::vector<std::string> GnuUsageLines() {
  std::vector<std::string> lines = {"The same switches in GNU form (the message file may then stand anywhere):"};
  for (std::string& line : OptionLines(kWrenfldSwitches)) lines.push_back(std::move(line));
  lines.push_back("");
  return lines;
}

}  // namespace wrf
