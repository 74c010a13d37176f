// A fresh directory holding the files of wrenfld runs, the runs themselves, and what they left behind.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "testing/program_runner.h"
#include "testing/temp_dir.h"

namespace wrf::testing {

using TextLines = std::vector<std::string>;

// The console lines of a run with the free-memory figure written as "N", so
// that they compare exactly.
TextLines ConsoleLines(const ProgramResult& result);

// The lines a line-mode run opens with: an empty line, the banner, an empty line.
TextLines WithBanner(const TextLines& lines);

// What a quiet run prints while it loads a taglines file.
inline const TextLines kQuietLoad = {"Free mem: N bytes.", "Reading..", "Free mem: N bytes."};

// `parts` one after the other.
TextLines Concat(std::initializer_list<TextLines> parts);

// What a quiet run prints while it prepares a message it will not rewrite whole.
inline const TextLines kQuietPrepare = {"Searching for encoding."};

// What a quiet run that writes a tagline prints.
inline const TextLines kQuietWritten = Concat({kQuietPrepare, kQuietLoad, {"Writing..", "Done."}});
// The same when a tearline block was moved below the tagline.
inline const TextLines kQuietWrittenAboveTearline =
    Concat({kQuietPrepare, kQuietLoad, {"Searching tearline.", "Writing..", "Adding text after tearline.", "Done."}});

inline constexpr const char* kDefaultCustomLine = "___ Wrenfold v1.58";

// What a run appends to the message: an empty line, each tagline line after
// "... ", the custom line; every line ending with `end`.
std::string AppendedBlock(const TextLines& taglineLines, const std::string& end = "\r\n",
                          const std::string& customLine = kDefaultCustomLine);

class WrenfldScene {
 public:
  // The usage counters file, which Changes() leaves out: counting has its own tests.
  static constexpr const char* kCountersFile = "WRFCOUNT.DAT";

  // Runs the built wrenfld in the directory with WRFCFG naming the
  // configuration (WRENFLD.CFG of the directory unless SetConfiguration said
  // otherwise) and LC_ALL set to the locale (C unless SetLocale said otherwise,
  // so that an ASCII reply is code page 437 whatever the tests run under).
  ProgramResult Run(std::vector<std::string> arguments);
  void SetLocale(std::string locale) { locale_ = std::move(locale); }
  // The NAME=VALUE entries every run gets, for starting wrenfld some other way.
  // The user's cache is a directory of the scene's own, outside the one the runs work in.
  TextLines Environment() const { return {"WRFCFG=" + configuration_, "XDG_CACHE_HOME=" + cache_.path()}; }
  const std::string& CacheDirectory() const { return cache_.path(); }

  // `name` is relative to the directory; subdirectories must exist.
  void Put(const std::string& name, const std::string& bytes);
  void MakeDirectory(const std::string& name);
  std::string Get(const std::string& name) const;
  std::string Path(const std::string& name) const { return dir_ / name; }
  void SetConfiguration(std::string path) { configuration_ = std::move(path); }

  // Everything the runs did to the directory since the files were put, by
  // relative name: "+NAME" added, "-NAME" gone, "~NAME" changed; sorted.
  TextLines Changes() const;

 private:
  TempDir cache_;  // made first, so the runs' directory is the current one
  TempDir dir_;
  std::string configuration_ = dir_ / "WRENFLD.CFG";
  std::string locale_ = "C";
  std::map<std::string, std::optional<std::string>> put_;  // name -> bytes; none for a directory
};

}  // namespace wrf::testing
