// Packing a directory into a combined file and back, the batch forms over
// all subdirectories, and the file and directory comparisons.
#include "data/CombinedFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

#include "data/DataStrings.h"
#include "data/DirWalker.h"
#include "platform/Files.h"
#include "platform/SaveTransaction.h"
#include "text/Output.h"

namespace {

constexpr size_t BlockSize = 4096;
constexpr size_t CompareBlockSize = 2048;
constexpr size_t MaxStrippedName = 512;

struct Identity {
  dev_t dev;
  ino_t ino;
  bool operator==(const Identity&) const = default;
};

std::optional<Identity> IdentityOfHost(const std::string& host) {
  struct stat st;
  if (::stat(host.c_str(), &st) != 0) return std::nullopt;
  return Identity{st.st_dev, st.st_ino};
}

std::string Join(const std::string& dir, const std::string& name) { return dir + "\\" + name; }

// Where a pack writes: the combined file itself, or a temporary file beside
// it that replaces it once complete.
struct PackTarget {
  std::string cf;  // engine path, for the messages
  bool replace = false;
  CFMemberFilter keep = nullptr;  // files left out when it says no
  FILE* file = nullptr;
  std::string tempHost;

  FILE* Open() {
    if (!replace) return file = AOpenFile(cf, "wb");
    const std::string host = HostPath(cf);
    const size_t slash = host.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : host.substr(0, slash);
    const std::string name = slash == std::string::npos ? host : host.substr(slash + 1);
    // The prefix of the engine's temporary files: a leftover of a kill is
    // removed with the other leftovers of the save directory.
    std::string temp = dir + "/.korva-write-" + name + "-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return nullptr;
    ::fchmod(fd, 0644);
    file = ::fdopen(fd, "wb");
    if (!file) {
      ::close(fd);
      ::unlink(temp.c_str());
      return nullptr;
    }
    tempHost = temp;
    return file;
  }

  // Closes the output; when replacing, a complete file is flushed to disk
  // and renamed into place, an incomplete one removed. False when the file
  // could not be completed.
  bool Finish(bool complete) {
    if (!file) return complete;
    bool ok = complete && std::fflush(file) == 0 && (!replace || ::fsync(::fileno(file)) == 0);
    if (std::fclose(file) != 0) ok = false;
    file = nullptr;
    if (!replace) return ok;
    const std::string host = HostPath(cf);
    if (ok && ::rename(tempHost.c_str(), host.c_str()) != 0) ok = false;
    if (!ok) {
      ::unlink(tempHost.c_str());
      return false;
    }
    const size_t slash = host.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : host.substr(0, slash);
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
      ::fsync(dirFd);
      ::close(dirFd);
    }
    return true;
  }
};

// One member: name, NUL, the 4-byte size and exactly `size` bytes of the file.
bool PackMember(FILE* out, FILE* in, const std::string& name, uint32_t size, const std::string& path) {
  const uint8_t sizeBytes[4] = {uint8_t(size), uint8_t(size >> 8), uint8_t(size >> 16), uint8_t(size >> 24)};
  const size_t nameBytes = name.size() + 1;
  size_t put = std::fwrite(name.c_str(), 1, nameBytes, out);
  if (put == nameBytes) put += std::fwrite(sizeBytes, 1, 4, out);
  if (put != nameBytes + 4) {
    PrintLine("ERROR (CFCombineDirFiles): Failed to write full block (%d read, %d written)", int(nameBytes + 4),
              int(put));
    return false;
  }
  char block[BlockSize];
  uint32_t left = size;
  while (left > 0) {
    const size_t want = left < BlockSize ? left : BlockSize;
    const size_t got = std::fread(block, 1, want, in);
    if (got == 0) {
      // The file became shorter than the size already written for it.
      PrintLine("ERROR (CFCombineDirFiles): Could not read file: %s", path.c_str());
      return false;
    }
    const size_t written = std::fwrite(block, 1, got, out);
    if (written != got) {
      PrintLine("ERROR (CFCombineDirFiles): Failed to write full block (%d read, %d written)", int(got),
                int(written));
      return false;
    }
    left -= uint32_t(got);
  }
  return true;
}

int Combine(const std::string& src, PackTarget& target) {
  if (!ADirExists(src)) {
    PrintLine("ERROR (CFCombineDirFiles): Directory does not exist: %s", src.c_str());
    return 0;
  }
  // The combined file may lie inside the source: it is never packed into itself.
  const std::optional<Identity> targetId = IdentityOfHost(HostPath(target.cf));
  DirWalker walker;
  if (!walker.Begin(src)) {
    PrintLine("ERROR (CFCombineDirFiles): Directory does not exist: %s", src.c_str());
    return 0;
  }
  bool ok = true;
  while (const char* entry = walker.NextFile()) {
    const std::string name = entry;
    const std::string path = Join(src, name);
    if (targetId || !target.tempHost.empty()) {
      const std::optional<Identity> id = IdentityOfHost(HostPath(path));
      if (id && (id == targetId || (!target.tempHost.empty() && id == IdentityOfHost(target.tempHost)))) continue;
    }
    if (target.keep && !target.keep(name)) continue;
    // What an interrupted write or save left (".korva-write-*", ".stage-*",
    // ".old-*") belongs to no save: a packed save never carries it.
    if (IsSaveLeftover(name)) continue;
    // A name that could not be unpacked again is refused rather than left out.
    if (!IsValidCFMemberName(name)) {
      PrintLine("ERROR (CFCombineDirFiles): Invalid file name: %s", path.c_str());
      target.Finish(false);
      return 0;
    }
    if (!target.file) {
      if (!target.Open()) {
        PrintLine("ERROR (CFCombineDirFiles): Could not open file: %s", target.cf.c_str());
        return 0;
      }
      if (std::fwrite(CFHeaderText, 1, CFHeaderSize, target.file) != CFHeaderSize) {
        PrintLine("ERROR (CFCombineDirFiles): Failed to write full block (%d read, %d written)", int(CFHeaderSize), 0);
        ok = false;
        break;
      }
    }
    int64_t size = 0;
    if (!GetFileSize(&size, path)) {
      PrintLine("ERROR (CFCombineDirFiles): Could not get size of file: %s", path.c_str());
      ok = false;
      break;
    }
    if (size < 0 || size > int64_t(UINT32_MAX)) {
      PrintLine("ERROR (CFCombineDirFiles): File too large: %s", path.c_str());
      ok = false;
      break;
    }
    FILE* in = AOpenFile(path, "rb");
    if (!in) {
      PrintLine("ERROR (CFCombineDirFiles): Could not open file: %s", path.c_str());
      ok = false;
      break;
    }
    ok = PackMember(target.file, in, name, uint32_t(size), path);
    std::fclose(in);
    if (!ok) break;
  }
  walker.End();
  const bool opened = target.file != nullptr;
  if (!target.Finish(ok) && ok && opened) {
    PrintLine("ERROR (CFCombineDirFiles): Could not write file: %s", target.cf.c_str());
    return 0;
  }
  return ok ? 1 : 0;
}

// Reads bytes up to a NUL. Returns the count read before it (the NUL is
// consumed); *ended is set when the end of the file came first. At most
// `max` bytes are kept; *tooLong is set when more came.
size_t ReadToNul(FILE* in, std::string* out, size_t max, bool* ended, bool* tooLong) {
  size_t count = 0;
  *ended = *tooLong = false;
  for (;;) {
    const int c = std::fgetc(in);
    if (c == EOF) {
      *ended = true;
      return count;
    }
    if (c == 0) return count;
    if (out) {
      if (out->size() >= max) {
        *tooLong = true;
        return count;
      }
      out->push_back(char(c));
    }
    ++count;
  }
}

bool IsSymlink(const std::string& host) {
  struct stat st;
  return ::lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Copies one member's data to `path` (engine path, for the messages) at
// `host`; false after the message.
bool UnpackMember(FILE* in, const std::string& cf, const std::string& path, const std::string& host, uint32_t size) {
  // A link in the destination is never followed: it could point anywhere.
  FILE* out = IsSymlink(host) ? nullptr : std::fopen(host.c_str(), "wb");
  if (!out) {
    PrintLine("ERROR (CFUncombineDirFiles): Could not open file: %s", path.c_str());
    return false;
  }
  char block[BlockSize];
  uint32_t left = size;
  bool ok = true;
  while (left > 0) {
    const size_t want = left < BlockSize ? left : BlockSize;
    const size_t got = std::fread(block, 1, want, in);
    if (got == 0) break;
    const size_t written = std::fwrite(block, 1, got, out);
    if (written != got) {
      PrintLine("ERROR (CFUncombineDirFiles): Failed to write full block to %s (%d read, %d written)", path.c_str(),
                int(got), int(written));
      ok = false;
      break;
    }
    left -= uint32_t(got);
  }
  if (std::fclose(out) != 0 && ok) {
    PrintLine("ERROR (CFUncombineDirFiles): Could not write file: %s", path.c_str());
    ok = false;
  }
  if (ok && left > 0) {
    PrintLine("ERROR (CFUncombineDirFiles): File %s ends early (%u of %u bytes) in %s", path.c_str(),
              unsigned(size - left), unsigned(size), cf.c_str());
    ok = false;
  }
  if (!ok) ::unlink(host.c_str());  // an incomplete member is no file of the save
  return ok;
}

int Uncombine(FILE* in, const std::string& cf, const std::string& dest) {
  bool ended = false, tooLong = false;
  if (ReadToNul(in, nullptr, 0, &ended, &tooLong) == 0 || ended) {
    PrintLine("ERROR (CFUncombineDirFiles): Missing header in %s", cf.c_str());
    return 0;
  }
  bool destExists = ADirExists(dest);
  // In a directory made here every member is a new name: its host path is
  // joined directly instead of being looked up in a growing directory.
  std::string freshHostDir;
  for (;;) {
    std::string name;
    const size_t count = ReadToNul(in, &name, CFMaxMemberName, &ended, &tooLong);
    if (tooLong) {
      PrintLine("ERROR (CFUncombineDirFiles): Internal file name too long in %s", cf.c_str());
      return 0;
    }
    if (count == 0) {
      if (ended) return 1;
      PrintLine("ERROR (CFUncombineDirFiles): Missing internal file name in %s", cf.c_str());
      return 0;
    }
    const std::string path = Join(dest, name);
    uint8_t sizeBytes[4];
    if (ended || std::fread(sizeBytes, 1, 4, in) != 4) {
      PrintLine("ERROR (CFUncombineDirFiles): Could not read size of file: %s (from %s)", path.c_str(), cf.c_str());
      return 0;
    }
    if (!IsValidCFMemberName(name)) {
      PrintLine("ERROR (CFUncombineDirFiles): Invalid internal file name in %s", cf.c_str());
      return 0;
    }
    const uint32_t size =
        uint32_t(sizeBytes[0]) | uint32_t(sizeBytes[1]) << 8 | uint32_t(sizeBytes[2]) << 16 | uint32_t(sizeBytes[3]) << 24;
    if (!destExists) {
      if (!AMakeDir(dest)) {
        PrintLine("ERROR (CFUncombineDirFiles): Could not create destination directory: %s", dest.c_str());
        return 0;
      }
      destExists = true;
      freshHostDir = HostPath(dest);
    }
    const std::string host = freshHostDir.empty() ? HostPath(path) : freshHostDir + "/" + name;
    if (!UnpackMember(in, cf, path, host, size)) return 0;
  }
}

}  // namespace

bool IsValidCFMemberName(const std::string& name) {
  if (name.empty() || name.size() > CFMaxMemberName || name == "." || name == "..") return false;
  for (unsigned char c : name)
    if (c == '/' || c == '\\' || c == ':' || c < 0x20 || c == 0x7F) return false;
  return true;
}

int CFCombineDirFiles(const std::string& src, const std::string& cf) {
  PackTarget target;
  target.cf = cf;
  return Combine(src, target);
}

int CFCombineDirFilesReplace(const std::string& src, const std::string& cf, CFMemberFilter keep) {
  PackTarget target;
  target.cf = cf;
  target.replace = true;
  target.keep = keep;
  return Combine(src, target);
}

int CFUncombineDirFiles(const std::string& cf, const std::string& dest) {
  FILE* in = AOpenFile(cf, "rb");
  if (!in) {
    PrintLine("ERROR (CFUncombineDirFiles): Could not open file: %s", cf.c_str());
    return 0;
  }
  const bool destExisted = ADirExists(dest);
  const int result = Uncombine(in, cf, dest);
  std::fclose(in);
  // A failed unpack into a directory of its own making leaves nothing behind.
  if (!result && !destExisted && ADirExists(dest)) ADeleteDir(dest);
  return result;
}

int CFCombineAllSubDirs(const std::string& src, const std::string& dst) {
  DirWalker walker;
  if (!walker.Begin(src)) {
    PrintLine("ERROR (CFCombineAllSubDirs): Directory does not exist: %s", src.c_str());
    return 0;
  }
  while (const char* sub = walker.NextSubDir()) {
    if (IsSaveLeftover(sub)) continue;  // a save being built or swapped
    const std::string from = Join(src, sub);
    const std::string to = Join(dst, std::string(sub) + ".cf");
    if (!CFCombineDirFiles(from, to)) {
      PrintLine("ERROR (CFCombineAllSubDirs): Failed to combine %s to %s", from.c_str(), to.c_str());
      return 0;
    }
  }
  return 1;
}

int CFVerifyAllSubDirs(const std::string& src, const std::string& cfDir) {
  DirWalker walker;
  if (!walker.Begin(src)) {
    PrintLine("ERROR (CFVerifyAllSubDirs): Directory does not exist: %s", src.c_str());
    return 0;
  }
  while (const char* entry = walker.NextSubDir()) {
    const std::string sub = entry;
    // The verification's own unpack directories (kept from a difference
    // found earlier) are no source directories.
    if (sub.compare(0, 5, "_TMP_") == 0 || IsSaveLeftover(sub)) continue;
    const std::string cf = Join(cfDir, sub + ".cf");
    const std::string temp = Join(cfDir, "_TMP_" + sub);
    // Files left in a temporary directory by an earlier run would count as
    // differences: start from an empty one.
    if (ADirExists(temp) && !ADeleteDir(temp)) {
      PrintLine("ERROR (CFVerifyAllSubDirs): Failed to delete %s", temp.c_str());
      return 0;
    }
    if (!CFUncombineDirFiles(cf, temp)) {
      PrintLine("ERROR (CFVerifyAllSubDirs): Failed to uncombine %s to %s", cf.c_str(), temp.c_str());
      return 0;
    }
    const int same = CompareDirs(Join(src, sub), temp);
    if (same == CFDiffer) return CFDiffer;
    if (same != CFSame) return 0;
    if (!ADeleteDir(temp)) {
      PrintLine("ERROR (CFVerifyAllSubDirs): Failed to delete %s", temp.c_str());
      return 0;
    }
  }
  return CFSame;
}

int CFUncombineAllSubDirs(const std::string& cfDir, const std::string& dst) {
  DirWalker walker;
  if (!walker.Begin(cfDir)) {
    PrintLine("ERROR (CFUncombineAllSubDirs): Directory does not exist: %s", cfDir.c_str());
    return 0;
  }
  while (const char* file = walker.NextFile()) {
    const char* ext = GetExtension(file);
    if (!ext || std::strcmp(ext, "cf") != 0) continue;
    const std::string stem = StripExtension(file, MaxStrippedName);
    if (stem.empty()) {
      PrintLine("ERROR (CFUncombineAllSubDirs): Failed to get uncombine dir name from %s", file);
      return 0;
    }
    const std::string from = Join(cfDir, file);
    const std::string to = Join(dst, stem);
    if (!CFUncombineDirFiles(from, to)) {
      PrintLine("ERROR (CFUncombineAllSubDirs): Failed to uncombine %s to %s", from.c_str(), to.c_str());
      return 0;
    }
  }
  return 1;
}

int CcmpareFiles(const std::string& a, const std::string& b) {
  int64_t sizeA = 0, sizeB = 0;
  if (!GetFileSize(&sizeA, a)) {
    PrintLine("ERROR (CcmpareFiles): Could not get size of file: %s", a.c_str());
    return 0;
  }
  if (!GetFileSize(&sizeB, b)) {
    PrintLine("ERROR (CcmpareFiles): Could not get size of file: %s", b.c_str());
    return 0;
  }
  if (sizeA != sizeB) return CFDiffer;
  FILE* fa = AOpenFile(a, "rb");
  if (!fa) {
    PrintLine("ERROR (CcmpareFiles): Could not open file: %s", a.c_str());
    return 0;
  }
  FILE* fb = AOpenFile(b, "rb");
  if (!fb) {
    std::fclose(fa);
    PrintLine("ERROR (CcmpareFiles): Could not open file: %s", b.c_str());
    return 0;
  }
  int result = CFSame;
  char blockA[CompareBlockSize], blockB[CompareBlockSize];
  for (;;) {
    const size_t gotA = std::fread(blockA, 1, sizeof blockA, fa);
    const size_t gotB = std::fread(blockB, 1, sizeof blockB, fb);
    if (gotA != gotB) {
      result = CFDiffer;
      break;
    }
    if (gotA == 0) break;
    if (std::memcmp(blockA, blockB, gotA) != 0) {
      result = CFDiffer;
      break;
    }
  }
  std::fclose(fa);
  std::fclose(fb);
  return result;
}

int CompareDirs(const std::string& a, const std::string& b) {
  DirWalker walker;
  if (!walker.Begin(a)) {
    PrintLine("ERROR (CompareDirs): Directory does not exist: %s", a.c_str());
    return 0;
  }
  // Leftovers of interrupted writes are never packed: they are no difference.
  while (const char* file = walker.NextFile()) {
    if (IsSaveLeftover(file)) continue;
    const std::string other = Join(b, file);
    if (!AFileExists(other) && !ADirExists(other)) return CFDiffer;
    const int same = CcmpareFiles(Join(a, file), other);
    if (same != CFSame) return same;
  }
  if (!walker.Begin(b)) {
    PrintLine("ERROR (CompareDirs): Directory does not exist: %s", b.c_str());
    return 0;
  }
  while (const char* file = walker.NextFile()) {
    if (IsSaveLeftover(file)) continue;
    const std::string other = Join(a, file);
    if (!AFileExists(other) && !ADirExists(other)) return CFDiffer;
  }
  return CFSame;
}
