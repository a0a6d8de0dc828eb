#pragma once

#include <QByteArray>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPair>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

// The printers of the CUPS scheduler: their names, the default one, the papers they take with their
// unprintable margins, and print jobs of a finished PDF file.
namespace op {

// A paper a printer takes.
struct PrinterMedia {
  QString name;         // the name CUPS takes in the job ("iso_a4_210x297mm")
  QString label;        // the name the printer shows users
  QSizeF sizeMm;        // width across the feed, length along it
  QMarginsF marginsMm;  // where the printer cannot print, as the paper is fed
};

QStringList CupsPrinterNames();
// Empty when the scheduler has no default printer.
QString CupsDefaultPrinter();
bool CupsPrinterExists(const QString &name);

// The printer's papers in its own order, the default paper first; empty when the printer does not say.
QList<PrinterMedia> CupsPrinterMedia(const QString &printer);

// The printer's unprintable margins for a paper of `sizeMm` as fed; nullopt when the printer does not say.
std::optional<QMarginsF> CupsPrinterMargins(const QString &printer, const QSizeF &sizeMm);

// The page as a paper of the printer's list: the layout keeps the media's name, so a job asks for that
// paper by name.
QPageLayout MediaPageLayout(const PrinterMedia &media, QPageLayout::Orientation orientation);

// Whether the page is a paper of a printer's list (made by MediaPageLayout) rather than a custom size.
bool IsPrinterMediaPage(const QPageLayout &page);

// The options of a job printing pages of `page` (a PDF made for that page, never scaled): a paper of the
// printer's list by its name and turned by the orientation; any other size as a custom paper of the page
// as it stands (width × height), fed untouched.
QList<QPair<QByteArray, QByteArray>> CupsJobOptions(const QPageLayout &page, int copies);

// Sends the PDF file to the printer; the job's identifier, or 0 with `error` set.
int CupsSubmitPdf(const QString &printer, const QString &pdfPath, const QString &title, const QPageLayout &page,
                  int copies, QString *error = nullptr);

}  // namespace op
