// The panel's calls over ImbPanel: each panel is held through a guarded pointer, so that a
// frame that goes first takes its panel with it.
#include <QApplication>
#include <QPointer>
#include <QVBoxLayout>

#include <string>

#include "modules/barcode/1DBarDll/MailCodeUi/ImbPanel.h"
#include "modules/barcode/1DBarDll/MailCodeUi/PanelCalls.h"

namespace mailcodeui {
namespace {

struct Held {
  QPointer<ImbPanel> panel;  // null once its frame is gone
};

void* Show(ImbSession* encoder, void* frame, const char* data, PanelEdited edited, void* owner) {
  if (!frame || !qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  auto* parent = static_cast<QWidget*>(frame);
  auto* panel = new ImbPanel(encoder, parent);
  if (!parent->layout()) new QVBoxLayout(parent);
  parent->layout()->setContentsMargins(0, 0, 0, 0);
  parent->layout()->addWidget(panel);
  panel->SetData(data ? data : "");
  panel->onEdited = [edited, owner](const std::string& typed) {
    if (edited) edited(owner, typed.c_str());
  };
  panel->show();
  return new Held{panel};
}

void SetData(void* held, const char* data) {
  if (auto* h = static_cast<Held*>(held); h && h->panel) h->panel->SetData(data ? data : "");
}

void Close(void* held) {
  auto* h = static_cast<Held*>(held);
  if (!h) return;
  delete h->panel.data();
  delete h;
}

}  // namespace

const PanelCalls* WidgetPanelCalls() {
  static const PanelCalls calls{&Show, &SetData, &Close};
  return &calls;
}

}  // namespace mailcodeui
