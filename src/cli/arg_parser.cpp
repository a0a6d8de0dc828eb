/*
 * Reads command arguments in order against a list of registered options. Each option is a name,
 * whether it consumes the next argument, and a callback that stores the value into the command's
 * own variable. Every typed helper funnels into custom except toggle, which registers an option
 * without a value. parse stops at the first refused value or unknown argument, after the callback
 * or parse itself has printed the error.
 */
#include "cli/arg_parser.h"

#include "cli/command.h"

#include <algorithm>

namespace op::cli {

ArgParser &ArgParser::text(const QString &name, QString &target) {
  return custom(name, [&target](const QString &value) {
    target = value;
    return true;
  });
}

ArgParser &ArgParser::toggle(const QString &name, bool &target) {
  // The lambda assigns and yields true, so a switch never refuses, and repeating it changes
  // nothing.
  options_.push_back({name, false, [&target](const QString &) { return target = true; }});
  return *this;
}

ArgParser &ArgParser::number(const QString &name, int &target, int low, int high) {
  return custom(name, [&target, name, low, high](const QString &value) {
    bool ok = false;
    target = value.toInt(&ok);
    if (ok && target >= low && target <= high) return true;
    printError(QStringLiteral("%1 应为 %2 到 %3 之间的整数").arg(name).arg(low).arg(high));
    return false;
  });
}

ArgParser &ArgParser::fieldValues(const QString &name, FieldValueList &target) {
  return custom(name, [&target, name](const QString &pair) {
    const int eq = pair.indexOf('=');
    // eq is -1 when there is no '=' and 0 when the pair starts with '=', so both are refused; "k="
    // is accepted with an empty value, and any later '=' stays in the value.
    if (eq <= 0) {
      printError(name + QStringLiteral(" 需要 KEY=VALUE: ") + pair);
      return false;
    }
    target.append({pair.left(eq), pair.mid(eq + 1)});
    return true;
  });
}

ArgParser &ArgParser::custom(const QString &name, std::function<bool(const QString &)> take) {
  options_.push_back({name, true, std::move(take)});
  return *this;
}

ArgParser &ArgParser::positionals(QStringList &target) {
  positionals_ = &target;
  return *this;
}

bool ArgParser::parse(const QStringList &args) const {
  for (int i = 0; i < args.size(); ++i) {
    const QString &arg = args[i];
    // A value option matches only when another argument follows it, so a trailing "--out" falls
    // through to the unknown-argument error.
    const auto option = std::find_if(options_.begin(), options_.end(), [&](const Option &o) {
      return o.name == arg && (!o.takesValue || i + 1 < args.size());
    });
    // Unmatched arguments without the "--" prefix become positionals only when a list was
    // registered; a trailing option name starts with "--", so it is still reported as unknown.
    if (option == options_.end() && positionals_ && !arg.startsWith(QStringLiteral("--"))) {
      *positionals_ << arg;
      continue;
    }
    if (option == options_.end()) {
      printError(QStringLiteral("未知参数: ") + arg);
      return false;
    }
    // ++i consumes the value so it is not read again as an argument; a value such as "--x" is
    // taken as a value here, not matched as an option.
    if (!option->take(option->takesValue ? args[++i] : QString())) return false;
  }
  return true;
}

}  // namespace op::cli
