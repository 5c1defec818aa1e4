#include "designer/labeldialogs/RotationDialog.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/DialogTexts.h"
#include "engine/core/language/EngineTextIds.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/OvnSheet.h"
#include "ui/sheet/Refusal.h"

namespace designer {
namespace {
constexpr tagDIALOGTEXT kRotationDialogTexts[] = {
    {0, engtext::IDS_GETROTATION_HEADING}, {ui::kIdOk, engtext::IDS_OK}, {ui::kIdCancel, engtext::IDS_CANCEL}, {0, 0}};
constexpr int kScreenMargin = 30;
}  // namespace

CDlgGetRotation::CDlgGetRotation(int& angle, const DialogHost& host, QWidget* view, QWidget* parent)
    : QDialog(parent), value_(angle), view_(view) {
  setWindowTitle(host.QText(engtext::IDS_GETROTATION_HEADING));
  auto* layout = new QVBoxLayout(this);
  // the edit 3500 and its spin 9650 in one box: the arrows stop at 0 and 359, never wrap
  angle_ = ui::Named(new QSpinBox(this), 3500);
  angle_->setRange(0, 359);
  angle_->setWrapping(false);
  AngleText()->setMaxLength(3);
  angle_->setValue(angle >= 0 && angle <= 359 ? angle : 0);
  layout->addWidget(angle_);
  layout->addWidget(ui::OkCancelButtons(this));
  SetDialogItemTexts(this, kRotationDialogTexts, host);
  InstallDialogHelp(this, kDialogId, host);
}

QLineEdit* CDlgGetRotation::AngleText() const { return angle_->findChild<QLineEdit*>(); }

void CDlgGetRotation::accept() {
  bool ok = false;
  const int angle = AngleText()->text().trimmed().toInt(&ok);
  if (!ok || angle < 0 || angle > 359) {
    ui::ShowRefusal({"0 - 359", angle_});
    return;
  }
  value_ = angle;
  QDialog::accept();
}

void CDlgGetRotation::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Place();
}

void CDlgGetRotation::Place() {
  if (!view_) return;
  const QRect v(view_->mapToGlobal(QPoint(0, 0)), view_->size());
  QRect r = frameGeometry();
  r.moveLeft(v.center().x() - r.width() / 2);
  r.moveBottom(v.bottom());
  if (const QScreen* s = view_->screen()) {
    const int lowest = s->geometry().bottom() - kScreenMargin;
    if (r.bottom() > lowest) r.moveBottom(lowest);
  }
  move(r.topLeft());
}

}  // namespace designer
