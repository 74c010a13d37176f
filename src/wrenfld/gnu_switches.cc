// The GNU forms of the main program's switches (-q, --quiet ...), turned into the DOS forms it reads.
#include "wrenfld/gnu_switches.h"

#include <algorithm>

namespace wrf {
namespace {

constexpr std::size_t kUsageNameWidth = 28;
constexpr std::size_t kUsageDosWidth = 4;

const GnuSwitch* FindLong(std::string_view name) {
  auto it = std::find_if(std::begin(kGnuSwitches), std::end(kGnuSwitches),
                         [&](const GnuSwitch& s) { return s.longName == name; });
  return it == std::end(kGnuSwitches) ? nullptr : &*it;
}

bool HasOptionalArgument(const GnuSwitch& s) { return s.argument.starts_with('['); }

const GnuSwitch* FindShort(char name) {
  auto it = std::find_if(std::begin(kGnuSwitches), std::end(kGnuSwitches),
                         [&](const GnuSwitch& s) { return s.shortName != '\0' && s.shortName == name; });
  return it == std::end(kGnuSwitches) ? nullptr : &*it;
}

class Translation {
 public:
  explicit Translation(const std::vector<std::string>& parameters) : in_(parameters) {}

  TranslatedCommandLine Run() {
    bool switchesEnded = false;
    for (next_ = 0; next_ < in_.size() && !decided();) {
      const std::string& p = in_[next_++];
      if (switchesEnded || p.size() < 2 || p[0] != '-') {
        Keep(p);
      } else if (p == "--") {
        switchesEnded = true;
        gnuSeen_ = true;
      } else if (p.starts_with("--")) {
        Long(p);
      } else {
        Short(p);
      }
    }
    return Finish();
  }

 private:
  bool decided() const { return out_.action != CommandAction::kRun; }

  void Keep(const std::string& p) {
    if (message_.empty() && !messageTaken_) {
      message_ = p;
      messageTaken_ = true;
    } else {
      rest_.push_back(p);
    }
  }

  void Refuse(std::string line) {
    out_.action = CommandAction::kRefused;
    out_.refusal = std::move(line);
  }

  // The argument of `written` (the parameter as typed): `glued` when it is not
  // empty, else the next parameter.
  bool TakeArgument(std::string_view written, std::string_view glued, bool hasGlued, std::string& argument) {
    if (hasGlued) {
      argument = std::string(glued);
      return true;
    }
    if (next_ < in_.size()) {
      argument = in_[next_++];
      return true;
    }
    Refuse("The switch " + std::string(written) + " needs an argument (wrenfld --help lists the switches).");
    return false;
  }

  void Apply(const GnuSwitch& s, const std::string& argument) {
    gnuSeen_ = true;
    if (s.longName == "help") out_.action = CommandAction::kHelp;
    else if (s.longName == "version") out_.action = CommandAction::kVersion;
    else if (s.longName == "setup") setup_ = true;
    else if (s.longName == "check-config") out_.action = CommandAction::kCheckConfig;
    else if (s.longName == "skip-tagged") out_.skipTagged = true;
    else if (s.longName == "print") Print(argument);
    else if (s.longName == "reply-charset") ReplyCharset(argument);
    else if (s.dos == "/M") maintenance_ = true;
    else rest_.push_back(std::string(s.dos) + argument);
  }

  void Print(const std::string& argument) {
    if (argument.empty()) out_.print = TaglinePrint::kBlock;
    else if (argument == "text") out_.print = TaglinePrint::kText;
    else Refuse("The switch --print takes =text or nothing (wrenfld --help lists the switches).");
  }

  void ReplyCharset(const std::string& argument) {
    out_.replyCharset = ParseCharsetSetting(argument);
    if (!out_.replyCharset) Refuse("The switch --reply-charset takes CP437, UTF-8 or AUTO, not " + argument + ".");
  }

  void Long(const std::string& p) {
    std::size_t equals = p.find('=');
    std::string_view name = std::string_view(p).substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    const GnuSwitch* s = FindLong(name);
    if (s == nullptr || (s->argument.empty() && equals != std::string::npos)) return Refuse(UnknownSwitchLine(p));
    std::string argument;
    if (HasOptionalArgument(*s)) {
      if (equals != std::string::npos) argument = p.substr(equals + 1);
    } else if (!s->argument.empty() &&
               !TakeArgument("--" + std::string(name), equals == std::string::npos ? "" : p.substr(equals + 1),
                             equals != std::string::npos, argument)) {
      return;
    }
    Apply(*s, argument);
  }

  // Short switches may be bundled ("-rq"); one that takes an argument takes the rest.
  void Short(const std::string& p) {
    for (std::size_t i = 1; i < p.size(); ++i) {
      const GnuSwitch* s = FindShort(p[i]);
      if (s == nullptr) return Refuse(UnknownSwitchLine(p.size() == 2 ? p : "-" + std::string(1, p[i])));
      std::string argument;
      if (!s->argument.empty() && !HasOptionalArgument(*s)) {
        std::string_view rest = std::string_view(p).substr(i + 1);
        if (!TakeArgument("-" + std::string(1, p[i]), rest, !rest.empty(), argument)) return;
        Apply(*s, argument);
        return;
      }
      Apply(*s, argument);
      if (decided()) return;
    }
  }

  TranslatedCommandLine Finish() {
    if (decided()) return out_;
    if (setup_) {
      out_.action = CommandAction::kSetup;
      return out_;
    }
    if (out_.print != TaglinePrint::kNone) return FinishPrint();
    if (!gnuSeen_) {
      out_.parameters = in_;  // the DOS form, untouched
      return out_;
    }
    if (maintenance_) {
      out_.parameters.push_back("/M");
      if (messageTaken_) out_.parameters.push_back(message_);
    } else if (messageTaken_) {
      out_.parameters.push_back(message_);
    } else {
      Refuse("No message file was named (wrenfld --help shows how).");
      return out_;
    }
    out_.parameters.insert(out_.parameters.end(), rest_.begin(), rest_.end());
    return out_;
  }

  // A print writes no reply: a quiet run on the null device.
  TranslatedCommandLine FinishPrint() {
    if (messageTaken_ || maintenance_) {
      Refuse("--print writes no reply: it takes no message file and no --maintenance.");
      return out_;
    }
    out_.parameters = {"NUL", "/Q"};
    out_.parameters.insert(out_.parameters.end(), rest_.begin(), rest_.end());
    return out_;
  }

  const std::vector<std::string>& in_;
  std::size_t next_ = 0;
  TranslatedCommandLine out_;
  std::string message_;
  bool messageTaken_ = false;
  std::vector<std::string> rest_;
  bool gnuSeen_ = false;
  bool maintenance_ = false;
  bool setup_ = false;
};

}  // namespace

std::string UnknownSwitchLine(std::string_view parameter) {
  return "Unknown switch " + std::string(parameter) +
         ": switches start with \"/\" or \"-\" (wrenfld --help lists them).";
}

TranslatedCommandLine TranslateGnuSwitches(const std::vector<std::string>& parameters) {
  return Translation(parameters).Run();
}

std::vector<std::string> GnuUsageLines() {
  std::vector<std::string> lines = {"The same switches in GNU form (the message file may then stand anywhere):"};
  for (const GnuSwitch& s : kGnuSwitches) {
    std::string line = s.shortName ? std::string("  -") + s.shortName + ", " : std::string("      ");
    line += "--" + std::string(s.longName);
    if (!s.argument.empty()) line += (HasOptionalArgument(s) ? "" : "=") + std::string(s.argument);
    line.resize(std::max(line.size() + 1, kUsageNameWidth), ' ');
    std::string dos(s.dos);
    dos.resize(kUsageDosWidth, ' ');
    lines.push_back(line + dos + std::string(s.what));
  }
  lines.push_back("");
  return lines;
}

}  // namespace wrf
