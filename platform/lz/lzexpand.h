// LZStart / LZOpenFile / CopyLZFile / LZClose / LZDone: LZEXPAND over libmspack, on DOS paths.
#pragma once

#include "platform/types.h"

#include <string>
#include <string_view>

using HFILE = int;

// LZOpenFile styles (OpenFile's OF_ values).
enum : WORD {
    OF_READ = 0x0000,
    OF_WRITE = 0x0001,
    OF_READWRITE = 0x0002,
    OF_CREATE = 0x1000,
};

// The negative results of the LZ functions.
enum : int {
    LZERROR_BADINHANDLE = -1,
    LZERROR_BADOUTHANDLE = -2,
    LZERROR_READ = -3,
    LZERROR_WRITE = -4,
    LZERROR_GLOBALLOC = -5,
    LZERROR_GLOBLOCK = -6,
    LZERROR_BADVALUE = -7,
    LZERROR_UNKNOWNALG = -8,
};

// OpenFile's record: the full DOS path that was opened and the DOS error of a failure.
struct OFSTRUCT {
    BYTE fFixedDisk = 1;
    WORD nErrCode = 0;
    std::string szPathName;
};

// Starts a series of copies; 1 on success.
[[nodiscard]] int LZStart();
void LZDone();

// OF_READ opens an existing file. OF_CREATE prepares a target: it fails on a read-only file or
// a folder, and on a folder that cannot take a new file. Nothing is written to the target's
// name until CopyLZFile succeeds, so a target that is never copied into stays as it was.
// The handle, or LZERROR_BADINHANDLE (-1) with reOpen.nErrCode set to the DOS error.
[[nodiscard]] HFILE LZOpenFile(std::string_view fileName, OFSTRUCT& reOpen, WORD style);

// Expands an SZDD-compressed source into the target, or copies any other source byte for byte.
// The target receives the source's modification time and replaces the old target atomically.
// The bytes written, or a negative LZERROR_ code (the old target then stays untouched).
[[nodiscard]] long CopyLZFile(HFILE source, HFILE target);

// Closes either kind of handle; a target that was not copied into leaves no trace.
void LZClose(HFILE file);
