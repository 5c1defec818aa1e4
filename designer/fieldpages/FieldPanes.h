// The field list and field status panes in the main window's docking panes, following the
// label windows: the active label's fields, its current field's rows, and the choice of a
// field in the list selecting it in its view.
#pragma once

namespace designer {

class CFieldListView;
class CFieldStatusView;
class DialogHost;
class LabelDocuments;

struct FieldPanes {
  CFieldListView* list = nullptr;
  CFieldStatusView* status = nullptr;
};

FieldPanes InstallFieldPanes(LabelDocuments& documents, const DialogHost& host);

}  // namespace designer
