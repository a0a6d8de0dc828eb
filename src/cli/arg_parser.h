// The options of a command: "--name value" and "--switch" arguments read into the command's own fields. A
// name the command does not know, or a value option given last without its value, is reported as
// "未知参数: NAME".
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace op::cli {

using FieldValueList = QList<QPair<QString, QString>>;

class ArgParser {
 public:
  ArgParser &text(const QString &name, QString &target);
  ArgParser &toggle(const QString &name, bool &target);
  // A whole number from `low` to `high`; otherwise "NAME 应为 LOW 到 HIGH 之间的整数".
  ArgParser &number(const QString &name, int &target, int low, int high);
  // "--set KEY=VALUE", repeatable; a pair without a key is refused.
  ArgParser &fieldValues(const QString &name, FieldValueList &target);
  // Any other value: `take` reads it and prints its own error when it refuses it.
  ArgParser &custom(const QString &name, std::function<bool(const QString &)> take);

  // Arguments that do not start with "--" (file names) are collected here; without it they are unknown.
  ArgParser &positionals(QStringList &target);

  // Reads every argument; prints the first error and returns false.
  bool parse(const QStringList &args) const;

 private:
  struct Option {
    QString name;
    bool takesValue;
    std::function<bool(const QString &)> take;
  };
  std::vector<Option> options_;
  QStringList *positionals_ = nullptr;
};

}  // namespace op::cli
