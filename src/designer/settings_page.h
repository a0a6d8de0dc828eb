#pragma once

#include <QPointer>
#include <QWidget>

#include "document/field.h"
#include "document/interfaces.h"

namespace op {

// A settings page of the design window: edits settings of the current field that the property grid hides.
// setField() fills the page from the field without writing anything back; every later change made on the
// page writes all of its values into the field and emits changed().
class SettingsPage : public QWidget {
  Q_OBJECT

 public:
  using QWidget::QWidget;

  // The tab caption.
  virtual QString caption() const = 0;
  // True when the page edits `field`.
  virtual bool accepts(QelField &field) const = 0;

  // Fills the page from `field` (nullptr detaches the page).
  void setField(QelField *field);
  QelField *field() const { return field_.data(); }

 signals:
  // The page wrote its values into the field.
  void changed();

 protected:
  // Reads the field into the controls; called with loading() true.
  virtual void fill() = 0;
  bool loading() const { return loading_; }
  // Reports a write to the field.
  void written() { emit changed(); }

  // The current field's property object as T, or nullptr.
  template <class T>
  T *design() const {
    return designOf<T>(field_.data());
  }
  template <class T>
  static T *designOf(QelField *field) {
    IQELElment *element = query<IQELElment>(field);
    return element ? dynamic_cast<T *>(element->GetDesign()) : nullptr;
  }

 private:
  QPointer<QelField> field_;
  bool loading_ = false;
};

}  // namespace op
