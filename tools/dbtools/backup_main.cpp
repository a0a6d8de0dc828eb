// DbBackupAdmin: writes a backup of the program's database, also while the program runs.
#include "dbtool_main.h"

int main(int argc, char **argv) {
  return runDbTool(argc, argv, DbToolDialog::Mode::Backup);
}
