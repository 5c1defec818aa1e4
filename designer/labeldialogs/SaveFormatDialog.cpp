#include "designer/labeldialogs/SaveFormatDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <filesystem>

#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/DialogTexts.h"
#include "engine/core/language/EngineTextIds.h"
#include "platform/file/FileIO.h"
#include "platform/ini/Profile.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/OvnSheet.h"

namespace designer {
namespace {
constexpr tagDIALOGTEXT kSaveFormatDialogTexts[] = {{0, engtext::IDS_CONVERT_OLDLABELFORMAT},
                                                    {1260, engtext::IDS_CONVERT_TONEWFORMAT},
                                                    {1261, engtext::IDS_CONVERT_SAVEASOLDFORMAT},
                                                    {1115, engtext::IDS_CONVERT_DONOTSHOWAGAIN},
                                                    {ui::kIdOk, engtext::IDS_OK},
                                                    {ui::kIdCancel, engtext::IDS_CANCEL},
                                                    {0, 0}};

std::u16string Extension(const std::u16string& path) {
  return plat::WideFromPath(plat::PathFromWide(path).extension());
}
}  // namespace

std::u16string NewFilePattern(const std::u16string& path) {
  return u"*" + Extension(path) == u"*.lbtu" ? u"*.lbtd" : u"*.lbld";
}

bool SaveFormatQuestionSkipped(const std::u16string& settingsFile) {
  return plat::ini::GetW(settingsFile, u"LabelFormat", u"SkipShowWarningScreen", u"0") != u"0";
}

CDlgSaveLabelFormat::CDlgSaveLabelFormat(const std::u16string& path, const std::u16string& settingsFile,
                                         const DialogHost& host, QWidget* parent)
    : QDialog(parent), settingsFile_(settingsFile) {
  setWindowTitle(host.QText(engtext::IDS_CONVERT_OLDLABELFORMAT));
  auto* layout = new QVBoxLayout(this);
  toNew_ = ui::Named(new QRadioButton(host.QText(engtext::IDS_CONVERT_TONEWFORMAT), this), 1260);
  keepOld_ = ui::Named(new QRadioButton(host.QText(engtext::IDS_CONVERT_SAVEASOLDFORMAT), this), 1261);
  skip_ = ui::Named(new QCheckBox(host.QText(engtext::IDS_CONVERT_DONOTSHOWAGAIN), this), 1115);
  for (QWidget* w : std::initializer_list<QWidget*>{toNew_, keepOld_, skip_}) layout->addWidget(w);
  layout->addWidget(ui::OkCancelButtons(this));
  SetDialogItemTexts(this, kSaveFormatDialogTexts, host);
  const QString extension = QString::fromStdU16String(Extension(path));
  keepOld_->setText(keepOld_->text() + " (" + extension + ")");
  const QString pattern = QString::fromStdU16String(NewFilePattern(path));
  toNew_->setText(toNew_->text() + " (" + pattern.mid(1) + ")");
  toNew_->setChecked(true);
}

void CDlgSaveLabelFormat::accept() {
  convert_ = toNew_->isChecked();
  if (skip_->isChecked()) plat::ini::SetW(settingsFile_, u"LabelFormat", u"SkipShowWarningScreen", u"1");
  QDialog::accept();
}

}  // namespace designer
