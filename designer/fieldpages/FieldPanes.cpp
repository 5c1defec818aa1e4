#include "designer/fieldpages/FieldPanes.h"

#include <QDockWidget>

#include "designer/datadialogs/DialogHost.h"
#include "designer/fieldpages/FieldListPane.h"
#include "designer/fieldpages/FieldStatusPane.h"
#include "designer/labeldialogs/FieldStatusList.h"
#include "designer/shell/CommandIds.h"
#include "designer/shell/DesignerStartup.h"
#include "designer/shell/LabelDocuments.h"
#include "designer/shell/LabelView.h"
#include "designer/shell/MainFrame.h"
#include "engine/label/model/Label.h"

namespace designer {

FieldPanes InstallFieldPanes(LabelDocuments& docs, const DialogHost& host) {
  CMainFrame& frame = docs.Frame();
  FieldPanes panes;
  auto activeLabel = [&docs]() -> CLabel* { return docs.Active() ? docs.Active()->Label() : nullptr; };
  panes.status = new CFieldStatusView(
      host, [&docs] { return docs.EditLock(); },
      [activeLabel] { return activeLabel() && activeLabel()->GetSelectedField(); });
  CFieldListView::Hooks hooks;
  hooks.editLocked = [&docs] { return docs.EditLock(); };
  hooks.busy = [&frame] { return frame.isMinimized(); };
  hooks.fieldSelected = [&docs](CField*) {
    if (COVNDoc* doc = docs.Active(); doc && doc->View()) doc->View()->SelectionChanged();
    docs.Frame().StateChanged();
  };
  hooks.cut = [&frame] { frame.Execute(cmd::kCut); };
  hooks.text = [&docs](int n) { return docs.Text(n); };
  hooks.formatCharacters = [&host] {
    const auto chars = host.FormatCharacters();
    return std::u16string(chars.begin(), chars.end());
  };
  panes.list = new CFieldListView(hooks);
  frame.Pane(CMainFrame::kFieldStatusPane)->setWidget(panes.status);
  frame.Pane(CMainFrame::kFieldListPane)->setWidget(panes.list);

  CFieldStatusView* status = panes.status;
  CFieldListView* list = panes.list;
  status->Dialog()->onRedraw = [&docs] {
    if (COVNDoc* doc = docs.Active(); doc && doc->View()) doc->View()->LabelChanged();
  };
  LabelPanes& p = docs.Panes();
  p.resetStatusList = [status, activeLabel] {
    status->Dialog()->SetLabel(activeLabel());
    status->ResetStatusList();
  };
  p.setStatusItem = [status](int row, const std::u16string& property, const std::u16string& value, bool editable) {
    status->SetStatusItem(row, property, value, editable);
  };
  p.updateFieldTree = [list](CLabel* label) { list->UpdateFieldTree(label); };
  p.updateFieldItem = [list](CField* field) { list->UpdateFieldItem(field); };
  p.selectionChanged = [status, list](CLabel* label) {
    list->FollowSelection(label);
    // rows of the field shown before would stay behind the new field's own
    status->Dialog()->SetLabel(label);
    status->ResetStatusList();
    if (CField* current = label ? label->GetSelectedField() : nullptr) current->UpdateStatusWindow();
  };
  p.resetStatusList();
  return panes;
}

}  // namespace designer
