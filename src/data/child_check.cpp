#include "data/child_check.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Present only when a sanitizer runtime is linked in (fuzzing and sanitizer builds).
extern "C" __attribute__((weak)) void __sanitizer_set_death_callback(void (*callback)(void));

namespace op::data {
namespace {

constexpr int kPassed = 0;
constexpr int kRefused = 3;

// In the copy, a fault must simply end it: default signal actions, no handler inherited from the parent (a
// fuzzer's or a crash reporter's) and no output on the parent's terminal.
void prepareChild() {
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGALRM, SIGPIPE, SIGTERM, SIGINT})
    std::signal(signal, SIG_DFL);
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(nullptr);
  const int quiet = ::open("/dev/null", O_WRONLY);
  if (quiet >= 0) {
    ::dup2(quiet, STDOUT_FILENO);
    ::dup2(quiet, STDERR_FILENO);
    ::close(quiet);
  }
}

ChildOutcome outcomeOf(int status) {
  if (WIFEXITED(status) && WEXITSTATUS(status) == kPassed) return ChildOutcome::Passed;
  if (WIFEXITED(status) && WEXITSTATUS(status) == kRefused) return ChildOutcome::Refused;
  return ChildOutcome::Crashed;
}

}  // namespace

ChildOutcome RunCheckInChild(const std::function<bool()> &check, std::chrono::milliseconds timeout) {
  const pid_t child = ::fork();
  if (child < 0) return ChildOutcome::NotRun;
  if (child == 0) {
    prepareChild();
    ::_exit(check() ? kPassed : kRefused);
  }
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  auto pause = std::chrono::microseconds(100);
  for (;;) {
    int status = 0;
    const pid_t ended = ::waitpid(child, &status, WNOHANG);
    if (ended == child) return outcomeOf(status);
    if (ended < 0 && errno != EINTR) return ChildOutcome::NotRun;
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(child, SIGKILL);
      while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
      return ChildOutcome::TimedOut;
    }
    std::this_thread::sleep_for(pause);
    pause = std::min<std::chrono::microseconds>(pause * 2, std::chrono::milliseconds(20));
  }
}

}  // namespace op::data
