#pragma once

#include <QString>
#include <QStringList>

// Pictures of the running program for its help page and the README, taken by the build: the main window with
// the sample delivery note filled in, the print preview, the offset help and the design window.
namespace op::app {

class StartupSequence;

// The folder of "--screenshots DIR"; empty when absent.
QString screenshotsOption(const QStringList &arguments);

// Takes the pictures into `folder` (PNG files) once the window is ready, then ends the program. Returns
// false when a picture could not be taken or written.
bool takeScreenshots(StartupSequence &startup, const QString &folder);

}  // namespace op::app
