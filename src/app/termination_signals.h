#pragma once

#include <functional>

class QCoreApplication;

namespace op::app {

// Holds back SIGTERM, SIGINT and SIGHUP in every thread. Call first thing in main(), before any thread
// exists, so that no thread of the embedded database engine is ever interrupted by them. A child made by
// the C library's fork() (system(), popen()) gets them unblocked again; programs started through QProcess
// or the desktop services go through startUnblocked().
void blockTerminationSignals();

// Ends the program cleanly when one of those signals arrives (logout, `kill`, Ctrl+C): open message boxes
// and dialogs are closed and every event loop ends, so the database is detached and nothing is left half
// written. Call right after the application object exists; needs blockTerminationSignals() first.
void quitOnTerminationSignals(QCoreApplication &application);

// The signal that asked the program to end, or 0.
int terminationSignal();

// Runs `start`, which starts another program, with the termination signals unblocked in this thread, so
// that the program begins with nothing blocked (QProcess gives the child the mask of the thread that starts
// it). A signal that arrives meanwhile is caught and raised again once the signals are blocked, so the
// program still ends cleanly on it.
bool startUnblocked(const std::function<bool()> &start);

}  // namespace op::app
