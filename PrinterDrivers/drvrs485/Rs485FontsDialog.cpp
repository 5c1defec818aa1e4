#include "PrinterDrivers/drvrs485/Rs485FontsDialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

#include "PrinterDrivers/drvrs485/Rs485Driver.h"
#include "PrinterDrivers/drvrs485/Rs485TabStopItems.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"

namespace {

constexpr int kTitleText = 2250, kQuitText = 2251, kFirstCaptionText = 2252, kDeleteAllText = 2257;
constexpr int kBytesText = 2217, kFilesText = 2218, kTotalText = 2219, kStartText = 2220, kDownloadingText = 2221;
constexpr int kFailedText = 2222, kDeleteSelectedText = 2223, kDeleteAllQuestion = 2224, kCancelText = 2243;
constexpr int kAlarmText = 501, kCommunicationText = 503;
constexpr int kCancelledText = 2430, kAttributesText = 2431, kRestAwaitedText = rs485text::IDS_FONTRESTAWAITED;
constexpr int kNormalText = 2214, kBoldText = 2215, kItalicText = 2216;
constexpr unsigned kFontStepPauseMs = 3000;
constexpr int kFirstCaption = Rs485FontsDialog::kAvailableLabel, kLastCaption = Rs485FontsDialog::kDelete;

int RowOf(const QListWidgetItem* item) { return item->data(Qt::UserRole).toInt(); }

}  // namespace

Rs485FontsDialog::Rs485FontsDialog(QWidget* parent, Rs485Words words, Rs485State& z, const Rs485FontOps& ops)
    : DriverDialog(parent, QStringLiteral("TTFONTS")), words_(std::move(words)), z_(z), ops_(ops) {
  auto* grid = new QGridLayout(this);
  // the available fonts' styles stand under their heading, halfway across the list
  auto* headings = new QHBoxLayout;
  headings->addWidget(Add(new QLabel(this), kAvailableLabel), 1);
  auto* attributes = Add(new QLabel(this), kAttributesLabel);
  headings->addWidget(attributes, 1);
  grid->addLayout(headings, 0, 0);
  grid->addWidget(Add(new QLabel(this), kInPrinterLabel), 0, 1);
  auto* available = Add(new QListWidget(this), kAvailable);
  available->setSelectionMode(QAbstractItemView::MultiSelection);
  available->setSortingEnabled(true);
  available->setItemDelegate(new Rs485TabStopItems(available, attributes));
  grid->addWidget(available, 1, 0);
  auto* inPrinter = Add(new QListWidget(this), kInPrinter);
  inPrinter->setSelectionMode(QAbstractItemView::MultiSelection);
  grid->addWidget(inPrinter, 1, 1);
  grid->addWidget(Add(new QPushButton(this), kSend), 2, 0);
  grid->addWidget(Add(new QPushButton(this), kDelete), 2, 1);
  grid->addWidget(Add(new QPushButton(this), kDeleteAll), 3, 1);
  grid->addWidget(Add(new QLabel(this), kPortLabel), 3, 0);
  auto* port = Add(new QLineEdit(this), kPort);
  port->setReadOnly(true);
  grid->addWidget(port, 4, 0);
  grid->addWidget(Add(new QLabel(this), kProgress), 5, 0, 1, 2);
  grid->addWidget(Add(new QPushButton(this), kCancelDownload), 6, 0);
  grid->addWidget(Add(new QPushButton(this), kQuit), 6, 1);
  QObject::connect(available, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
  QObject::connect(inPrinter, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
}

// Closing forgets every labeller's list: the next availability check asks again.
Rs485FontsDialog::~Rs485FontsDialog() { ops_.forget(z_); }

bool Rs485FontsDialog::Ask(const char* id, const QString& text) {
  const std::string t = text.toStdString();
  return HostAsk({id, "", t, {}, HostButtons::YesNo}) == 1;
}

bool Rs485FontsDialog::OpenPort() {
  if (ops_.open(z_)) return true;
  const std::string text = words_(kCommunicationText).toStdString() + " (" + z_.portName + ")";
  HostAsk({"ALARM", words_(kAlarmText).toStdString(), text, {}, HostButtons::Ok});
  return false;
}

bool Rs485FontsDialog::LabellerTakesCommands() {
  if (!ops_.awaitsRest(z_)) return true;
  if (!Ask("FONTRESTAWAITED", words_(kRestAwaitedText))) return false;
  ops_.forgetRest(z_);
  return true;
}

void Rs485FontsDialog::TellFileCutShort() {
  const std::string text = words_(kCancelledText).toStdString();
  HostAsk({"FONTCUTSHORT", words_(kAlarmText).toStdString(), text, {}, HostButtons::Ok});
}

bool Rs485FontsDialog::OnInitDialog() {
  setWindowTitle(words_(kTitleText));
  Control<QPushButton>(kQuit)->setText(words_(kQuitText));
  for (int id = kFirstCaption; id <= kLastCaption; ++id) {
    const QString text = words_(kFirstCaptionText + id - kFirstCaption);
    if (auto* l = Control<QLabel>(id)) l->setText(text);
    if (auto* b = Control<QPushButton>(id)) b->setText(text);
  }
  Control<QPushButton>(kDeleteAll)->setText(words_(kDeleteAllText));
  Control<QLabel>(kAttributesLabel)->setText(words_(kAttributesText));
  Control<QPushButton>(kCancelDownload)->setText(words_(kCancelText));
  Control<QPushButton>(kCancelDownload)->setVisible(false);
  Control<QLineEdit>(kPort)->setText(QString::fromLatin1(z_.portName.c_str()));
  {
    Filling filling(this);
    if (!LabellerTakesCommands()) {
      waitsForRest_ = true;
    } else if (OpenPort()) {
      ReadPrinterList();
      ops_.close(z_);
      available_ = Rs485AvailableFonts(ops_.files(z_), [this](int n) { return words_(n).toStdString(); });
      auto* list = Control<QListWidget>(kAvailable);
      for (std::size_t i = 0; i < available_.size(); ++i) {
        auto* item = new QListWidgetItem(QString::fromLatin1(available_[i].item.c_str()));
        item->setData(Qt::UserRole, int(i));
        // the file behind the item, since faces of one family may share a style word
        item->setToolTip(QString::fromLatin1(available_[i].file.fileName.c_str()));
        list->addItem(item);
      }
    }
  }
  UpdateButtons();
  return true;
}

void Rs485FontsDialog::ReadPrinterList() {
  auto* list = Control<QListWidget>(kInPrinter);
  list->clear();
  for (const std::string& name : ops_.list(z_)) list->addItem(QString::fromLatin1(name.c_str()));
}

std::vector<int> Rs485FontsDialog::Selected(int id) const {
  std::vector<int> rows;
  const QListWidget* list = Control<QListWidget>(id);
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected()) rows.push_back(i);
  return rows;
}

void Rs485FontsDialog::UpdateButtons() {
  if (busy_) return;
  std::vector<std::string> items;
  const QListWidget* available = Control<QListWidget>(kAvailable);
  for (int row : Selected(kAvailable)) items.push_back(available->item(row)->text().toStdString());
  Control<QPushButton>(kSend)->setEnabled(!waitsForRest_ && Rs485OneFamily(items));
  Control<QPushButton>(kDelete)->setEnabled(!waitsForRest_ && !Selected(kInPrinter).empty());
  Control<QPushButton>(kDeleteAll)->setEnabled(!waitsForRest_ && Control<QListWidget>(kInPrinter)->count() > 0);
  Control<QPushButton>(kQuit)->setEnabled(true);
}

void Rs485FontsDialog::OnCommand(int id, int) {
  if (IsFilling()) return;
  if (id == kSend) Send();
  if (id == kDelete || id == kDeleteAll) Delete(id == kDeleteAll);
  if (id == kCancelDownload) cancelled_ = true;
  if (id == kQuit && !busy_) accept();
}

void Rs485FontsDialog::Send() {
  const QListWidget* list = Control<QListWidget>(kAvailable);
  std::vector<const Rs485AvailableFont*> files;
  for (int row : Selected(kAvailable)) files.push_back(&available_[std::size_t(RowOf(list->item(row)))]);
  if (files.empty() || waitsForRest_) return;
  const QString bytes = words_(kBytesText);
  QString question = words_(kFilesText) + "\r\n";
  long long total = 0;
  for (const Rs485AvailableFont* f : files) {
    question += QString::fromLatin1(f->file.family.c_str()) + "     [ " +
                QString::fromLatin1(f->file.fileName.c_str()) + " ]     [ " + QString::number(f->file.size) + " " +
                bytes + " ]      ";
    if (f->styled) {
      QStringList styles;
      if (f->file.bold) styles << words_(kBoldText);
      if (f->file.italic) styles << words_(kItalicText);
      if (styles.isEmpty()) styles << words_(kNormalText);
      question += "     [ " + styles.join(",") + " ]";
    }
    question += "\r\n";
    total += f->file.size;
  }
  question += words_(kTotalText) + ": " + QString::number(total) + "\r\n" + words_(kStartText);
  if (!Ask("SENDFONTS", question) || !OpenPort()) return;
  busy_ = true;
  cancelled_ = false;
  for (int id : {int(kSend), int(kQuit), int(kDelete), int(kDeleteAll)}) Control<QPushButton>(id)->setEnabled(false);
  Control<QPushButton>(kCancelDownload)->setVisible(true);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  auto* progress = Control<QLabel>(kProgress);
  for (std::size_t i = 0; i < files.size(); ++i) {
    const FontFileEntry& file = files[i]->file;
    auto show = [&](std::uint32_t sent) {
      progress->setText(QStringLiteral("%1  %2  - %3 [ %4 ] %5")
                            .arg(words_(kDownloadingText), QString::fromLatin1(file.fileName.c_str()))
                            .arg(sent)
                            .arg(file.size)
                            .arg(bytes));
      // the user's Cancel is heard between pieces
      QApplication::processEvents();
      return !cancelled_;
    };
    // a Cancel heard before the file's header stops between files, where the labeller is
    // not inside a file and the list can be asked again
    if (!show(0)) {
      progress->clear();
      break;
    }
    const bool sent = ops_.download(z_, file, show);
    progress->clear();
    if (!sent) {
      progress->setText(words_(kFailedText) + "  " + QString::fromLatin1(file.fileName.c_str()));
      // the driver knows whether the labeller was left inside the file
      waitsForRest_ = ops_.awaitsRest(z_);
      break;
    }
    if (i + 1 < files.size()) ops_.pause(z_, kFontStepPauseMs);
  }
  if (!waitsForRest_) {
    ops_.pause(z_, kFontStepPauseMs);
    ReadPrinterList();
  }
  ops_.close(z_);
  QApplication::restoreOverrideCursor();
  Control<QPushButton>(kCancelDownload)->setVisible(false);
  busy_ = false;
  UpdateButtons();
  if (waitsForRest_) TellFileCutShort();
}

void Rs485FontsDialog::Delete(bool all) {
  if (waitsForRest_ ||
      !Ask(all ? "DELETEALLFONTS" : "DELETEFONTS", words_(all ? kDeleteAllQuestion : kDeleteSelectedText)) ||
      !OpenPort())
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  auto* list = Control<QListWidget>(kInPrinter);
  if (all) {
    if (ops_.removeAll(z_)) {
      list->clear();
      ops_.pause(z_, kFontStepPauseMs);
    }
  } else {
    std::vector<int> rows = Selected(kInPrinter);
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
      if (!ops_.remove(z_, list->item(*row)->text().toStdString())) break;
      delete list->takeItem(*row);
      ops_.pause(z_, kFontStepPauseMs);
    }
  }
  ReadPrinterList();
  ops_.close(z_);
  QApplication::restoreOverrideCursor();
  UpdateButtons();
}
