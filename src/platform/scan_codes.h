// Scan codes of the extended keys: the byte that follows 0 when the keyboard reads such a key.
#pragma once

namespace wrf::scan {

inline constexpr unsigned char kF1 = 0x3B;  // F2-F10 follow in order up to 44h
inline constexpr unsigned char kF10 = 0x44;
inline constexpr unsigned char kHome = 0x47;
inline constexpr unsigned char kUp = 0x48;
inline constexpr unsigned char kPgUp = 0x49;
inline constexpr unsigned char kLeft = 0x4B;
inline constexpr unsigned char kRight = 0x4D;
inline constexpr unsigned char kEnd = 0x4F;
inline constexpr unsigned char kDown = 0x50;
inline constexpr unsigned char kPgDn = 0x51;
inline constexpr unsigned char kIns = 0x52;
inline constexpr unsigned char kDel = 0x53;
inline constexpr unsigned char kCtrlLeft = 0x73;
inline constexpr unsigned char kCtrlRight = 0x74;
inline constexpr unsigned char kCtrlEnd = 0x75;
inline constexpr unsigned char kCtrlPgDn = 0x76;
inline constexpr unsigned char kCtrlHome = 0x77;
inline constexpr unsigned char kCtrlPgUp = 0x84;

}  // namespace wrf::scan
