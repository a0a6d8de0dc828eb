#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// What the fuzz targets share: a GUI application on the offscreen platform (fonts and image decoders need
// one) and a private scratch folder for readers that take a file name.
namespace op::fuzz {

void startApplication();

// A file of this process's scratch folder, overwritten with `data`; returns its path.
QString scratchFile(const QString &name, const uint8_t *data, size_t size);
QString scratchPath(const QString &name);

inline QByteArray bytesOf(const uint8_t *data, size_t size) {
  return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

}  // namespace op::fuzz
