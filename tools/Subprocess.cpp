/*
 * Starts a program with posix_spawn and waits for it, killing it if a time bound passes.
 * RunProcess sets output redirection and the working directory as spawn file actions, then hands
 * the pid to WaitBounded. WaitBounded polls a pidfd when the kernel offers one and otherwise
 * retries every 5 ms. StatusOf folds the raw wait status into one number.
 */
#include "tools/Subprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <thread>

extern char** environ;

namespace {

// Exit 3 gives 3; an end by SIGKILL (9) gives 137; anything else gives -1.
int StatusOf(int raw) {
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
  return -1;
}

// Waits for `pid` up to `timeoutSeconds` (0: without bound). False when the
// bound passed first. A process file descriptor lets poll wait without
// waking; kernels without one are asked every few milliseconds.
bool WaitBounded(pid_t pid, double timeoutSeconds, int& raw) {
  if (timeoutSeconds <= 0) return waitpid(pid, &raw, 0) == pid;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  // A negative result means there is no pidfd, and the loop then sleeps instead of polling.
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  for (;;) {
    const pid_t done = waitpid(pid, &raw, WNOHANG);
    // 0 from WNOHANG means the child is still running; an error other than EINTR also ends the
    // loop.
    if (done == pid || (done < 0 && errno != EINTR)) break;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      if (pidfd >= 0) close(pidfd);
      return false;
    }
    if (pidfd >= 0) {
      pollfd p{pidfd, POLLIN, 0};
      // The pidfd becomes readable when the child exits, so poll returns early. The wait is capped
      // to fit poll's int timeout.
      poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), INT_MAX)));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(std::min<long long>(left.count(), 5)));
    }
  }
  if (pidfd >= 0) close(pidfd);
  return true;
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& outputFile,
                         double timeoutSeconds, const std::string& workingDir) {
  ProcessResult result;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!outputFile.empty()) {
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The open onto fd 1 must come before this dup2 so that standard error joins the same file.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  }
  if (!workingDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());
  pid_t pid = 0;
  // args[0] is used as a path, with no PATH search. The pointers in `args` stay valid while `argv`
  // lives.
  const int error = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return result;
  result.started = true;
  int raw = 0;
  if (!WaitBounded(pid, timeoutSeconds, raw)) {
    kill(pid, SIGKILL);
    // Reaping the killed child keeps it from lingering as a zombie.
    waitpid(pid, &raw, 0);
    result.timedOut = true;
    return result;
  }
  result.status = StatusOf(raw);
  return result;
}

std::string ProgramDirectory() {
  char path[4096];
  // readlink adds no terminator, so the first `n` bytes form the path. Any failure falls back to
  // ".".
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  std::string self(path, static_cast<size_t>(n));
  const size_t slash = self.rfind('/');
  return slash == std::string::npos ? "." : self.substr(0, slash);
}
