/*
 * Puts recognition of pasted delivery text into the fill-in area. The panel's recognise button
 * copies the clipboard into its text box, and fillFromAddressText then recognises the box and
 * fills the fields its FieldSource returns, emitting filled and showing any report.
 * AddressPanelSwitch flips the panel host's visibility from the [letter] smartaddr value in the
 * config file and writes the opposite value back. AddressHandOverPoll calls poll on a timer; when
 * a hand-over is requested it brings the window forward, puts the handed text in the box and runs
 * the same fill.
 */
#include "address/ui/address_panel.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <exception>

#include "address/address_fill.h"
#include "address/address_handover.h"
#include "address/address_rules.h"
#include "core/inifile.h"
#include "core/messagesink.h"

namespace op {

namespace {

// The panel takes the height the switch adds to the area above the template: 120 - 56 = 64 px.
constexpr int kPanelHeight = AddressPanelSwitch::kShownHeight - AddressPanelSwitch::kHiddenHeight;
const QString kShowCaption = QStringLiteral("显示淘宝地址识别");
const QString kHideCaption = QStringLiteral("隐藏淘宝地址识别");

}  // namespace

AddressPanel::AddressPanel(FieldSource fields, QWidget *parent) : QWidget(parent), fields_(std::move(fields)) {
  setObjectName(QStringLiteral("addressPanel"));
  clear_ = new QPushButton(QStringLiteral("清除"), this);
  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName(QStringLiteral("AddMemo"));
  memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont font = memo_->font();
  // The box font is enlarged by 1.4 times, so 9 pt becomes 12.6 pt.
  font.setPointSizeF(font.pointSizeF() * 1.4);
  memo_->setFont(font);
  recognise_ = new QPushButton(QStringLiteral("淘宝地址识别"), this);
  recognise_->setToolTip(QStringLiteral("请将淘宝地址拷贝到粘贴板，然后点此按钮"));
  // Fixed width and expanding height let the buttons fill the panel height, while the box, added
  // with stretch 1, takes the remaining width.
  for (QPushButton *button : {clear_, recognise_}) button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  setFixedHeight(kPanelHeight);

  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->addWidget(clear_);
  layout->addWidget(memo_, 1);
  layout->addWidget(recognise_);

  connect(clear_, &QPushButton::clicked, memo_, &QPlainTextEdit::clear);
  connect(recognise_, &QPushButton::clicked, this, &AddressPanel::recogniseClipboard);
}

void AddressPanel::recogniseClipboard() {
  // The box is replaced before the blank check, so an empty clipboard also empties the box.
  memo_->setPlainText(QApplication::clipboard()->text());
  if (isBlankText(memo_->toPlainText())) {
    messageSink().show(MessageIcon::Warning, QStringLiteral("提示"), QStringLiteral("请将地址拷贝到粘贴板！"));
    return;
  }
  fillFromAddressText();
}

void AddressPanel::fillFromAddressText() {
  // The box's lines joined by CR LF, as the recognition rules read line breaks.
  const QString text = memo_->toPlainText().split(u'\n').join(QStringLiteral("\r\n"));
  try {
    // With no FieldSource an empty field list is passed.
    const AddressFillResult result = FillFromAddressText(text, fields_ ? fields_() : QList<QelField *>());
    // filled is emitted only when the fill returns without throwing, and before any report is
    // shown.
    emit filled();
    if (!isBlankText(result.report)) messageSink().show(MessageIcon::Error, QStringLiteral("提示"), result.report);
  } catch (const std::exception &) {
    // the fields filled before the failure keep their values
  }
}

AddressPanelSwitch::AddressPanelSwitch(QPushButton *button, QWidget *panelHost, QString configPath, QObject *parent)
    : QObject(parent), button_(button), host_(panelHost), configPath_(std::move(configPath)) {
  button_->setText(kShowCaption);
  if (host_) host_->hide();
  connect(button_, &QPushButton::clicked, this, &AddressPanelSwitch::toggle);
}

void AddressPanelSwitch::toggle() {
  IniFile config(configPath_);
  // A missing key reads -1, and every value other than 1 counts as hidden. The new state is
  // derived from the stored value, not from the host's visibility.
  const bool shown = config.readInteger(QStringLiteral("letter"), QStringLiteral("smartaddr"), -1) == 1;
  if (host_) host_->setVisible(!shown);
  button_->setText(shown ? kShowCaption : kHideCaption);
  config.writeInteger(QStringLiteral("letter"), QStringLiteral("smartaddr"), shown ? 0 : 1);
}

AddressHandOverPoll::AddressHandOverPoll(AddressPanel &panel, QString dataDir, QWidget *window)
    : QObject(&panel), panel_(panel), dataDir_(std::move(dataDir)), window_(window) {
  timer_ = new QTimer(this);
  timer_->setInterval(kIntervalMs);
  connect(timer_, &QTimer::timeout, this, &AddressHandOverPoll::poll);
  timer_->start();
}

void AddressHandOverPoll::poll() {
  const AddressHandOver handOver = takeAddressHandOver(dataDir_);
  if (!handOver.requested) return;
  // The window is raised as soon as a request is seen, even if the text cannot be read.
  bringToFront();
  if (!handOver.readable) return;  // the request is lost: the flag is already reset
  panel_.addressBox()->setPlainText(handOver.text);
  if (isBlankText(handOver.text)) {
    messageSink().show(MessageIcon::Warning, QStringLiteral("提示"), QStringLiteral("选择的地址无数据"));
    return;
  }
  panel_.fillFromAddressText();
  bringToFront();
}

void AddressHandOverPoll::bringToFront() {
  if (!window_) return;
  // A minimized window is restored first, since raising alone would leave it minimized.
  if (window_->isMinimized()) window_->showNormal();
  window_->raise();
  window_->activateWindow();
}

}  // namespace op
