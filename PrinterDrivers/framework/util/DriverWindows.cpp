#include "PrinterDrivers/framework/util/DriverWindows.h"

#include <QComboBox>
#include <QFileDialog>
#include <QIcon>
#include <QLineEdit>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>
#include <map>

#include "platform/gdi/PrintQueue.h"
#include "platform/text/Codepage.h"

namespace drvutil {
namespace {

QString FromAnsi(const char* text) {
  return QString::fromStdU16String(plat::AnsiToUtf16(text ? text : ""));
}
std::string ToAnsi(const QString& text) { return plat::Utf16ToAnsi(text.toStdU16String()); }

// The leading signed decimal of a text (blanks first), as far as digits go.
bool LeadingNumber(const QString& text, int* value) {
  const QString t = text.left(100).trimmed();
  int i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
  long long n = 0;
  int digits = 0;
  for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i, ++digits)
    if (n < 1'000'000'000LL) n = n * 10 + (t[i].unicode() - '0');
  *value = static_cast<int>(negative ? -n : n);
  return digits > 0;
}

// "text|pattern|text|pattern" as Qt's "text (pattern);;...", cut at the last whole pair
// within `most` characters.
QString QtFilter(const QString& filter, int most) {
  const QStringList parts = filter.left(most).split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    if (!patterns.isEmpty()) out << parts[i] + " (" + patterns + ")";
  }
  return out.join(";;");
}

int RunFileDialog(QWidget* owner, const QString& filter, const QString& extension, const QString& initial,
                  QFileDialog::AcceptMode mode, QString* chosen) {
  QFileDialog dialog(owner);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  if (!filter.isEmpty()) dialog.setNameFilter(filter);
  if (!extension.isEmpty()) dialog.setDefaultSuffix(extension.startsWith('.') ? extension.mid(1) : extension);
  if (!initial.isEmpty()) {
    const QFileInfo info(initial);
    if (!info.path().isEmpty() && info.path() != ".") dialog.setDirectory(info.path());
    dialog.selectFile(info.fileName());
  }
  const int result = dialog.exec() == QDialog::Accepted ? 1 : 0;
  const QStringList files = dialog.selectedFiles();
  *chosen = files.isEmpty() ? QString() : files.first();
  return result;
}

// An icon is a child of its window and goes with it: an entry whose icon is gone is stale.
std::map<QWidget*, QPointer<QSystemTrayIcon>>& TrayIcons() {
  static std::map<QWidget*, QPointer<QSystemTrayIcon>> icons;
  return icons;
}

}  // namespace

void BringWindowToFront(QWidget* window) {
  if (!window) return;
  window->show();
  window->raise();
  window->activateWindow();
}

void SetDlgItemIntUnlessFocused(QLineEdit* item, int value, bool isSigned) {
  if (!item || item->hasFocus()) return;
  item->setText(isSigned ? QString::number(value) : QString::number(unsigned(value)));
}

QWidget* SetDlgItemTextUnlessFocused(QLineEdit* item, const char* text) {
  if (!item) return nullptr;
  if (item->hasFocus()) return item;
  item->setText(FromAnsi(text));
  return nullptr;
}

bool ForceForegroundWindow(QWidget* window) {
  if (!window) return false;
  window->activateWindow();
  return window->isActiveWindow();
}

int TrayIconA(int action, const char* tip, QWidget* window, std::function<void()> onActivated, const QIcon* icon) {
  if (action < 0 || action > 2) return action - 2;
  auto& icons = TrayIcons();
  auto it = icons.find(window);
  if (it != icons.end() && !it->second) {
    icons.erase(it);
    it = icons.end();
  }
  if (action == 2) {
    if (it == icons.end()) return 0;
    delete it->second;
    icons.erase(it);
    return 1;
  }
  const QString text = FromAnsi(tip).left(127);
  if (action == 1) {
    if (it == icons.end()) return 0;
    it->second->setToolTip(text);
    return 1;
  }
  if (it != icons.end() || !QSystemTrayIcon::isSystemTrayAvailable()) return 0;
  auto* tray = new QSystemTrayIcon(window);
  tray->setToolTip(text);
  if (icon) tray->setIcon(*icon);
  if (onActivated) QObject::connect(tray, &QSystemTrayIcon::activated, tray, [onActivated](auto) { onActivated(); });
  tray->show();
  icons[window] = tray;
  return 1;
}

int FindComboStringExact(QComboBox* combo, const char* text) {
  return combo ? combo->findText(FromAnsi(text), Qt::MatchExactly | Qt::MatchCaseSensitive) : -1;
}

int GetComboNumber(QComboBox* combo) {
  if (!combo) return 0;
  const QString text = combo->currentIndex() >= 0 ? combo->currentText()
                       : combo->lineEdit()         ? combo->lineEdit()->text()
                                                   : QString();
  int value = 0;
  return LeadingNumber(text, &value) ? value : 0;
}

int SelectComboNumber(QComboBox* combo, const char* text) {
  if (!combo || combo->count() == 0) return -1;
  const QString wanted = FromAnsi(text);
  int index = -1;
  for (int i = 0; i < combo->count() && index < 0; ++i)
    if (combo->itemText(i).startsWith(wanted)) index = i;
  int number = 0;
  LeadingNumber(wanted, &number);
  for (int i = 0; i < combo->count() && index < 0; ++i) {
    int entry = 0;
    if (LeadingNumber(combo->itemText(i), &entry) && entry >= number) index = i;
  }
  if (index < 0) index = combo->count() - 1;
  combo->setCurrentIndex(index);
  return index;
}

void FillPrinterNameCombo(QComboBox* combo) {
  if (!combo) return;
  for (const plat::gdi::QueueInfo& q : plat::gdi::ListQueues()) {
    const QString name = QString::fromStdString(q.name).toUpper();
    if (combo->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) combo->addItem(name);
  }
}

int ChooseFileFolderA(QWidget* owner, const char* filter, std::string& folder, const char* fileName) {
  QString chosen;
  const QString initial = folder.empty() ? FromAnsi(fileName) : FromAnsi(folder.c_str()) + "/" + FromAnsi(fileName);
  const int result = RunFileDialog(owner, QtFilter(FromAnsi(filter), 150), {}, initial, QFileDialog::AcceptOpen, &chosen);
  if (result) folder = ToAnsi(QFileInfo(chosen).absolutePath().toLower());
  return result;
}

int OpenFileDialogA(QWidget* owner, const char* filter, std::string& path, const char* initialFile) {
  return OpenFileDialogExtA(owner, filter, nullptr, path, initialFile);
}

int OpenFileDialogExtA(QWidget* owner, const char* filter, const char* defaultExtension, std::string& path,
                       const char* initialFile) {
  QString chosen;
  const int result = RunFileDialog(owner, QtFilter(FromAnsi(filter), 400), FromAnsi(defaultExtension),
                                   FromAnsi(initialFile && *initialFile ? initialFile : path.c_str()),
                                   QFileDialog::AcceptOpen, &chosen);
  path = ToAnsi(chosen);
  return result;
}

int OpenFileDialogW(QWidget* owner, const char16_t* filter, std::u16string& path, const char16_t* initialFile) {
  return OpenFileDialogExtW(owner, filter, nullptr, path, initialFile);
}

int OpenFileDialogExtW(QWidget* owner, const char16_t* filter, const char16_t* defaultExtension,
                       std::u16string& path, const char16_t* initialFile) {
  auto wide = [](const char16_t* t) { return t ? QString::fromStdU16String(t) : QString(); };
  QString chosen;
  const int result =
      RunFileDialog(owner, QtFilter(wide(filter), 800), wide(defaultExtension),
                    initialFile && *initialFile ? wide(initialFile) : QString::fromStdU16String(path),
                    QFileDialog::AcceptOpen, &chosen);
  path = chosen.toStdU16String();
  return result;
}

int SaveFileDialogA(QWidget* owner, const char* filter, const char* defaultExtension, std::string& path,
                    const char* initialFile) {
  QString chosen;
  const int result = RunFileDialog(owner, QtFilter(FromAnsi(filter), 400), FromAnsi(defaultExtension),
                                   FromAnsi(initialFile && *initialFile ? initialFile : path.c_str()),
                                   QFileDialog::AcceptSave, &chosen);
  if (result) path = ToAnsi(chosen);
  return result;
}

}  // namespace drvutil
