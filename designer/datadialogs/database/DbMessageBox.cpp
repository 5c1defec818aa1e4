#include "designer/datadialogs/database/DbMessageBox.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>

#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/DialogTexts.h"
#include "engine/core/language/EngineTextIds.h"
#include "platform/ini/Profile.h"
#include "platform/text/Codepage.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/OvnSheet.h"

namespace designer {
namespace {
constexpr tagDIALOGTEXT kDbMessageBoxTexts[] = {{ui::kIdOk, engtext::IDS_OK}, {0, 0}};
constexpr const char* kSection = "DataErrors";
constexpr const char* kKey = "ShowMoreDataErrors";
}  // namespace

CDbMessageBox::CDbMessageBox(const DialogHost& host, const std::u16string& settingsFile, QWidget* parent)
    : QDialog(parent), host_(host), settingsFile_(settingsFile) {
  setWindowTitle(host.QText(engtext::IDS_DLG_HEADINGMESSAGE));
  auto* layout = new QVBoxLayout(this);
  auto* message = ui::Named(new QLabel(this), kMessage);
  message->setWordWrap(true);
  layout->addWidget(message);
  check_ = ui::Named(new QCheckBox(host_.QText(engtext::IDS_DLG_DISPLAYMOREDATAERRORMESSAGES), this), kShowMore);
  layout->addWidget(check_);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = ui::Named(buttons->addButton(QDialogButtonBox::Ok), ui::kIdOk);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(buttons);
  connect(check_, &QCheckBox::toggled, this, [this](bool on) { showMore_ = on ? 1 : 0; });
}

int CDbMessageBox::exec() {
  SetDialogItemTexts(this, kDbMessageBoxTexts, host_);
  setWindowTitle(QString::fromStdU16String(title_));
  ui::Control<QLabel>(this, kMessage)->setText(QString::fromStdU16String(message_));
  showMore_ = plat::ini::GetInt(plat::Utf16ToUtf8(settingsFile_), kSection, kKey, 1) ? 1 : 0;
  check_->setChecked(showMore_ != 0);
  return QDialog::exec();
}

int ShowDatabaseError(const DialogHost& host, const std::u16string& settingsFile, const std::u16string& title,
                      const std::u16string& message, QWidget* parent) {
  if (const char* answers = std::getenv("OVN_AUTO_ANSWER"); answers && *answers) {
    // under automatic answers (the program's tests) the message is recorded, the state kept
    host.Message(TaskMessage{message, title, kIconError, kButtonsOk}, parent);
    return plat::ini::GetInt(plat::Utf16ToUtf8(settingsFile), kSection, kKey, 1) ? 1 : 0;
  }
  CDbMessageBox box(host, settingsFile, parent);
  box.SetTitle(title);
  box.SetMessage(message);
  box.exec();
  plat::ini::Set(plat::Utf16ToUtf8(settingsFile), kSection, kKey, std::to_string(box.ShowMore()));
  return box.ShowMore();
}

}  // namespace designer
