#pragma once

#include "printing/cups_printers.h"
#include "printing/printonecopy.h"
#include "printing/printtarget.h"

#include <QDialog>
#include <QPageLayout>
#include <QStringList>

class QComboBox;
class QListWidget;
class QSpinBox;

// The printer list dialog: the printers CUPS knows, the default one marked; double-click or "确定" confirms.
// When a page is asked for, the paper can be chosen too: the template's own size first, then the papers the
// selected printer lists.
namespace op {

class TFrmPrint : public QDialog {
  Q_OBJECT

 public:
  // `printers` as listed; `defaultPrinter` is marked "(默认)" and selected when `preselectDefault`.
  // `templatePage` valid: the paper row offers it as "模板尺寸" and starts there.
  TFrmPrint(const QStringList &printers, const QString &defaultPrinter, bool preselectDefault,
            QWidget *parent = nullptr, const QPageLayout &templatePage = {});

  // The selected printer's name; empty when no line is selected.
  QString selectedPrinter() const;
  // The chosen paper; the template's page while "模板尺寸" is chosen (invalid without a paper row).
  QPageLayout selectedPage() const;
  QListWidget *list() const { return list_; }
  QComboBox *paper() const { return paper_; }

 private:
  // Fills the paper row with the template's size and the papers of the selected (else the default) printer.
  void listPapers();

  QStringList printers_;
  QString defaultPrinter_;
  QPageLayout templatePage_;
  QList<PrinterMedia> media_;
  QListWidget *list_;
  QComboBox *paper_;
  QSpinBox *copies_;  // "打印份数": present but hidden
};

// Shows the dialog for the installed printers. Chosen with `name` set (no selection: the default printer),
// NoPrinters without printers, Cancelled when closed without confirming, NoneSelected when nothing results.
// With `page` valid the dialog offers the paper choice and `page` receives the chosen paper.
PrinterChoice ChoosePrinter(QWidget *parent, bool preselectDefault, QString *name, QPageLayout *page = nullptr);

// PrintEnvironment::openPrinter for the program: mode 0 shows the dialog, 1 takes the default printer. The
// printer asks for `page` (when valid) unless the user chose another paper in the dialog.
std::unique_ptr<PrintTarget> OpenPrinterForCopy(int mode, PrinterChoice &choice, QWidget *parent = nullptr,
                                                const QPageLayout &page = {});

}  // namespace op
