#pragma once

#include <QString>

#include <functional>

namespace op {
class Database;
}

namespace op::app {

class TFrmMain;
struct CatalogueWiring;

// Opens the design window from the catalogue's hover button "修改" and from the command 修改设计模板 (on the
// selected node: "未选择模板" when it is not a template). After the window closes the fill-in panel shows
// the template again as stored. Returns the opener for a template identity (the command line's --design).
std::function<void(const QString &innerId)> wireDesigner(TFrmMain &window, Database &db,
                                                         const CatalogueWiring &catalogue);

// The template identity of "--design ID" or "--design=ID"; empty when absent.
QString designOption(const QStringList &arguments);

}  // namespace op::app
