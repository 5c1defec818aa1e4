#include "designer/labeldialogs/AskAcceptOrFit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "designer/datadialogs/DialogHost.h"
#include "engine/core/language/EngineTextIds.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/OvnSheet.h"

namespace designer {

CDlgAskAcceptOrFit::CDlgAskAcceptOrFit(int textId, const DialogHost& host, QWidget* parent) : QDialog(parent) {
  setWindowTitle(host.QText(engtext::IDS_NOTE));
  auto* layout = new QVBoxLayout(this);
  auto* message = ui::Named(new QLabel(host.QText(textId), this), 1101);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(14);
  font.setWeight(QFont::Bold);
  message->setFont(font);
  message->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
  message->setWordWrap(true);
  layout->addWidget(message);
  auto* buttons = new QHBoxLayout;
  struct Button {
    int id, text, answer;
  } rows[] = {{1, engtext::IDS_ACCEPT, kAccept},
              {2, engtext::IDS_DONOTACCEPT, kDoNotAccept},
              {3, engtext::IDS_FITTOPRINTER, kFit}};
  for (const Button& b : rows) {
    auto* button = ui::Named(new QPushButton(host.QText(b.text), this), b.id);
    const int answer = b.answer;
    connect(button, &QPushButton::clicked, this, [this, answer] {
      answer_ = answer;
      done(answer == kDoNotAccept ? QDialog::Rejected : QDialog::Accepted);
    });
    buttons->addWidget(button);
  }
  layout->addLayout(buttons);
  ui::InstallHelpKey(this, [&host] { host.ShowDialogHelp(kDialogId); });
  QApplication::beep();
}

}  // namespace designer
