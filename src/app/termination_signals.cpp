/*
 * Keeps SIGTERM, SIGINT and SIGHUP blocked in every thread and reads them from a signalfd watched
 * by a QSocketNotifier, so they arrive as an ordinary event on the main thread.
 * blockTerminationSignals() must run before quitOnTerminationSignals(), because signalfd only sees
 * signals that are blocked. The first signal read is kept in requestedSignal, and the
 * application's loop is asked to exit. startUnblocked() lifts the block around starting a child; a
 * signal caught meanwhile is raised again once blocked, so it waits for the signalfd.
 */
#include "app/termination_signals.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QWidget>

#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>
#include <atomic>
#include <csignal>

namespace op::app {
namespace {

// The first signal read from the signalfd; later ones never replace it, because it is only set by
// a compare-exchange from 0.
std::atomic<int> requestedSignal{0};
// Written by the handler installed in startUnblocked() and emptied by its exchange(0) before that
// returns.
std::atomic<int> caughtWhileStarting{0};

void rememberCaught(int number) {
  caughtWhileStarting.store(number);
}

sigset_t terminationSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGHUP);
  return set;
}

// Runs in a forked child: only async-signal-safe calls.
void unblockInChild() {
  const sigset_t set = terminationSignals();
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

// Message boxes and dialogs run event loops of their own, which QCoreApplication::exit() does not reach
// before the main loop has started: close them so that the code waiting on them goes on and ends.
void closeModalWindows() {
  // Each pass ends the topmost modal window and looks again; the bound of 64 stops the loop if a
  // window refuses to close.
  for (int guard = 0; guard < 64; ++guard) {
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal) return;
    if (auto *dialog = qobject_cast<QDialog *>(modal))
      dialog->done(QDialog::Rejected);
    else
      modal->close();
  }
}

}  // namespace

void blockTerminationSignals() {
  const sigset_t set = terminationSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  // A function-local static, so the child-side fork handler is registered once however often this
  // is called.
  static const bool registered = pthread_atfork(nullptr, nullptr, unblockInChild) == 0;
  Q_UNUSED(registered);
}

void quitOnTerminationSignals(QCoreApplication &application) {
  const sigset_t set = terminationSignals();
  // Nonblocking, so the read loop below ends when the queue is empty; if signalfd fails, the
  // signals stay blocked and nothing acts on them.
  const int fd = signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
  if (fd < 0) return;
  auto *notifier = new QSocketNotifier(fd, QSocketNotifier::Read, &application);
  QObject::connect(notifier, &QSocketNotifier::activated, &application, [fd] {
    signalfd_siginfo info;
    // Drains every queued signal in one activation; only the first one is recorded.
    while (::read(fd, &info, sizeof info) == sizeof info) {
      int expected = 0;
      requestedSignal.compare_exchange_strong(expected, int(info.ssi_signo));
    }
    QCoreApplication::exit(0);
    // Checked with qobject_cast because a plain QCoreApplication has no widgets to close.
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) closeModalWindows();
  });
}

int terminationSignal() {
  return requestedSignal.load();
}

bool startUnblocked(const std::function<bool()> &start) {
  const sigset_t set = terminationSignals();
  const int numbers[] = {SIGTERM, SIGINT, SIGHUP};
  struct sigaction catcher {};
  catcher.sa_handler = rememberCaught;
  sigemptyset(&catcher.sa_mask);
  catcher.sa_flags = SA_RESTART;
  struct sigaction previous[3];
  // The catcher is installed before unblocking, so a signal arriving while the child starts is
  // only recorded instead of taking its default action.
  for (int i = 0; i < 3; ++i) sigaction(numbers[i], &catcher, &previous[i]);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  const bool started = start();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  for (int i = 0; i < 3; ++i) sigaction(numbers[i], &previous[i], nullptr);
  if (const int caught = caughtWhileStarting.exchange(0)) ::kill(::getpid(), caught);  // pending for signalfd
  return started;
}

}  // namespace op::app
