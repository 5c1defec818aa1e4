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
  const QString title = host.QText(engtext::IDS_NOTE);
  setWindowTitle(title.isEmpty() ? QStringLiteral("Warning") : title);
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
    int id, text;
    const char* fallback;
    int answer;
  } rows[] = {{1, engtext::IDS_ACCEPT, "Accept", kAccept},
              {2, engtext::IDS_DONOTACCEPT, "Do not accept", kDoNotAccept},
              {3, engtext::IDS_FITTOPRINTER, "Fit to printer", kFit}};
  for (const Button& b : rows) {
    const QString text = host.QText(b.text);
    auto* button = ui::Named(new QPushButton(text.isEmpty() ? QString(b.fallback) : text, this), b.id);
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
