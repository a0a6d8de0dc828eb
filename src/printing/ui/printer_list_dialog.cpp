/*
 * TFrmPrint lists the installed printers, marks the default one with "(默认)" in bold, and can
 * preselect it. When it is given a valid template page, it also offers a paper list: the
 * template's own size first, then the chosen printer's CUPS media, reloaded when the selection
 * changes. ChoosePrinter wraps the dialog into a PrinterChoice, falling back to the default
 * printer when nothing is selected. OpenPrinterForCopy either asks (mode 0) or takes the default
 * printer directly, then opens a PrinterTarget and applies the chosen page layout.
 */
#include "printing/ui/printer_list_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace op {

namespace {

QString sizeText(const QSizeF &mm) {
  // Five significant digits drop trailing zeros: 210 × 297 shows as "210×297毫米", and 215.9 keeps
  // its decimal.
  return QStringLiteral("%1×%2毫米").arg(mm.width(), 0, 'g', 5).arg(mm.height(), 0, 'g', 5);
}

}  // namespace

TFrmPrint::TFrmPrint(const QStringList &printers, const QString &defaultPrinter, bool preselectDefault, QWidget *parent,
                     const QPageLayout &templatePage)
    : QDialog(parent),
      printers_(printers),
      defaultPrinter_(defaultPrinter),
      templatePage_(templatePage),
      list_(new QListWidget(this)),
      paper_(new QComboBox(this)),
      copies_(new QSpinBox(this)) {
  setWindowTitle(QStringLiteral("打印"));
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("请选择打印机"), this));
  layout->addWidget(list_);
  for (const QString &name : printers) {
    // One item is added per name, in order, so a list row number is also the index into printers_;
    // selectedPrinter relies on this.
    auto *item = new QListWidgetItem(name == defaultPrinter ? name + QStringLiteral(" (默认)") : name, list_);
    if (name == defaultPrinter) {
      QFont bold = item->font();
      bold.setBold(true);
      item->setFont(bold);
      if (preselectDefault) list_->setCurrentItem(item);
    }
  }
  // Without preselection nothing is selected. Accepting then leaves selectedPrinter empty, and
  // ChoosePrinter falls back to the default printer.
  if (!preselectDefault) list_->setCurrentRow(-1);
  auto *paperLabel = new QLabel(QStringLiteral("纸张"), this);
  paper_->setObjectName(QStringLiteral("paper"));
  layout->addWidget(paperLabel);
  layout->addWidget(paper_);
  // The paper chooser appears only when a valid template page was given.
  paperLabel->setVisible(templatePage.isValid());
  paper_->setVisible(templatePage.isValid());
  auto *copiesLabel = new QLabel(QStringLiteral("打印份数"), this);
  copies_->setRange(1, 999);
  layout->addWidget(copiesLabel);
  layout->addWidget(copies_);
  copiesLabel->hide();
  // The copies box gets its 1–999 range but stays hidden.
  copies_->hide();
  auto *buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  // A double-click on a printer accepts in the same way as "确定".
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  if (templatePage.isValid()) {
    // The first fill uses the default printer, since nothing may be selected yet.
    listPapers();
    connect(list_, &QListWidget::itemSelectionChanged, this, &TFrmPrint::listPapers);
  }
}

void TFrmPrint::listPapers() {
  // Combo entry 0 is the template size, so media_ index = combo index − 1. The chosen media name
  // is kept so the same paper can be picked again after reloading for another printer.
  const QString kept = paper_->currentIndex() > 0 ? media_.value(paper_->currentIndex() - 1).name : QString();
  const QString printer = selectedPrinter().isEmpty() ? defaultPrinter_ : selectedPrinter();
  // An empty printer name gives no media, leaving only the template entry.
  media_ = printer.isEmpty() ? QList<PrinterMedia>() : CupsPrinterMedia(printer);
  paper_->clear();
  paper_->addItem(
      QStringLiteral("模板尺寸 (%1)").arg(sizeText(templatePage_.fullRect(QPageLayout::Millimeter).size())));
  for (const PrinterMedia &media : media_) {
    paper_->addItem(QStringLiteral("%1 (%2)").arg(media.label, sizeText(media.sizeMm)));
    // If the new printer lacks the kept paper, the selection stays on entry 0, the template size,
    // after the clear.
    if (media.name == kept) paper_->setCurrentIndex(paper_->count() - 1);
  }
}

QString TFrmPrint::selectedPrinter() const {
  const auto selected = list_->selectedItems();
  if (selected.isEmpty()) return {};
  // QStringList::value returns an empty string for a row outside printers_.
  return printers_.value(list_->row(selected.first()));
}

QPageLayout TFrmPrint::selectedPage() const {
  const int index = paper_->currentIndex();
  // An invalid template, entry 0 or an index past the media list gives back the template page
  // unchanged.
  if (!templatePage_.isValid() || index <= 0 || index > media_.size()) return templatePage_;
  // A paper of the list keeps the template's orientation: a wide form goes across a landscape sheet.
  return MediaPageLayout(media_[index - 1], templatePage_.orientation());
}

PrinterChoice ChoosePrinter(QWidget *parent, bool preselectDefault, QString *name, QPageLayout *page) {
  const QStringList printers = InstalledPrinters();
  if (printers.isEmpty()) return PrinterChoice::NoPrinters;
  // Without a `page` an invalid layout is passed, which hides the paper chooser.
  TFrmPrint dialog(printers, DefaultPrinterName(), preselectDefault, parent, page ? *page : QPageLayout());
  if (dialog.exec() != QDialog::Accepted) return PrinterChoice::Cancelled;
  QString chosen = dialog.selectedPrinter();
  // No selection falls back to the default printer. NoneSelected is returned only when there is no
  // default either.
  if (chosen.isEmpty()) chosen = DefaultPrinterName();
  if (chosen.isEmpty()) return PrinterChoice::NoneSelected;
  if (name) *name = chosen;
  // `name` and `page` are written only when the result is Chosen.
  if (page) *page = dialog.selectedPage();
  return PrinterChoice::Chosen;
}

std::unique_ptr<PrintTarget> OpenPrinterForCopy(int mode, PrinterChoice &choice, QWidget *parent,
                                                const QPageLayout &page) {
  QString name;
  QPageLayout chosenPage = page;
  // Mode 0 shows the dialog. Any other mode uses the default printer without asking, and `page` is
  // applied as given.
  if (mode == 0) {
    choice = ChoosePrinter(parent, false, &name, &chosenPage);
    if (choice != PrinterChoice::Chosen) return nullptr;
  } else {
    if (InstalledPrinters().isEmpty()) {
      choice = PrinterChoice::NoPrinters;
      return nullptr;
    }
    name = DefaultPrinterName();
  }
  auto printer = std::make_unique<PrinterTarget>(name);
  // A printer that fails to open reports NoneSelected and returns null, in the same way as an
  // empty choice.
  if (!printer->isValid()) {
    choice = PrinterChoice::NoneSelected;
    return nullptr;
  }
  // An invalid page leaves the printer's own page layout in place.
  if (chosenPage.isValid()) printer->setPageLayout(chosenPage);
  choice = PrinterChoice::Chosen;
  return printer;
}

}  // namespace op
