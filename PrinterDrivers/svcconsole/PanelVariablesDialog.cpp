#include "PrinterDrivers/svcconsole/PanelVariablesDialog.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QPushButton>

#include "PrinterDrivers/drvze4000/Ze4000TextIds.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"
#include "PrinterDrivers/svcconsole/PanelReply.h"
#include "PrinterDrivers/svcconsole/PanelSession.h"
#include "ui/list/ComboListCtrl.h"

namespace svc {

namespace {

enum : int { kVaQuit = 1, kVaGrid = 3075, kVaAdd = 3076, kVaInsert = 3077, kVaDelete = 3078, kVaUpdate = 3080 };

constexpr int kVaSlots = 5;
constexpr int kVaNameLength = 13, kVaValueLength = 30, kVaAngleValueLength = 50;

// What a name or value cell takes: the printable characters but the brace family's brackets.
QString VariableCharacters() {
  QString allowed;
  for (char c = ' '; c <= '~'; ++c)
    if (c != '{' && c != '}') allowed += QLatin1Char(c);
  return allowed;
}
constexpr std::uint32_t kVaListWaitMs = 200;
constexpr std::uint32_t kVaBetweenCommandsMs = 100;

bool NameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '_';
}

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

PanelVariablesDialog::PanelVariablesDialog(QWidget* parent, PanelSession& session)
    : DriverDialog(parent, QStringLiteral("3011")), session_(session) {
  auto* layout = new QGridLayout(this);
  grid_ = new ui::CComboListCtrl(this);
  grid_->setObjectName(QString::number(kVaGrid));
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  layout->addWidget(grid_, 0, 0, 1, 5);
  int column = 0;
  for (int id : {kVaAdd, kVaInsert, kVaDelete, kVaUpdate, kVaQuit}) layout->addWidget(Add(new QPushButton(this), id), 1, column++);
  connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateButtons(); });
}

int PanelVariablesDialog::ValueColumn() const { return session_.printer.angle ? 1 : 2; }

bool PanelVariablesDialog::OnInitDialog() {
  session_.ApplyTexts(this, {{0, IDS_PANEL_VAR_TITLE}, {kVaAdd, IDS_PANEL_VAR_ADD}, {kVaInsert, IDS_PANEL_VAR_INSERT},
                             {kVaDelete, IDS_PANEL_VAR_DELETE}, {kVaUpdate, IDS_PANEL_UPDATE}, {kVaQuit, IDS_PANEL_QUIT}});
  const bool angle = session_.printer.angle;
  auto text = [this](int number) { return QString::fromLocal8Bit(session_.Text(number)); };
  grid_->InsertColumn(0, text(IDS_PANEL_VAR_NUMBER));
  if (!angle) grid_->InsertColumn(1, text(IDS_PANEL_VAR_NAME));
  grid_->InsertColumn(ValueColumn(), text(IDS_PANEL_VAR_VALUE));
  grid_->ColumnInfo(0).edit.readOnly = true;
  grid_->SetReadOnlyColumn(0);
  grid_->SetAllowedCharacters(VariableCharacters());
  if (!angle) grid_->SetTextLimit(1, kVaNameLength);
  grid_->SetTextLimit(ValueColumn(), angle ? kVaAngleValueLength : kVaValueLength);
  grid_->onEdited = [this](int, int, const QString&) { modified_ = true; };
  // the number cells stand apart from the editable ones
  grid_->SetColorCallback(
      [](std::intptr_t, int, int column, int selected, COLORREF* text, COLORREF* background) {
        if (column != 0) return;
        if (selected) *text = RGB(255, 255, 255);
        *background = selected ? RGB(0, 0, 128) : RGB(232, 232, 208);
      },
      0);
  if (angle) {
    for (int slot = 1; slot <= kVaSlots; ++slot) {
      const int row = grid_->InsertItem(slot - 1, QString::number(slot));
      grid_->SetItemText(row, 1, QString::fromLocal8Bit(ReadValue(std::to_string(slot))));
    }
  } else {
    heldNames_ = ReadNames(true);
    for (const std::string& name : heldNames_) {
      const int row = grid_->InsertItem(grid_->GetItemCount(), QString());
      grid_->SetItemText(row, 1, QString::fromLocal8Bit(name));
      grid_->SetItemText(row, 2, QString::fromLocal8Bit(ReadValue(name)));
    }
  }
  Renumber();
  UpdateButtons();
  return true;
}

std::vector<std::string> PanelVariablesDialog::ReadNames(bool report) {
  session_.channel.Send("{VL}");
  PanelChannel::Pause(kVaListWaitMs);
  const std::string reply = session_.channel.ReadReply();
  if (reply.empty()) {
    if (report) session_.ErrorBox("SVCPANELNOVARIABLES", session_.Text(IDS_PANEL_VAR_NOLIST));
    return {};
  }
  ReplyFields f;
  ParseReply(&f, reply, 0, ',');
  return f.values;
}

std::string PanelVariablesDialog::ReadValue(const std::string& key) {
  session_.channel.Send(session_.Command("VO," + key));
  ReplyFields f;
  ParseReply(&f, session_.channel.ReadReply(), 1, ',');
  return f.values.empty() ? std::string() : f.values[0];
}

std::vector<PanelVariablesDialog::Row> PanelVariablesDialog::Rows() const {
  std::vector<Row> rows;
  for (int r = 0; r < grid_->GetItemCount(); ++r)
    rows.push_back({session_.printer.angle ? std::string() : grid_->GetItemText(r, 1).toLocal8Bit().toStdString(),
                    grid_->GetItemText(r, ValueColumn()).toLocal8Bit().toStdString()});
  return rows;
}

void PanelVariablesDialog::Renumber() {
  for (int r = 0; r < grid_->GetItemCount(); ++r) grid_->SetItemText(r, 0, QString::number(r + 1));
}

void PanelVariablesDialog::UpdateButtons() {
  const bool selected = !grid_->selectionModel()->selectedRows().isEmpty();
  const bool full = session_.printer.angle && grid_->GetItemCount() > kVaSlots - 1;
  Control<QPushButton>(kVaAdd)->setEnabled(!full);
  Control<QPushButton>(kVaInsert)->setEnabled(selected && !full);
  Control<QPushButton>(kVaDelete)->setEnabled(selected);
}

void PanelVariablesDialog::AddRow(int at) {
  const int row = grid_->InsertItem(at, QString());
  if (!session_.printer.angle) grid_->SetItemText(row, 1, QString::fromLocal8Bit(session_.Text(IDS_PANEL_VAR_NEWNAME)));
  grid_->SetItemText(row, ValueColumn(), QString::fromLocal8Bit(session_.Text(IDS_PANEL_VAR_NEWVALUE)));
  Renumber();
  modified_ = true;
}

bool PanelVariablesDialog::Check(const std::vector<Row>& rows) {
  const bool angle = session_.printer.angle;
  if (!angle) {
    for (const Row& r : rows)
      if (!std::all_of(r.name.begin(), r.name.end(), NameChar)) {
        session_.ErrorBox("SVCPANELVARIABLE", session_.Text(IDS_PANEL_VAR_BADNAME) + "\"" + r.name + "\"");
        return false;
      }
    for (std::size_t i = 0; i < rows.size(); ++i)
      for (std::size_t j = 0; j < i; ++j)
        if (Lower(rows[i].name) == Lower(rows[j].name)) {
          session_.ErrorBox("SVCPANELVARIABLE", session_.Text(IDS_PANEL_VAR_DUPLICATE) + "\"" + rows[i].name + "\"");
          return false;
        }
  }
  const char* refused = angle ? "<>," : "{}";
  for (const Row& r : rows)
    if (r.value.find_first_of(refused) != std::string::npos) {
      session_.ErrorBox("SVCPANELVARIABLE", session_.Text(IDS_PANEL_VAR_BADVALUE) + "\"" + r.value + "\"");
      return false;
    }
  return true;
}

void PanelVariablesDialog::Update() {
  const std::vector<Row> rows = Rows();
  if (!Check(rows)) return;
  PanelChannel& c = session_.channel;
  auto send = [&c](const std::string& command) {
    c.Send(command);
    PanelChannel::Pause(kVaBetweenCommandsMs);
  };
  bool confirmed = true;
  if (session_.printer.angle) {
    for (int slot = 1; slot <= kVaSlots; ++slot)
      send("<VI," + std::to_string(slot) + "," + (slot <= int(rows.size()) ? rows[std::size_t(slot - 1)].value : "") + ">");
    for (int slot = 1; slot <= kVaSlots; ++slot)
      confirmed = confirmed && ReadValue(std::to_string(slot)) == (slot <= int(rows.size()) ? rows[std::size_t(slot - 1)].value : "");
  } else {
    for (const std::string& name : heldNames_) send("{VD," + name + "}");
    for (const Row& r : rows) send("{VI," + r.name + "," + r.value + "}");
    // what the printer now holds: the list and each value, in the grid's order
    heldNames_ = ReadNames(false);
    confirmed = heldNames_.size() == rows.size();
    for (std::size_t i = 0; confirmed && i < rows.size(); ++i)
      confirmed = heldNames_[i] == rows[i].name && ReadValue(rows[i].name) == rows[i].value;
  }
  HostAsk(HostQuestion{.id = confirmed ? "SVCPANELVARIABLESSENT" : "SVCPANELVARIABLESNOTSENT", .title = session_.Text(IDS_OK),
                       .text = session_.Text(confirmed ? IDS_PANEL_VAR_SENT : IDS_PANEL_NOTCONFIRMED), .detail = {}});
  if (confirmed) modified_ = false;
}

void PanelVariablesDialog::Quit() {
  if (modified_ &&
      HostAsk(HostQuestion{.id = "SVCPANELVARIABLESUNSENT", .title = session_.Text(IDS_WARNING),
                           .text = session_.Text(IDS_PANEL_VAR_UNSENT) + "\n" + session_.Text(IDS_PANEL_VAR_QUITANYWAY),
                           .detail = {}, .buttons = HostButtons::YesNo}) != 1)
    return;
  accept();
}

void PanelVariablesDialog::reject() { Quit(); }

void PanelVariablesDialog::OnCommand(int id, int) {
  const QModelIndexList selected = grid_->selectionModel()->selectedRows();
  const int row = selected.isEmpty() ? -1 : selected.front().row();
  switch (id) {
    case kVaAdd: AddRow(grid_->GetItemCount()); break;
    case kVaInsert:
      if (row >= 0) AddRow(row);
      break;
    case kVaDelete:
      if (row >= 0) {
        grid_->DeleteItem(row);
        Renumber();
        modified_ = true;
      }
      break;
    case kVaUpdate: Update(); break;
    case kVaQuit: Quit(); break;
    default: break;
  }
  UpdateButtons();
}

}  // namespace svc
