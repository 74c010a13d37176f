// wrenfld --setup: the user's configuration directory made from the installed samples.
#include "wrenfld/first_run.h"

#include <string>

#include "platform/crash.h"
#include "platform/exit.h"
#include "platform/files.h"

namespace wrf {
namespace {

constexpr std::size_t kCopyBlock = 8192;

// The crash report is switched off before EndProgram, so that a planned end, even one with
// kExitAborted, is not reported as a run-time error.
[[noreturn]] void End(Console& console, std::string_view line, int status) {
  console.WriteLine(line);
  SwitchOffCrashReport();
  EndProgram(status);
}

// Copies the bytes of `from` into the new file `to`.
files::ErrorCode CopyFile(const std::string& from, const std::string& to) {
  files::ByteFile in, out;
  if (files::ErrorCode error = in.Open(from, files::ByteFile::Mode::kRead); error != files::kOk) return error;
  if (files::ErrorCode error = out.Open(to, files::ByteFile::Mode::kCreate); error != files::kOk) return error;
  char block[kCopyBlock];
  for (std::size_t got = 0;;) {
    if (files::ErrorCode error = in.Read(block, sizeof block, &got); error != files::kOk) return error;
    // A successful read of zero bytes marks the end of the file, so an empty sample gives an empty
    // copy.
    if (got == 0) break;
    if (files::ErrorCode error = out.Write(block, got); error != files::kOk) return error;
  }
  in.Close();
  // The result of closing is passed on, as a write may fail only when the file is closed.
  return out.Close();
}

}  // namespace

void RunSetup(const ConfigurationPlaces& places, Console& console) {
  const std::string config = UserConfigurationPath(kSampleFiles[0], places);
  // This must come before the substr below: with an empty path its length, 0 minus the name's 11,
  // would wrap around.
  if (config.empty())
    End(console, "Neither XDG_CONFIG_HOME nor HOME is set: no place for the configuration.", kExitAborted);
  // Only the file name is cut off, so the separator stays and names can be appended directly.
  const std::string target = config.substr(0, config.size() - kSampleFiles[0].size());
  const std::string samples = SampleDirectory(places);
  // Checked before anything is created, so a second --setup leaves the directory as it was.
  if (files::Exists(config)) End(console, config + " is there already; nothing was changed.", kExitAborted);
  if (samples.empty() || !files::Exists(samples + std::string(kSampleFiles[0])))
    End(console, "No samples in " + samples + ": is Wrenfold installed?", kExitAborted);
  if (files::MakeDirectories(target) != files::kOk) End(console, "Cannot create " + target, kExitAborted);

  std::string copied;
  for (std::string_view name : kSampleFiles) {
    const std::string from = samples + std::string(name);
    const std::string to = target + std::string(name);
    // The configuration passed both tests above; for the taglines files, a missing sample or a
    // file already in place is skipped and not named in the closing line.
    if (!files::Exists(from) || files::Exists(to)) continue;
    if (CopyFile(from, to) != files::kOk) End(console, "Cannot write " + to, kExitAborted);
    copied += (copied.empty() ? "" : ", ") + std::string(name);
  }
  console.WriteLine("Wrote " + copied + " to " + target);
  End(console, "Edit " + config + " to suit you; \"man wrenfld\" describes every setting.", kExitDone);
}

}  // namespace wrf
