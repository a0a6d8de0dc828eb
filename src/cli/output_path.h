#pragma once

#include <QString>
#include <QStringList>

namespace op::cli {

// Whether `out` may be written by a command: its suffix is one of `suffixes` (lower case, no dot), and it is
// neither the database nor any other file in the data folder's db/ folder nor one of the run's `inputs`
// (symbolic links followed). False with a message naming the path.
bool checkOutputPath(const QString &out, const QStringList &suffixes, const QString &dataDir, const QStringList &inputs,
                     QString *error);

}  // namespace op::cli
