#include "PrinterDrivers/framework/dialogs/FixedOptionControls.h"

#include <QWidget>

namespace {

constexpr int kFixedOptionControls[] = {986, 954, 1340, 1341, 987, 955, 1342, 1343,
                                        988, 962, 989, 953, 990, 958, 1348, 1349};
constexpr int kHiddenOptionControls[] = {2312, 2302};

QWidget* PageControl(QWidget* page, int id) { return page->findChild<QWidget*>(QString::number(id)); }

}  // namespace

void EnableFixedOptionControls(QWidget* page, bool enable) {
  if (!page) return;
  for (int id : kFixedOptionControls)
    if (QWidget* w = PageControl(page, id)) w->setEnabled(enable);
}

void HideFixedOptionControls(QWidget* page) {
  if (!page) return;
  for (int id : kHiddenOptionControls)
    if (QWidget* w = PageControl(page, id)) w->hide();
}
