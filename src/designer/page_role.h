#pragma once

#include "designer/settings_page.h"

class QButtonGroup;

namespace op {

// "快递单数据保存选项": the part of a courier waybill the field holds (its role number), one radio button per
// number; choosing a button sets the number at once.
class RolePage : public SettingsPage {
  Q_OBJECT

 public:
  explicit RolePage(QWidget *parent = nullptr);

  QString caption() const override { return QStringLiteral("快递单数据保存选项"); }
  bool accepts(QelField &field) const override;

  // Buttons by role number (ids are the numbers).
  QButtonGroup *roles() const { return roles_; }

 protected:
  void fill() override;

 private:
  void choose(int role);

  QButtonGroup *roles_;
};

}  // namespace op
