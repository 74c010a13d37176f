// Every program's switch table: read by the programs, printed by --help, turned into shell completions.
#pragma once

#include <string_view>

#include "base/program_switches.h"

namespace wrf {

// Holds the switch tables as compile-time data, with a row array, a synopsis array and a
// ProgramSwitches that ties them together for a program. The ProgramSwitches views those arrays
// rather than copying them, so they are declared first and live as long as the program. Rows are
// filled by position: short name, long name, DOS form, argument, description, completion. Their
// order is the order of the help lines. kAllPrograms gathers the tables for code that goes through
// all of them.
inline constexpr Switch kWrenfldSwitchRows[] = {
    {'r', "random", "/R", "", "choose a tagline at random"},
    {'q', "quiet", "/Q", "", "choose at random without windows (for scripts)"},
    {'c', "check-taglines", "/C", "", "force the check for a tagline already there"},
    {'i', "import", "/I", "", "write the tagline into the file, rewriting it"},
    {'g', "random-list", "/G", "", "choose a taglines file from the alternate lists"},
    {'s', "suggest", "/S", "", "choose the taglines file by keywords"},
    {'n', "random-signature", "/N", "", "choose the signature at random"},
    {'o', "random-quote", "/O", "", "choose the quote header at random"},
    {'d', "delete-old", "/D", "", "delete an old tagline first"},
    {'m', "maintenance", "/M", "", "maintenance mode: no message file"},
    {'p', "dry-run", "/P", "", "show the reply it would write, change no file"},
    {'e', "echo", "/E", "ID+|-", "the message area (+ chooses its taglines file)"},
    {'t', "taglines", "/T", "FILE", "use FILE as the taglines file", Completes::kTaglinesFile},
    {'u', "script", "/U", "FILE", "run the script FILE first", Completes::kFile},
    {'k', "skip-tagged", "", "", "do nothing if the reply has a tagline already"},
    {'\0', "reply-charset", "", "SET", "the reply's set (CP437, UTF-8, AUTO)"},
    {'\0', "print", "", "[=text]", "print a tagline block; =text: the tagline alone"},
    {'\0', "setup", "", "", "make ~/.config/wrenfold/ from the samples"},
    {'\0', "check-config", "", "", "list the lines of WRENFLD.CFG that are wrong"},
    {kHelpSwitch.shortName, kHelpSwitch.longName, "", "", "print this text"},
    {kVersionSwitch.shortName, kVersionSwitch.longName, "", "", "print the version"},
};
// The entries leave out the program's name, because HelpLines puts it before each. The first entry
// becomes the "Usage:" line and the rest become "or:" lines.
inline constexpr std::string_view kWrenfldSynopsis[] = {
    "MESSAGE-FILE [/SWITCH]...",
    "[OPTION]... MESSAGE-FILE",
    "/M [/SWITCH]...",
    "--maintenance [OPTION]...",
};
// The opening bracket in "[=text]" is what makes the argument of --print optional. "ID+|-" has
// none, so -e requires an argument, and "-e -" takes the "-" as it. The help and version rows have
// their own wording but borrow the shared names, by which the scan knows where to stop.
inline constexpr ProgramSwitches kWrenfldSwitches{
    "wrenfld", kWrenfldSynopsis, "Puts a tagline under the reply in MESSAGE-FILE, chosen by you or at random.",
    kWrenfldSwitchRows};

// The DOS form here is itself "-f", so ReadCompanionCommandLine turns both -f and --fortune into
// "-f", placed after the operands.
inline constexpr Switch kCookconvSwitchRows[] = {
    {'f', "fortune", "-f", "", "read the inputs as fortune files"}, kHelpSwitch, kVersionSwitch};
inline constexpr std::string_view kCookconvSynopsis[] = {
    "INPUT[.CKE] OUTPUT[.TAG]",
    "[-f] FORTUNE-FILE-OR-DIRECTORY... [OUTPUT.TAG]",
};
inline constexpr ProgramSwitches kCookconvSwitches{
    "cookconv", kCookconvSynopsis, "Converts a file of cookies, or fortune files, into a Wrenfold taglines file.",
    kCookconvSwitchRows};

// The /D row has neither GNU name, so the scan cannot match it: "/D" goes through as an operand,
// and the row serves the help.
inline constexpr Switch kWrfgrabSwitchRows[] = {
    {'\0', "", "/D", "", "skip the taglines the taglines file has already"}, kHelpSwitch, kVersionSwitch};
inline constexpr std::string_view kWrfgrabSynopsis[] = {"MESSAGE-FILE TAGLINES-FILE [/D]"};
inline constexpr ProgramSwitches kWrfgrabSwitches{
    "wrfgrab", kWrfgrabSynopsis, "Appends the taglines found in MESSAGE-FILE to TAGLINES-FILE.", kWrfgrabSwitchRows};

// For programs with no switch of their own. Neither row has a DOS form, so OptionLines leaves that
// column out.
inline constexpr Switch kHelpAndVersionRows[] = {kHelpSwitch, kVersionSwitch};

// Shared by wrfenc and wrfdec, so an edit here changes the usage line of both.
inline constexpr std::string_view kOneFileSynopsis[] = {"FILE"};
inline constexpr ProgramSwitches kWrfencSwitches{
    "wrfenc", kOneFileSynopsis, "Encodes FILE as text to carry in a message, into NAME.WFD in this directory.",
    kHelpAndVersionRows};
inline constexpr Switch kWrfdecSwitchRows[] = {
    {'f', "force", "-f", "", "replace an existing file of the block's name"}, kHelpSwitch, kVersionSwitch};
inline constexpr ProgramSwitches kWrfdecSwitches{
    "wrfdec", kOneFileSynopsis, "Restores the file whose encoded block FILE holds (a message or a .WFD file).",
    kWrfdecSwitchRows};

// One empty entry, not an empty list: HelpLines writes a usage line per entry, so this gives
// "Usage: wrfupd" with nothing after the name.
inline constexpr std::string_view kNoOperandSynopsis[] = {""};
// kNothing is given because the default for operands is kFile, and this program takes none.
inline constexpr ProgramSwitches kWrfupdSwitches{
    "wrfupd", kNoOperandSynopsis, "Adds the 1.58 options to an older WRENFLD.CFG, found as wrenfld finds it.",
    kHelpAndVersionRows, Completes::kNothing};

// The brackets are plain text here and are printed as they stand; the rule about a leading "["
// applies to a row's argument.
inline constexpr std::string_view kOptionalFileSynopsis[] = {"[FILE]"};
inline constexpr ProgramSwitches kWrfxlatSwitches{
    "wrfxlat", kOptionalFileSynopsis, "Edits the character translation table, kept as XLATCHAR lines for WRENFLD.CFG.",
    kHelpAndVersionRows};

// wrfedit is a shell script; its help text is this table's, and a test holds the two together.
inline constexpr Switch kWrfeditSwitchRows[] = {
    {'\0', "charset", "", "SET", "the reply's set, as REPLYCHARSET (CP437, UTF-8)"}, kHelpSwitch, kVersionSwitch};
// Written by hand, not made from the row above, so a change to --charset or its argument must be
// made in both places.
inline constexpr std::string_view kWrfeditSynopsis[] = {"[--charset=SET] FILE"};
inline constexpr ProgramSwitches kWrfeditSwitches{
    "wrfedit", kWrfeditSynopsis, "Runs $VISUAL, $EDITOR or vi on FILE, then wrenfld if the edit changed it.",
    kWrfeditSwitchRows};

// A new program's table must be added here as well, or code that walks this list will not see it.
// The entries are pointers to the tables themselves, not copies.
inline constexpr const ProgramSwitches* kAllPrograms[] = {
    &kWrenfldSwitches, &kCookconvSwitches, &kWrfgrabSwitches, &kWrfencSwitches,
    &kWrfdecSwitches,  &kWrfupdSwitches,   &kWrfxlatSwitches, &kWrfeditSwitches,
};

}  // namespace wrf
