#pragma once

class QWidget;

namespace op {
class CatalogueTree;
class Database;
}  // namespace op

namespace op::app {

class TFrmMain;

// 文件 › 导出模板 and 导入模板: export the catalogue's selected template, import a file and reload the tree.
void wireExchange(TFrmMain &window, Database &db, CatalogueTree &catalogue);

// The two commands on their own, for the window and for tests.
void exportSelectedTemplate(Database &db, CatalogueTree &catalogue, QWidget *parent);
bool importTemplateFile(Database &db, CatalogueTree &catalogue, QWidget *parent);

}  // namespace op::app
