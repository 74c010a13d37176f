// The DOS key codes the programs compare against: plain characters and the scan codes of extended keys.
#pragma once

namespace wrf::keys {

// Characters as the BIOS delivers them.
inline constexpr unsigned char kBackspace = 8;
inline constexpr unsigned char kTab = 9;
inline constexpr unsigned char kEnter = 13;
inline constexpr unsigned char kEscape = 27;
inline constexpr unsigned char kCtrlT = 20;
inline constexpr unsigned char kCtrlU = 21;
inline constexpr unsigned char kCtrlY = 25;

// Scan codes of extended keys (they arrive after a 0).
inline constexpr unsigned char kUp = 0x48;
inline constexpr unsigned char kDown = 0x50;
inline constexpr unsigned char kLeft = 0x4B;
inline constexpr unsigned char kRight = 0x4D;
inline constexpr unsigned char kHome = 0x47;
inline constexpr unsigned char kEnd = 0x4F;
inline constexpr unsigned char kPageUp = 0x49;
inline constexpr unsigned char kPageDown = 0x51;
inline constexpr unsigned char kInsert = 0x52;
inline constexpr unsigned char kDelete = 0x53;
inline constexpr unsigned char kCtrlLeft = 0x73;
inline constexpr unsigned char kCtrlRight = 0x74;
inline constexpr unsigned char kCtrlHome = 0x77;
inline constexpr unsigned char kCtrlEnd = 0x75;
inline constexpr unsigned char kCtrlPageUp = 0x84;
inline constexpr unsigned char kCtrlPageDown = 0x76;
inline constexpr unsigned char kF1 = 0x3B, kF2 = 0x3C, kF3 = 0x3D, kF4 = 0x3E, kF5 = 0x3F;
inline constexpr unsigned char kF6 = 0x40, kF7 = 0x41, kF8 = 0x42, kF9 = 0x43, kF10 = 0x44;
// No key of the PC: a character typed that code page 437 cannot hold, whose
// stand-in pair the run's StandIns::typed() holds. Only text fields take it.
inline constexpr unsigned char kTypedStandIn = 0xFE;
inline constexpr unsigned char kShiftF1 = 0x54;
inline constexpr unsigned char kCtrlF1 = 0x5E, kCtrlF7 = 0x64;  // Ctrl-F1 + n - 1 up to Ctrl-F10
inline constexpr unsigned char kAltF1 = 0x68, kAltF2 = 0x69, kAltF10 = 0x71;
inline constexpr unsigned char kAlt1 = 0x78;  // Alt-1 ... Alt-9 follow, then Alt-0
inline constexpr unsigned char kAlt0 = 0x81;
inline constexpr unsigned char kAltEquals = 0x83;
// Alt with a letter: the scan codes of the letter's key, row by row.
inline constexpr unsigned char kAltQ = 0x10, kAltE = 0x12, kAltR = 0x13, kAltT = 0x14, kAltY = 0x15, kAltU = 0x16;
inline constexpr unsigned char kAltA = 0x1E, kAltS = 0x1F, kAltD = 0x20, kAltF = 0x21, kAltG = 0x22, kAltL = 0x26;
inline constexpr unsigned char kAltZ = 0x2C, kAltX = 0x2D, kAltN = 0x31;

// The mouse wheel, one notch, as an extended key: codes no BIOS key has (the
// PC mouse had no wheel), so a program that knows no wheel ignores them.
inline constexpr unsigned char kWheelUp = 0xF0;
inline constexpr unsigned char kWheelDown = 0xF1;

}  // namespace wrf::keys
