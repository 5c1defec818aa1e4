#include "PrinterDrivers/svcconsole/PanelFontDialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <fstream>
#include <iterator>
#include <strings.h>

#include "PrinterDrivers/drvze4000/Ze4000TextIds.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"
#include "PrinterDrivers/shared/FontFiles.h"
#include "PrinterDrivers/svcconsole/PanelFonts.h"
#include "PrinterDrivers/svcconsole/PanelSession.h"
#include "platform/trace/Clock.h"
#include "ui/list/MyListCtrl.h"

namespace svc {

namespace {

enum : int {
  kFoQuit = 1,
  kFoAvailable = 3110,
  kFoInPrinter = 3111,
  kFoAvailableLabel = 3112,
  kFoInPrinterLabel = 3113,
  kFoSend = 3114,
  kFoProgress = 3116,
  kFoDeleteAll = 3117,
  kFoMemory = 3120,
  kFoProgressText = 3122,
  kFoCancel = 3123,
};

constexpr std::size_t kFoPiece = 128;
constexpr std::uint32_t kFoAfterStopMs = 500;
constexpr std::uint32_t kFoBetweenPiecesMs = 100;
// how long the printer may take to store a font or clear them, and how often it is asked
constexpr std::uint32_t kFoWaitMs = 300000;
constexpr std::uint32_t kFoPollMs = 1000;
// a font file beyond this is no TrueType font a label printer stores
constexpr std::uint32_t kFoLargestFile = 32u * 1024 * 1024;
constexpr std::size_t kFoListReply = 64 * 1024;

bool SameName(const std::string& a, const std::string& b) { return ::strcasecmp(a.c_str(), b.c_str()) == 0; }

}  // namespace

PanelFontDialog::PanelFontDialog(QWidget* parent, PanelSession& session)
    : DriverDialog(parent, QStringLiteral("3109")), session_(session) {
  auto* layout = new QGridLayout(this);
  auto list = [this](int id) {
    auto* l = new ui::CMyListCtrl(this);
    l->setObjectName(QString::number(id));
    l->setSelectionBehavior(QAbstractItemView::SelectRows);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    return l;
  };
  available_ = list(kFoAvailable);
  inPrinter_ = list(kFoInPrinter);
  layout->addWidget(Add(new QLabel(this), kFoAvailableLabel), 0, 0);
  layout->addWidget(Add(new QLabel(this), kFoInPrinterLabel), 0, 1);
  layout->addWidget(available_, 1, 0);
  layout->addWidget(inPrinter_, 1, 1);
  memory_ = Add(new QLabel(this), kFoMemory);
  layout->addWidget(memory_, 2, 0, 1, 2);
  progressText_ = Add(new QLabel(this), kFoProgressText);
  progress_ = Add(new QProgressBar(this), kFoProgress);
  layout->addWidget(progressText_, 3, 0);
  layout->addWidget(progress_, 3, 1);
  auto* buttons = new QHBoxLayout;
  for (int id : {kFoSend, kFoDeleteAll, kFoCancel, kFoQuit}) buttons->addWidget(Add(new QPushButton(this), id));
  layout->addLayout(buttons, 4, 0, 1, 2);
  connect(available_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateButtons(); });
}

bool PanelFontDialog::OnInitDialog() {
  session_.ApplyTexts(this, {{0, IDS_PANEL_FONTS}, {kFoAvailableLabel, IDS_PANEL_FO_AVAILABLE},
                             {kFoInPrinterLabel, IDS_PANEL_FO_INPRINTER}, {kFoSend, IDS_PANEL_FO_SEND},
                             {kFoDeleteAll, IDS_PANEL_FO_DELETEALL}, {kFoProgressText, IDS_PANEL_FO_SENDING},
                             {kFoCancel, IDS_CANCEL}, {kFoQuit, IDS_PANEL_QUIT}});
  auto text = [this](int number) { return QString::fromLocal8Bit(session_.Text(number)); };
  int column = 0;
  for (int number : {IDS_PANEL_VAR_NAME, IDS_PANEL_FO_FILE, IDS_PANEL_FO_BOLD, IDS_PANEL_FO_ITALIC})
    available_->InsertColumn(column++, text(number));
  inPrinter_->InsertColumn(0, text(IDS_PANEL_VAR_NAME));
  inPrinter_->InsertColumn(1, text(IDS_PANEL_FO_SHORTNAME));
  for (ui::CMyListCtrl* l : {available_, inPrinter_})
    for (int c = 0; c < l->GetColumnCount(); ++c) l->ColumnInfo(c).edit.readOnly = true;
  progress_->hide();
  progressText_->hide();
  Control<QPushButton>(kFoCancel)->hide();
  session_.channel.Send("C00");
  PanelChannel::Pause(kFoAfterStopMs);
  ShowFreeMemory();
  LoadPrinterFonts();
  for (const FontFileEntry& f : session_.fonts) {
    const int row = available_->InsertItem(available_->GetItemCount(), QString::fromLocal8Bit(f.family));
    available_->SetItemText(row, 1, QString::fromLocal8Bit(f.fileName));
    available_->SetItemText(row, 2, f.bold ? QStringLiteral("1") : QStringLiteral("0"));
    available_->SetItemText(row, 3, f.italic ? QStringLiteral("1") : QStringLiteral("0"));
  }
  available_->AutoSizeColumns(8);
  inPrinter_->AutoSizeColumns(8);
  UpdateButtons();
  return true;
}

void PanelFontDialog::ShowFreeMemory() {
  session_.channel.Send("<Y?>");
  const long free = ParseFreeFontMemory(session_.channel.ReadReply());
  memory_->setText(QString::fromLocal8Bit(session_.Text(IDS_PANEL_FO_MEMORY)) + QStringLiteral(": %1").arg(free));
}

void PanelFontDialog::LoadPrinterFonts() {
  inPrinter_->DeleteAllItems();
  PanelChannel& c = session_.channel;
  const std::size_t bound = c.maxReply;
  c.maxReply = kFoListReply;
  c.Send("<YL>");
  const std::string reply = c.ReadReply();
  c.maxReply = bound;
  for (const PrinterFont& f : ParsePrinterFonts(reply)) {
    const int row = inPrinter_->InsertItem(inPrinter_->GetItemCount(), QString::fromLocal8Bit(f.name));
    inPrinter_->SetItemText(row, 1, QString::fromLocal8Bit(f.shortName));
  }
}

void PanelFontDialog::UpdateButtons() {
  Control<QPushButton>(kFoSend)->setEnabled(!busy_ && !available_->selectionModel()->selectedRows().isEmpty());
  Control<QPushButton>(kFoDeleteAll)->setEnabled(!busy_ && inPrinter_->GetItemCount() > 0);
  Control<QPushButton>(kFoQuit)->setEnabled(!busy_);
}

void PanelFontDialog::SetBusy(bool busy) {
  busy_ = busy;
  progress_->setVisible(busy);
  progressText_->setVisible(busy);
  UpdateButtons();
}

void PanelFontDialog::reject() {
  if (!busy_) DriverDialog::reject();
}

bool PanelFontDialog::AskLongOperation() {
  const std::string text = session_.Text(IDS_PANEL_FO_LONG) + "\n\n" + session_.Text(IDS_PANEL_FO_CONTINUE);
  const std::string title = session_.Text(IDS_STOP);
  return HostAsk(HostQuestion{.id = "SVCPANELFONTLONG", .title = title, .text = text, .buttons = HostButtons::YesNo}) == 1;
}

void PanelFontDialog::OnCommand(int id, int) {
  switch (id) {
    case kFoQuit:
      if (!busy_) accept();
      break;
    case kFoSend:
      if (!busy_ && AskLongOperation()) SendSelected();
      break;
    case kFoDeleteAll:
      if (!busy_ && AskLongOperation()) DeleteAll();
      break;
    case kFoCancel:
      cancelled_ = true;
      break;
    default:
      break;
  }
}

void PanelFontDialog::SendSelected() {
  const auto rows = available_->selectionModel()->selectedRows();
  if (rows.isEmpty() || std::size_t(rows[0].row()) >= session_.fonts.size()) return;
  const FontFileEntry& font = session_.fonts[std::size_t(rows[0].row())];
  const std::string shortName = FontShortName(font.family, font.bold, font.italic);
  const std::string printerName = FontPrinterName(font.family);
  std::ifstream file(font.path, std::ios::binary);
  if (!file || font.size > kFoLargestFile) {
    QApplication::beep();
    return;
  }
  for (int r = 0; r < inPrinter_->GetItemCount(); ++r) {
    if (SameName(inPrinter_->GetItemText(r, 1).toLocal8Bit().toStdString(), shortName)) {
      session_.ErrorBox("SVCPANELFONTEXISTS", session_.Text(IDS_PANEL_FO_EXISTS));
      return;
    }
  }
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (bytes.size() != font.size) return;  // the file changed under the list
  const Sent sent = Download(bytes, printerName, shortName);
  const std::string empty;
  if (sent == Sent::Stored)
    HostAsk(HostQuestion{.id = "SVCPANELFONTSENT", .title = empty, .text = session_.Text(IDS_PANEL_FO_SENT)});
  else
    session_.ErrorBox("SVCPANELFONTNOTSENT",
                      session_.Text(sent == Sent::Cancelled ? IDS_PANEL_FO_CANCELLED : IDS_PANEL_FO_NOTSTORED));
}

PanelFontDialog::Sent PanelFontDialog::Download(const std::string& bytes, const std::string& printerName,
                                                const std::string& shortName) {
  const std::string header = "<YI," + printerName + "," + shortName + "," + std::to_string(bytes.size()) + ",";
  cancelled_ = false;
  progressText_->setText(QString::fromLocal8Bit(session_.Text(IDS_PANEL_FO_SENDING)));
  progress_->setRange(0, int((header.size() + bytes.size() + 1) / kFoPiece + 1));
  progress_->setValue(0);
  SetBusy(true);
  Control<QPushButton>(kFoCancel)->show();
  bool sent = session_.channel.Send(header);
  for (std::size_t at = 0; sent && at < bytes.size(); at += kFoPiece) {
    sent = session_.channel.Send(std::string_view(bytes).substr(at, kFoPiece));
    progress_->setValue(int((header.size() + std::min(at + kFoPiece, bytes.size())) / kFoPiece));
    QApplication::processEvents();
    PanelChannel::Pause(kFoBetweenPiecesMs);
    QApplication::processEvents();
    // stops between pieces only: a piece once begun goes out whole
    if (cancelled_) break;
  }
  Control<QPushButton>(kFoCancel)->hide();
  if (cancelled_ || !sent) {
    SetBusy(false);
    return Sent::Cancelled;
  }
  progress_->setValue(progress_->value() + 1);
  session_.channel.Send(">");
  const bool stored = WaitForPrinter([&] {
    LoadPrinterFonts();
    for (int r = 0; r < inPrinter_->GetItemCount(); ++r)
      if (SameName(inPrinter_->GetItemText(r, 1).toLocal8Bit().toStdString(), shortName)) return true;
    return false;
  });
  session_.channel.Drain();
  LoadPrinterFonts();
  ShowFreeMemory();
  SetBusy(false);
  return stored ? Sent::Stored : Sent::NotStored;
}

// Asks the printer until `done` says it has finished or the wait is over; the bar counts
// the seconds.
bool PanelFontDialog::WaitForPrinter(const std::function<bool()>& done) {
  const QString before = progressText_->text();
  progressText_->setText(QString::fromLocal8Bit(session_.Text(IDS_PANEL_FO_WAIT)));
  progress_->setRange(0, int(kFoWaitMs / 1000));
  progress_->setValue(0);
  SetBusy(true);
  Control<QPushButton>(kFoCancel)->hide();
  const std::uint32_t start = plat::TickCount();
  bool finished = false;
  while (!(finished = done()) && plat::TickCount() - start < kFoWaitMs) {
    PanelChannel::Pause(kFoPollMs);
    progress_->setValue(int((plat::TickCount() - start) / 1000));
    QApplication::processEvents();
  }
  progressText_->setText(before);
  return finished;
}

void PanelFontDialog::DeleteAll() {
  const std::string title = session_.Text(IDS_WARNING);
  const std::string first = Control<QPushButton>(kFoDeleteAll)->text().toLocal8Bit().toStdString() + "\n\n" +
                            session_.Text(IDS_PANEL_FO_DELETEWHAT);
  if (HostAsk(HostQuestion{.id = "SVCPANELFONTDELETE", .title = title, .text = first, .buttons = HostButtons::YesNo}) != 1)
    return;
  const std::string sure = session_.Text(IDS_PANEL_MEM_SURE);
  if (HostAsk(HostQuestion{.id = "SVCPANELFONTDELETE", .title = title, .text = sure, .buttons = HostButtons::YesNo}) != 1)
    return;
  session_.channel.Send("<YD>");
  const bool cleared = WaitForPrinter([this] {
    LoadPrinterFonts();
    return inPrinter_->GetItemCount() == 0;
  });
  session_.channel.Drain();
  LoadPrinterFonts();
  ShowFreeMemory();
  SetBusy(false);
  if (!cleared) session_.ErrorBox("SVCPANELFONTNOTDELETED", session_.Text(IDS_PANEL_FO_NOTDELETED));
}

}  // namespace svc
