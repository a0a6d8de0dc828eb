#include <QApplication>

#include "app/startup.h"
#include "app/termination_signals.h"

int main(int argc, char **argv) {
  op::app::blockTerminationSignals();
  op::app::OverprintApplication application(argc, argv);
  // From here on a termination signal ends the program cleanly, also while a start-up message is shown.
  op::app::quitOnTerminationSignals(application);
  return op::app::runProgram(application);
}
