#pragma once

#include <QList>
#include <QPoint>
#include <QPushButton>
#include <QSize>
#include <QWidget>

namespace op {

// One button of the toolbox: its object name, caption and the class it creates.
struct ToolboxEntry {
  const char *objectName;
  QString caption;
  QString className;
};
// The fourteen buttons in their order.
const QList<ToolboxEntry> &toolboxEntries();

// Grid of `count` buttons of `button` size in a panel `panelWidth` wide: at least one column of
// width + 10 pixels; each button at ((w + 10) × column + 5, (h + 5) × row + 5); the panel's height is
// (h + 5) × (completely filled rows + 1) + 7.
struct ToolboxLayout {
  int columns = 1;
  QList<QPoint> positions;
  int height = 0;
};
ToolboxLayout toolboxLayout(int panelWidth, const QSize &button, int count);

// The toolbox: each button names the class that the next press on the surface creates, nothing else.
class DesignToolbox : public QWidget {
  Q_OBJECT

 public:
  explicit DesignToolbox(QWidget *parent = nullptr);

  QPushButton *button(const QString &className) const;
  QList<QPushButton *> buttons() const { return buttons_; }
  // Places the buttons for the panel's width.
  void relayout(int panelWidth);

 signals:
  void classChosen(const QString &className);

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  QList<QPushButton *> buttons_;
  QSize buttonSize_;
};

}  // namespace op
