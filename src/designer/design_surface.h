#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>

#include "designer/design_geometry.h"

namespace op {

class DesignOverlay;

// What the surface asks of the panel whose children it designs: the panel knows how controls are made,
// placed and destroyed (a field's widget follows its field, so bounds go to the field).
class DesignControlHost {
 public:
  virtual ~DesignControlHost() = default;
  // A new control of `className` named `name` on `parent`; nullptr when the class is not registered.
  virtual QWidget *createControl(const QString &className, const QString &name, QWidget *parent) = 0;
  // True when a control or field already carries `name` (any letter case).
  virtual bool nameInUse(const QString &name) const = 0;
  virtual void setControlBounds(QWidget *control, const QRect &bounds) = 0;
  virtual void destroyControl(QWidget *control) = 0;
};

// Turns a container widget into an editing canvas. While active it sees the mouse and key events of the
// container and of every widget on it first (event filters, also on widgets added later), so the controls
// never see them: it selects, moves, resizes, creates and deletes controls. Selection frames, the band and
// drag rectangles are drawn on a transparent overlay above the controls. Points are container coordinates.
class DesignSurface : public QObject {
  Q_OBJECT

 public:
  DesignSurface(QWidget *container, DesignControlHost &host, QObject *parent = nullptr);
  ~DesignSurface() override;

  QWidget *container() const { return container_; }
  bool isActive() const { return active_; }
  void setActive(bool on);

  // The class the next press on the surface creates; empty: none pending.
  QString addClass() const { return addClass_; }
  void setAddClass(const QString &className) { addClass_ = className; }
  // Asked at each press for the class to create (given the pending one); returns the class to use.
  void setAddClassProvider(std::function<QString(const QString &)> provider) { addClassProvider_ = provider; }

  // Selection in selection order; the first control gets the grab squares and the sizing.
  int count() const { return int(selection_.size()); }
  QList<QWidget *> selected() const;
  QWidget *firstSelected() const;
  bool isSelected(const QWidget *control) const;
  void setSelected(const QList<QWidget *> &controls);  // no selectionChanged
  void select(QWidget *control);                       // clear, then add when not null
  void addToSelection(QWidget *control);
  void removeFromSelection(QWidget *control);  // emits selectionChanged
  void toggleSelection(QWidget *control);
  void clearSelection();  // no selectionChanged
  void selectParent();

  // Creates a control of addClass() over `rect` (a zero width or height takes the control's default),
  // selects it and empties addClass(); nullptr (addClass() kept) for a class that is not registered.
  QWidget *addComponent(const QRect &rect);
  void nudgeComponents(int dx, int dy);
  void growComponents(int dx, int dy);  // width and height never below 1
  void deleteComponents();              // the container itself is never destroyed

  // The control at `point` (a point on a selected control's frame gives that control); the container when
  // there is none.
  QWidget *findControl(const QPoint &point) const;
  DesignHandle hitHandle(const QPoint &point) const;
  Qt::CursorShape cursorAt(const QPoint &point) const;
  // Bounds of a control in container coordinates.
  QRect boundsOf(const QWidget *control) const;

  // The drag that is running (dmNone between drags) and its rectangle: the band or the sized bounds.
  DesignDragMode dragMode() const { return drag_.mode; }
  QRect dragRect() const { return drag_.rect; }
  // Rectangles drawn as drag feedback (container coordinates).
  QList<QRect> feedbackRects() const;
  DesignOverlay *overlay() const { return overlay_; }

 signals:
  void changed();          // geometry changed, a control was created or deleted
  void deleting();         // selected controls are about to be destroyed
  void selectionChanged();

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  struct Drag {
    DesignDragMode mode = DesignDragMode::dmNone;
    DesignHandle handle = DesignHandle::dhNone;
    QPoint start, last;
    QPointer<QWidget> clicked;
    QList<QRect> startBounds;  // of the selected controls, in selection order
    QRect rect;
  };

  void watch(QWidget *widget);
  void unwatch(QWidget *widget);
  bool isDesignable(const QWidget *widget) const;
  QList<QWidget *> designableControls() const;
  void setBounds(QWidget *control, const QRect &bounds);
  void dropDestroyed();

  bool mouseEvent(QWidget *receiver, QEvent *event);
  void mouseDown(const QPoint &point, Qt::KeyboardModifiers modifiers);
  void mouseMove(const QPoint &point);
  void mouseUp(const QPoint &point);
  DesignDragMode chooseDragMode(const QPoint &point, Qt::KeyboardModifiers modifiers);
  void startTool(Qt::KeyboardModifiers modifiers);
  void updateDragRect();
  void finishDrag();
  void selectEnclosed(const QRect &band);
  bool keyDown(int key, Qt::KeyboardModifiers modifiers);
  bool keyUp(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat);
  void refreshOverlay();

  QPointer<QWidget> container_;
  DesignControlHost &host_;
  DesignOverlay *overlay_ = nullptr;
  bool active_ = false;
  bool mouseIsDown_ = false;
  QString addClass_;
  std::function<QString(const QString &)> addClassProvider_;
  QList<QPointer<QWidget>> selection_;
  QList<QPointer<QWidget>> watched_;
  Drag drag_;
};

}  // namespace op
