#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace op {

class QelField;

// The address panel of the fill-in area: "清除", the address text box and "淘宝地址识别". Recognition puts the
// pieces of the text into the open template's fields by their role numbers and reports what it did not find.
class AddressPanel : public QWidget {
  Q_OBJECT

 public:
  // The fields of the open template, in panel order (empty when none is open).
  using FieldSource = std::function<QList<QelField *>()>;

  explicit AddressPanel(FieldSource fields, QWidget *parent = nullptr);

  QPlainTextEdit *addressBox() const { return memo_; }
  QPushButton *clearButton() const { return clear_; }
  QPushButton *recogniseButton() const { return recognise_; }

  // "淘宝地址识别": the clipboard's text replaces the box's text and is recognised.
  void recogniseClipboard();
  // Recognises the box's text and fills the fields; the report of what was not found goes to a message box.
  void fillFromAddressText();

 signals:
  // The fields were filled from the box's text.
  void filled();

 private:
  FieldSource fields_;
  QPlainTextEdit *memo_ = nullptr;
  QPushButton *clear_ = nullptr;
  QPushButton *recognise_ = nullptr;
};

// The switch at the right end of the offset row. It decides by the value stored in Config.ini
// ([letter] smartaddr: 1 shown), not by whether the panel is shown; the panel starts hidden whatever it holds.
class AddressPanelSwitch : public QObject {
  Q_OBJECT

 public:
  static constexpr int kHiddenHeight = 56;  // height of the area above the template without the panel
  static constexpr int kShownHeight = 120;  // and with it

  AddressPanelSwitch(QPushButton *button, QWidget *panelHost, QString configPath, QObject *parent = nullptr);

  void toggle();

 private:
  QPushButton *button_;
  QPointer<QWidget> host_;
  QString configPath_;
};

// Polls the hand-over files (addr.ini, Addr.txt) of the data folder every 300 ms while the window is open;
// a text handed over is put into the panel's box and recognised, and the window comes to the front.
class AddressHandOverPoll : public QObject {
  Q_OBJECT

 public:
  static constexpr int kIntervalMs = 300;

  AddressHandOverPoll(AddressPanel &panel, QString dataDir, QWidget *window);

  void poll();

 private:
  void bringToFront();

  AddressPanel &panel_;
  QString dataDir_;
  QPointer<QWidget> window_;
  QTimer *timer_ = nullptr;
};

}  // namespace op
