#pragma once

#include <QString>

class QWidget;

namespace op {

class QelField;
class SerialStore;

// The run-time settings of a serial field for the fill-in panel's side bar: per product-serial part a
// dictionary list, an integer box, a counter reset button or a calendar; for an operator serial bound to a
// dictionary the list of its entries. Every change recomposes the field's text. Sets `caption` to the
// field's group caption; nullptr for fields without run-time settings.
QWidget *createSerialRunPanel(QelField &field, QString &caption, SerialStore &store, QWidget *parent = nullptr);

}  // namespace op
