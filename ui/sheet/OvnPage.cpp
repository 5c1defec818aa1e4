#include "ui/sheet/OvnPage.h"

#include <QSignalBlocker>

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
  blockers_.push_back(std::make_unique<QSignalBlocker>(&page_));
  for (QObject* child : page_.findChildren<QObject*>()) blockers_.push_back(std::make_unique<QSignalBlocker>(child));
}

OvnPage::InitGuard::~InitGuard() {
  blockers_.clear();
  --page_.initialising_;
}

}  // namespace ui
