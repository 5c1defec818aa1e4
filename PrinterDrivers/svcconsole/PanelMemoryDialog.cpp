#include "PrinterDrivers/svcconsole/PanelMemoryDialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "PrinterDrivers/drvze4000/Ze4000TextIds.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"
#include "PrinterDrivers/svcconsole/PanelReply.h"
#include "PrinterDrivers/svcconsole/PanelSession.h"

namespace svc {

namespace {

enum : int {
  kMeOk = 1, kMeFreeLabel = 3014, kMeFree = 3015, kMeFormatsLabel = 3016, kMeList = 3017,
  kMeClear = 3018, kMeClearAll = 3019, kMeReset = 3020, kMeBytes = 3021,
};

constexpr std::size_t kMeReplyBytes = 64 * 1024;
constexpr std::uint32_t kMeBetweenDeletesMs = 100;
constexpr std::uint32_t kMeAfterEraseMs = 1000;
// the confirmation numbers the printers' erase commands carry
constexpr const char* kMeEraseCode = "1357924";
constexpr const char* kMeZe4000EraseCode = "135792";

}  // namespace

PanelMemoryDialog::PanelMemoryDialog(QWidget* parent, PanelSession& session)
    : DriverDialog(parent, QStringLiteral("3004")), session_(session) {
  auto* grid = new QGridLayout(this);
  grid->addWidget(Add(new QLabel(this), kMeFreeLabel), 0, 0);
  auto* free = Add(new QLineEdit(this), kMeFree);
  free->setReadOnly(true);
  grid->addWidget(free, 0, 1);
  grid->addWidget(Add(new QLabel(this), kMeBytes), 0, 2);
  grid->addWidget(Add(new QLabel(this), kMeFormatsLabel), 1, 0, 1, 3);
  list_ = Add(new QListWidget(this), kMeList);
  list_->setSelectionMode(QAbstractItemView::MultiSelection);
  list_->setSortingEnabled(true);
  connect(list_, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
  grid->addWidget(list_, 2, 0, 1, 3);
  grid->addWidget(Add(new QPushButton(this), kMeClear), 3, 0);
  grid->addWidget(Add(new QPushButton(this), kMeClearAll), 3, 1);
  grid->addWidget(Add(new QPushButton(this), kMeReset), 3, 2);
  grid->addWidget(Add(new QPushButton(this), kMeOk), 4, 0, 1, 3);
}

bool PanelMemoryDialog::OnInitDialog() {
  session_.ApplyTexts(this, {{0, IDS_PANEL_MEM_TITLE},
                             {kMeFreeLabel, IDS_PANEL_MEM_FREE},
                             {kMeBytes, IDS_PANEL_MEM_BYTES},
                             {kMeFormatsLabel, IDS_PANEL_MEM_FORMATS},
                             {kMeClear, IDS_PANEL_MEM_CLEAR},
                             {kMeClearAll, IDS_PANEL_MEM_CLEARALL},
                             {kMeReset, IDS_PANEL_MEM_RESET},
                             {kMeOk, IDS_OK}});
  Refresh();
  return true;
}

bool PanelMemoryDialog::Refresh() {
  PanelChannel& c = session_.channel;
  const std::size_t bound = c.maxReply;
  c.maxReply = kMeReplyBytes;
  c.Send(session_.Command("M?"));
  ReplyFields f;
  ParseReply(&f, c.ReadReply(), 1, ',', kMeReplyBytes);
  const std::optional<int> free = f.values.empty() ? std::nullopt : ParseNumber(f.values[0]);
  if (free) Control<QLineEdit>(kMeFree)->setText(QString::number(unsigned(*free)));
  list_->clear();
  c.Send(session_.Command(session_.printer.angle ? "LL" : "FL"));
  ParseReply(&f, c.ReadReply(), 0, session_.printer.angle ? ',' : '\r', kMeReplyBytes);
  c.maxReply = bound;
  for (const std::string& name : f.values)
    if (!name.empty()) list_->addItem(QString::fromLocal8Bit(name));
  UpdateButtons();
  return free.has_value();
}

void PanelMemoryDialog::UpdateButtons() {
  Control<QPushButton>(kMeClearAll)->setEnabled(list_->count() > 0);
  Control<QPushButton>(kMeClear)->setEnabled(!list_->selectedItems().isEmpty());
}

bool PanelMemoryDialog::Ask(const char* id, const std::string& text) const {
  return HostAsk(HostQuestion{.id = id, .title = session_.Text(IDS_WARNING), .text = text, .detail = {},
                              .buttons = HostButtons::YesNo}) == 1;
}

void PanelMemoryDialog::ClearSelected() {
  if (list_->selectedItems().isEmpty()) {
    QApplication::beep();
    return;
  }
  if (!Ask("SVCPANELCLEARFORMATS", session_.Text(IDS_PANEL_MEM_ASKCLEAR))) return;
  for (int i = 0; i < list_->count(); ++i) {
    if (!list_->item(i)->isSelected()) continue;
    const std::string name = list_->item(i)->text().toLocal8Bit().toStdString();
    session_.channel.Send(session_.Command((session_.printer.angle ? "LD," : "FD,") + name));
    PanelChannel::Pause(kMeBetweenDeletesMs);
  }
  Refresh();
}

void PanelMemoryDialog::ClearAll() {
  if (!Ask("SVCPANELCLEARALL", session_.Text(IDS_PANEL_MEM_ASKCLEARALL) + "\n\n" + session_.Text(IDS_PANEL_MEM_SURE))) return;
  const bool ze4000 = IsZe4000(session_.printer.model);
  session_.channel.Send(session_.Command(session_.printer.angle ? std::string("MQ,") + kMeEraseCode
                                : ze4000             ? std::string("M,") + kMeZe4000EraseCode
                                                     : std::string("M, ") + kMeEraseCode));
  PanelChannel::Pause(kMeAfterEraseMs);
  Refresh();
}

void PanelMemoryDialog::ResetSettings() {
  if (!Ask("SVCPANELRESET", session_.Text(IDS_PANEL_MEM_ASKRESET) + "\n\n" + session_.Text(IDS_PANEL_MEM_RESETWHAT))) return;
  if (!Ask("SVCPANELRESETSURE", session_.Text(IDS_PANEL_MEM_SURE))) return;
  const bool ze4000 = IsZe4000(session_.printer.model);
  session_.channel.Send(session_.Command(session_.printer.angle ? std::string("ME,") + kMeEraseCode
                                : ze4000             ? std::string("ME,") + kMeZe4000EraseCode
                                                     : std::string("ME, ") + kMeEraseCode));
  PanelChannel::Pause(kMeAfterEraseMs);
  Refresh();
}

void PanelMemoryDialog::OnCommand(int id, int) {
  switch (id) {
    case kMeClear: ClearSelected(); break;
    case kMeClearAll: ClearAll(); break;
    case kMeReset: ResetSettings(); break;
    case kMeOk: accept(); break;
    default: break;
  }
}

}  // namespace svc
