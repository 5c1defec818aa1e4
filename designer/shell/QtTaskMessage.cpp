#include "designer/shell/QtTaskMessage.h"

#include "designer/shell/MainFrameServices.h"
#include "designer/shell/StartupSplash.h"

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
#include <QPushButton>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/printing/stores/Passwords.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "platform/file/FileIO.h"
#include "ui/QtText.h"

namespace designer {
namespace {

using ui::Q;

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

int TaskMessageBox(const std::u16string& mainText, const std::u16string& title, int icon, QWidget* parent,
                   const std::u16string& content, int buttons, std::span<const CustomButton> custom) {
  const bool yesNo = buttons == kButtonsYesNo;
  const bool withCancel = !custom.empty() || buttons == kButtonsOkCancel || buttons == 3 || buttons == 35;
  const int safe = withCancel ? kResultCancel : yesNo ? kResultNo : kResultOk;
  if (const char* file = AutoAnswerFile()) {
    Record(file, "message", Q(title), Q(mainText));
    return !custom.empty() ? custom.front().id : FirstButtonResult(buttons);
  }
  QMessageBox box(parent);
  box.setWindowTitle(Q(title));
  box.setText(Q(mainText));
  if (!content.empty()) box.setInformativeText(Q(content));
  box.setIcon(icon == kIconError     ? QMessageBox::Critical
              : icon == kIconWarning ? QMessageBox::Warning
                                     : QMessageBox::Information);
  std::vector<std::pair<QAbstractButton*, int>> answers;
  if (!custom.empty()) {
    for (const CustomButton& b : custom) answers.emplace_back(box.addButton(Q(b.text), QMessageBox::AcceptRole), b.id);
    box.setDefaultButton(static_cast<QPushButton*>(answers.front().first));
  } else {
    auto add = [&](QMessageBox::StandardButton b, int result) { answers.emplace_back(box.addButton(b), result); };
    switch (buttons) {
      case kButtonsOkCancel:
        add(QMessageBox::Ok, kResultOk);
        add(QMessageBox::Cancel, kResultCancel);
        break;
      case kButtonsYesNo:
        add(QMessageBox::Yes, kResultYes);
        add(QMessageBox::No, kResultNo);
        break;
      case 3:
      case 35:
        add(QMessageBox::Yes, kResultYes);
        add(QMessageBox::No, kResultNo);
        add(QMessageBox::Cancel, kResultCancel);
        break;
      default:
        add(QMessageBox::Ok, kResultOk);
        break;
    }
    box.setDefaultButton(static_cast<QPushButton*>(answers.front().first));
  }
  // Escape clicks the box's own choice of escape button (Cancel, No, or the only OK); a box
  // closed otherwise answers the safe button below, never the default one
  const bool hiddenOwner = parent && !parent->isVisible();
  if (hiddenOwner) parent->showNormal();
  box.exec();
  if (hiddenOwner) parent->hide();
  for (const auto& [button, result] : answers)
    if (box.clickedButton() == button) return result;
  return safe;
}

TaskMessageFunction MakeQtTaskMessage() {
  return [](const TaskMessage& m) -> int { return TaskMessageBox(m.text, m.caption, m.icon, nullptr, {}, m.buttons); };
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
    return DecideTypedPassword(*passwords, PasswordSet::ProgramEditPrint, typed.left(100).toStdU16String());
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

SplashHooks MakeSplash(std::optional<QRect> lastWindow) {
  if (AutoAnswerFile()) return {};
  auto window = std::make_shared<std::unique_ptr<StartupSplash>>();
  SplashHooks hooks;
  hooks.show = [window, lastWindow](const std::u16string& title, const std::u16string& loading) {
    *window = std::make_unique<StartupSplash>(Q(title), Q(loading), lastWindow);
    (*window)->show();
    QApplication::processEvents();
  };
  hooks.close = [window]() { window->reset(); };
  hooks.yield = [] { QApplication::processEvents(); };
  return hooks;
}

}  // namespace designer
