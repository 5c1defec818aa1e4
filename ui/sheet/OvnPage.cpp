#include "ui/sheet/OvnPage.h"

namespace ui {

OvnPage::OvnPage(int dialogId, ApplyWhen when, QWidget* parent) : QWidget(parent), dialogId_(dialogId), when_(when) {
  setProperty("ovnPage", true);
}

OvnPage::~OvnPage() = default;

void OvnPage::showEvent(QShowEvent* event) {
  shown_ = true;
  QWidget::showEvent(event);
}

OvnPage::InitGuard::InitGuard(OvnPage& page) : page_(page) {
  ++page_.initialising_;
  const auto block = [this](QObject* object) { blocked_.push_back({object, object->blockSignals(true)}); };
  block(&page_);
  for (QObject* child : page_.findChildren<QObject*>()) block(child);
}

OvnPage::InitGuard::~InitGuard() {
  for (auto it = blocked_.rbegin(); it != blocked_.rend(); ++it) {
    if (it->object) it->object->blockSignals(it->wasBlocked);
  }
  --page_.initialising_;
}

}  // namespace ui
