// DOS file handles: open, create, read, write, close, file stamps, rename, erase.
#pragma once

#include "platform/types.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using DosHandle = int;
constexpr DosHandle kNoHandle = -1;

enum class OpenAccess { Read = 0, Write = 1, ReadWrite = 2 };

// Each returns 0 or the DOS error code, and sets DosError. Read-only files are enforced by the
// layer even for root: opening for writing, creating over and erasing them fail with 5.
[[nodiscard]] int DosOpen(std::string_view path, OpenAccess access, DosHandle& handle);
[[nodiscard]] int DosCreate(std::string_view path, DosHandle& handle); // truncates an existing file
[[nodiscard]] int DosRead(DosHandle handle, void* buffer, std::size_t count, std::size_t& done);
[[nodiscard]] int DosWrite(DosHandle handle, const void* buffer, std::size_t count,
                           std::size_t& done);
// Copies up to count bytes from source's position to target's, within the kernel; done is
// less than count only at the end of the source. DOS_INVALID_FUNCTION, with nothing copied,
// where the kernel cannot copy between these two files (the caller reads and writes instead).
[[nodiscard]] int DosCopyRange(DosHandle source, DosHandle target, std::size_t count,
                               std::size_t& done);
[[nodiscard]] int DosClose(DosHandle handle);
[[nodiscard]] int GetFTime(DosHandle handle, DWORD& packed); // INT 21h 5700h
// INT 21h 5701h; takes effect now and on close.
[[nodiscard]] int SetFTime(DosHandle handle, DWORD packed);
// A copy's stamp: the source's modification time exactly (not cut to the DOS form's two
// seconds), so that other tools see the copy as unchanged; takes effect now and on close.
[[nodiscard]] int CopyFTime(DosHandle source, DosHandle target);

// Not a DOS service: the host's permission bits of the source's file given to the target's
// (the owner's write bit kept), so that a private file stays private on the other side.
[[nodiscard]] int CopyAccessRights(DosHandle source, DosHandle target);

// Rename fails with 5 when the new name exists (as in DOS); it is allowed on read-only files.
[[nodiscard]] int DosRename(std::string_view oldPath, std::string_view newPath);
[[nodiscard]] int DosErase(std::string_view path);

// For copies that must never leave a half target: a new temporary file in the folder of
// target (its DOS path returned in tempPath), and the atomic replacement of target by it.
[[nodiscard]] int CreateTempBeside(std::string_view target, std::string& tempPath,
                                   DosHandle& handle);
[[nodiscard]] int ReplaceFile(std::string_view tempPath, std::string_view target);
// For a copy to a name that is not there yet: a file beside target that has no name until
// PlaceUnnamedFile gives it target's, so that a run killed meanwhile leaves nothing behind
// (tempPath then empty); where the volume offers no such files, as CreateTempBeside.
[[nodiscard]] int CreateStagingBeside(std::string_view target, std::string& tempPath,
                                      DosHandle& handle);
// Takes a copy made ahead of its turn (copies_ahead.h) as the staged copy of the file open as
// source to target, in place of the file CreateStagingBeside makes for a missing target (named
// false) or CreateTempBeside for an existing one (named: the copy takes a temporary name, in
// tempPath). True only where the copy is of that very file, unchanged since, and lies in the
// folder target resolves to now; it holds the source's data and permission bits, not yet its
// stamp. False leaves copy to be dropped and sets nothing.
class AheadCopy;
[[nodiscard]] bool TakeCopyAhead(AheadCopy& copy, DosHandle source, std::string_view target,
                                 bool named, std::string& tempPath, DosHandle& handle);
// Gives the unnamed file open as handle the name target, which must not exist.
[[nodiscard]] int PlaceUnnamedFile(DosHandle handle, std::string_view target);
