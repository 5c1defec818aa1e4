#include "designer/shell/QtTaskMessage.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>
#include <QMessageBox>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/printing/stores/Passwords.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "platform/file/FileIO.h"

namespace designer {
namespace {

QString Q(const std::u16string& text) { return QString::fromStdU16String(text); }

const char* AutoAnswerFile() {
  const char* file = std::getenv("OVN_AUTO_ANSWER");
  return file && *file ? file : nullptr;
}

// One line: caption, a tab, the text with its line breaks written as \n.
void Record(const char* file, const QString& kind, const QString& caption, const QString& text) {
  QFile out(QString::fromLocal8Bit(file));
  if (!out.open(QIODevice::Append | QIODevice::Text)) return;
  QString line = kind + "\t" + caption + "\t" + text;
  line.replace("\r", "\\r").replace("\n", "\\n");
  out.write((line + "\n").toUtf8());
}

int FirstButtonResult(int buttons) {
  return buttons == kButtonsYesNo || buttons == 3 || buttons == 35 ? kResultYes : kResultOk;
}

}  // namespace

TaskMessageFunction MakeQtTaskMessage() {
  return [](const TaskMessage& m) -> int {
    if (const char* file = AutoAnswerFile()) {
      Record(file, "message", Q(m.caption), Q(m.text));
      return FirstButtonResult(m.buttons);
    }
    QMessageBox box;
    box.setWindowTitle(Q(m.caption));
    box.setText(Q(m.text));
    box.setIcon(m.icon == kIconError     ? QMessageBox::Critical
                : m.icon == kIconWarning ? QMessageBox::Warning
                                         : QMessageBox::Information);
    switch (m.buttons) {
      case kButtonsOkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
      case kButtonsYesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
      case 3:
      case 35:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
      default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    switch (box.exec()) {
      case QMessageBox::Ok:
        return kResultOk;
      case QMessageBox::Yes:
        return kResultYes;
      case QMessageBox::No:
        return kResultNo;
      default:
        return kResultCancel;
    }
  };
}

// Until the language dialog comes: a list of the program folder's language files.
DesignerLanguage::Chooser MakeLanguageChooser(const std::filesystem::path& programFolder) {
  return [programFolder](const std::u16string& current) -> std::optional<std::u16string> {
    std::vector<std::u16string> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(programFolder, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (name.size() == 10 && name.rfind("Ovn", 0) == 0 && name.ends_with(".lng"))
        files.push_back(plat::WideFromPath(it->path().filename()));
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) return std::nullopt;
    if (const char* file = AutoAnswerFile()) {
      Record(file, "language", "", Q(files.front()));
      return files.front();
    }
    QStringList items;
    for (const auto& f : files) items << Q(f);
    bool ok = false;
    const int at = std::max(0, static_cast<int>(items.indexOf(Q(current))));
    const QString chosen = QInputDialog::getItem(nullptr, "Language", "Language", items, at, false, &ok);
    if (!ok) return std::nullopt;
    return chosen.toStdU16String();
  };
}

std::function<int()> MakePasswordQuestion(const DesignerStartup& state) {
  return [&state]() -> int {
    if (const char* file = AutoAnswerFile()) {
      Record(file, "password", Q(state.programTitle), "");
      return kPasswordRefused;
    }
    const clsPasswords* passwords = PasswordsOf(state.workspace);
    if (!passwords) return kPasswordRefused;
    bool ok = false;
    const QString typed =
        QInputDialog::getText(nullptr, Q(state.programTitle), "Password", QLineEdit::Password, QString(), &ok);
    if (!ok) return kPasswordRefused;
    const std::u16string text = typed.left(100).toStdU16String();
    if (passwords->CheckPassword(text) || passwords->CheckEditPassword(text)) return kPasswordFull;
    if (passwords->HasPrintPassword() && passwords->CheckPrintPassword(text)) return kPasswordReadOnly;
    return kPasswordRefused;
  };
}

std::function<void()> MakePrinterConfiguration(const DesignerStartup& state) {
  return [&state] {
    QStringList lines;
    if (const IPrinterStore* printers = state.workspace.Printers()) {
      for (int i = 0; i < IPrinterStore::kSlots; ++i) {
        PrinterSlotTexts t;
        if (printers->GetSlotTexts(i, t))
          lines << QString("%1: %2 (%3, %4)").arg(i).arg(Q(t.description), Q(t.driverName), Q(t.port));
      }
    }
    if (const char* file = AutoAnswerFile()) {
      Record(file, "printers", Q(state.programTitle), lines.join("\n"));
      return;
    }
    QDialog dialog;
    dialog.setWindowTitle(Q(state.programTitle));
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QListWidget(&dialog);
    list->addItems(lines);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.exec();
  };
}

SplashHooks MakeSplash() {
  if (AutoAnswerFile()) return {};
  auto window = std::make_shared<std::unique_ptr<QLabel>>();
  SplashHooks hooks;
  hooks.show = [window](const std::u16string& title, const std::u16string& loading) {
    auto label = std::make_unique<QLabel>(Q(title) + "\n\n" + Q(loading), nullptr,
                                          Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    QFont font("Arial");
    font.setBold(true);
    font.setPointSize(14);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setMargin(24);
    label->show();
    QApplication::processEvents();
    *window = std::move(label);
  };
  hooks.close = [window]() { window->reset(); };
  return hooks;
}

}  // namespace designer
