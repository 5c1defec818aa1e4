#include "designer/labeldialogs/FormatPage.h"

#include "designer/datadialogs/DialogHost.h"
#include "engine/core/language/EngineTextIds.h"

namespace designer {

FormatPage::FormatPage(int dialogId, LabelFormatSession& session, const DialogHost& host)
    : OvnPage(dialogId, ui::ApplyWhen::Always), session_(session), host_(host) {}

bool FormatPage::Metric() const { return host_.IsMetric(); }

void FormatPage::ShowUnitCaptions() {
  const std::u16string unit = host_.Text(Metric() ? engtext::IDS_MM : engtext::IDS_INCH);
  if (!unit.empty()) SetUnitCaptions(QString::fromStdU16String(unit.substr(0, 10)));
}

void FormatPage::ShowControls(bool shown, std::initializer_list<QWidget*> widgets) {
  for (QWidget* w : widgets)
    if (w) w->setVisible(shown);
}

}  // namespace designer
