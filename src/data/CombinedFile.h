#pragma once
// Combined files (".cf"): all plain files of one directory packed into one
// file, as named saves are kept. The format, written and read in one pass:
//   19 bytes  "QUORVELLIAN914 CF1" and a NUL byte;
//   then per file, in directory listing order:
//     the file's name (no directory part) and a NUL byte,
//     its size in bytes, unsigned 32-bit, least significant byte first,
//     the file's bytes.
// No count, index or trailer; subdirectories are left out; a directory
// without files makes no combined file at all.
//
// Every operation prints its own "ERROR (<operation>): ..." lines. The
// comparisons return CFSame, CFDiffer or 0 for an error; the others return
// 1 for success and 0 for failure.
#include <cstddef>
#include <string>

inline constexpr char CFHeaderText[] = "QUORVELLIAN914 CF1";
inline constexpr size_t CFHeaderSize = sizeof CFHeaderText;  // the text and its NUL
// Longest member name accepted when unpacking (the longest file name the
// host allows).
inline constexpr size_t CFMaxMemberName = 255;

enum CFCompareResult { CFSame = 1, CFDiffer = 2 };

// A member name that unpacking accepts: 1 to CFMaxMemberName bytes, no
// path separator, drive colon or control character, not "." or "..".
bool IsValidCFMemberName(const std::string& name);

// Packs the plain files of `src` into `cf`, leaving out what interrupted
// writes and saves left (IsSaveLeftover: ".korva-write-*", ".stage-*",
// ".old-*"; the batch forms skip such subdirectories, and CompareDirs does
// not count such files). The combined file is opened when
// the first file arrives; on a failure it is closed and left as written. A
// file that is the combined file itself (a destination inside the source)
// is skipped. Each member holds exactly the size recorded for it. A file
// whose name unpacking would refuse (IsValidCFMemberName) fails the pack.
int CFCombineDirFiles(const std::string& src, const std::string& cf);
// Whether a file of the source (by name) is packed.
using CFMemberFilter = bool (*)(const std::string& name);
// The same, but the combined file is built in a temporary file beside `cf`
// (".korva-write-<name>-XXXXXX"), flushed to disk and renamed over `cf`
// only when it is complete: a failure half-way leaves the previous `cf` as
// it was and removes the temporary file. A source without files writes
// nothing (success, `cf` untouched). With `keep`, only the files it accepts
// are packed.
int CFCombineDirFilesReplace(const std::string& src, const std::string& cf, CFMemberFilter keep = nullptr);
// Unpacks `cf` into `dest`, creating `dest` when the first member arrives
// (a combined file of only the header creates nothing). A member of that
// name already in `dest` is overwritten; other files there are left alone.
// A member whose data ends before its size fails (the incomplete file is
// removed); a member name that is not IsValidCFMemberName fails before
// anything of it is written. A failed unpack into a directory it created
// removes that directory again. To check an unpack before using it, unpack
// into a fresh staging directory.
int CFUncombineDirFiles(const std::string& cf, const std::string& dest);

// One CFCombineDirFiles per subdirectory S of `src`, into "<dst>\<S>.cf".
int CFCombineAllSubDirs(const std::string& src, const std::string& dst);
// Unpacks "<cfDir>\<S>.cf" of every subdirectory S of `src` into
// "<cfDir>\_TMP_<S>" and compares it with S: CFSame when all are equal (the
// temporary directories are removed), CFDiffer at the first difference (its
// temporary directory stays for inspection), 0 on a failure.
int CFVerifyAllSubDirs(const std::string& src, const std::string& cfDir);
// Unpacks every "<name>.cf" of `cfDir` into "<dst>\<name>".
int CFUncombineAllSubDirs(const std::string& cfDir, const std::string& dst);

// Byte comparison of two files: CFSame, CFDiffer or 0.
int CcmpareFiles(const std::string& a, const std::string& b);
// The plain files of two directories (same names, same bytes): CFSame,
// CFDiffer or 0. Subdirectories are not compared.
int CompareDirs(const std::string& a, const std::string& b);
