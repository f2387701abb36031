/*
 * Decides whether two engine paths name the same place, either as one existing object (same device
 * and inode) or as the same absolute path. ResolvedHostPath makes the path absolute with
 * CurrentDir, tidies it with Normalize, then canonicalises its longest existing prefix with
 * realpath; SamePlace tries SameFileObject first and falls back to comparing resolved paths, which
 * also covers paths that do not exist yet.
 */
#include "data/FileIdentity.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/Files.h"

namespace {
// "a/./b/../c" -> "a/c" on an absolute path (".." at the root stays at the root).
std::string Normalize(const std::string& path) {
  std::vector<std::string> parts;
  size_t pos = 0;
  // Running to size() inclusive also handles the part after the last slash; empty parts from "//"
  // or a trailing "/" are dropped, so "/x//y/" gives "/x/y".
  while (pos <= path.size()) {
    size_t end = path.find('/', pos);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(pos, end - pos);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(std::move(part));
    }
    pos = end + 1;
  }
  std::string out;
  for (const std::string& part : parts) out += "/" + part;
  return out.empty() ? "/" : out;
}

std::string CurrentDir() {
  char buffer[PATH_MAX];
  // Falls back to "/" when getcwd fails.
  return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string("/");
}
}  // namespace

std::string ResolvedHostPath(const std::string& enginePath) {
  const std::string written = HostPath(enginePath);
  const std::string host = Normalize(!written.empty() && written[0] == '/' ? written : CurrentDir() + "/" + written);
  // Resolve the longest prefix that exists; keep the rest as written.
  std::string head = host, tail;
  // Example: if only "/h/g" exists in "/h/g/new/sub", the loop moves "/sub" then "/new" into tail
  // and returns realpath("/h/g") + "/new/sub"; normalizing again turns "/" + "/new" into "/new".
  for (;;) {
    char resolved[PATH_MAX];
    if (::realpath(head.c_str(), resolved)) return Normalize(std::string(resolved) + tail);
    const size_t slash = head.rfind('/');
    if (slash == std::string::npos || head == "/") return host;
    tail = head.substr(slash) + tail;
    head = slash == 0 ? "/" : head.substr(0, slash);
  }
}

bool SameFileObject(const std::string& enginePathA, const std::string& enginePathB) {
  struct stat a, b;
  if (::stat(HostPath(enginePathA).c_str(), &a) != 0 || ::stat(HostPath(enginePathB).c_str(), &b) != 0) return false;
  // Device and inode agree for hard links and for paths through symbolic links, which stat
  // follows.
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool SamePlace(const std::string& enginePathA, const std::string& enginePathB) {
  return SameFileObject(enginePathA, enginePathB) || ResolvedHostPath(enginePathA) == ResolvedHostPath(enginePathB);
}
