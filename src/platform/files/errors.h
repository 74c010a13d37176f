// File error codes: the DOS error numbers the programs report, and their POSIX sources.
#pragma once

namespace wrf::files {

// 0 is success; other values are the DOS error numbers the programs report.
using ErrorCode = int;
inline constexpr ErrorCode kOk = 0;
inline constexpr ErrorCode kFileNotFound = 2;
inline constexpr ErrorCode kPathNotFound = 3;
inline constexpr ErrorCode kTooManyOpenFiles = 4;
inline constexpr ErrorCode kAccessDenied = 5;
inline constexpr ErrorCode kFileExists = 80;
inline constexpr ErrorCode kDiskReadError = 100;
inline constexpr ErrorCode kDiskWriteError = 101;
inline constexpr ErrorCode kFileNotOpen = 103;

ErrorCode ErrorFromErrno(int err);

}  // namespace wrf::files
