#include "designer/datadialogs/DataSourceControls.h"

#include <QLabel>
#include <QWidget>

#include "designer/datadialogs/DialogHost.h"
#include "engine/core/language/EngineTextIds.h"

#include "engine/core/labelif/DataSource.h"
#include "ui/sheet/ControlIds.h"

namespace designer {
namespace {

enum class Show { Shown, Hidden, ShownEnabled, HiddenDisabled };

struct Row {
  char code;
  Show importFile, databaseSetup, formatData, nameBox, lineBreakHelp;
};

// The visibility table, one row per code; "$" behaves as "#".
constexpr Row kRows[] = {
    {kDataFixed, Show::Shown, Show::Hidden, Show::Shown, Show::Hidden, Show::Hidden},
    {kDataOtherFields, Show::Hidden, Show::Hidden, Show::Hidden, Show::ShownEnabled, Show::Shown},
    {kDataDatabase, Show::Hidden, Show::Shown, Show::Hidden, Show::HiddenDisabled, Show::Hidden},
    {kDataDatabase2, Show::Hidden, Show::Shown, Show::Hidden, Show::HiddenDisabled, Show::Hidden},
};

void Apply(QWidget* page, int id, Show how) {
  QWidget* w = ui::Control(page, id);
  if (!w) return;
  w->setVisible(how == Show::Shown || how == Show::ShownEnabled);
  if (how == Show::ShownEnabled) w->setEnabled(true);
  if (how == Show::HiddenDisabled) w->setEnabled(false);
}

}  // namespace

void ShowDataSourceControls(QWidget* page, char16_t code) {
  for (const Row& row : kRows) {
    if (static_cast<char16_t>(static_cast<unsigned char>(row.code)) != code) continue;
    Apply(page, 1565, row.importFile);
    Apply(page, 1569, row.databaseSetup);
    Apply(page, 1100, row.formatData);
    Apply(page, 1570, row.nameBox);
    Apply(page, 1481, row.nameBox);
    Apply(page, 1493, row.lineBreakHelp);
    return;
  }
}

void SetLineBreakHelpText(QWidget* page, const DialogHost& host) {
  if (auto* help = ui::Control<QLabel>(page, 1493))
    help->setText(QStringLiteral("\\r = %1, \\n = %2")
                      .arg(host.QText(engtext::IDS_CARRIAGERETURN), host.QText(engtext::IDS_LINEFEED)));
}

}  // namespace designer
