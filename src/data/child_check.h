// Runs a check of untrusted bytes in a forked copy of this process, so that a fault in a library that reads
// them (a crash, a memory error its sanitizer catches, an endless loop) ends the copy, not the program.
#pragma once

#include <chrono>
#include <functional>

namespace op::data {

enum class ChildOutcome {
  Passed,    // the check ran to its end and returned true
  Refused,   // the check ran to its end and returned false
  Crashed,   // the copy ended on a signal or a sanitizer's report
  TimedOut,  // the copy did not end in time and was killed
  NotRun,    // no copy could be made
};

// `check` runs in the copy only: what it changes in memory is lost with the copy.
ChildOutcome RunCheckInChild(const std::function<bool()> &check, std::chrono::milliseconds timeout);

}  // namespace op::data
