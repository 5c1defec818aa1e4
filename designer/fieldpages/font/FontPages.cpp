#include "designer/fieldpages/font/FontPages.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "designer/datadialogs/DialogHost.h"
#include "designer/fieldpages/FieldEditSession.h"
#include "designer/fieldpages/FieldEditorRegistry.h"
#include "designer/fieldpages/GeneralPage.h"
#include "designer/fieldpages/font/FontFields.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/fields/FldSingleLineText.h"
#include "engine/fields/TextProp.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/FieldRecord.h"
#include "ui/sheet/ControlIds.h"
#include "ui/widgets/EditFieldName.h"

namespace designer {

CDlgXFont* AddFontPage(CPrpFldGeneralSheet& sheet, FieldEditSession& session, const DialogHost& host) {
  auto* page = new CDlgXFont(session, host, session.IsNew());
  sheet.AddTypePage(page, host.QText(engtext::IDS_FONT));
  page->SetTypePage(sheet.GeneralPage()->NamePage());
  return page;
}

CPrpFldAutonumPage* AddCounterPage(CPrpFldGeneralSheet& sheet, FieldEditSession& session, const DialogHost& host) {
  auto* page = new CPrpFldAutonumPage(session, host, session.Copy().IsTextField() != 0);
  sheet.AddTypePage(page, host.QText(engtext::IDS_AUTOBAR_REPEAT));
  page->SetTypePage(sheet.GeneralPage()->NamePage());
  return page;
}

FontTypePage::FontTypePage(FieldEditSession& session, const DialogHost& host, int dialogId)
    : OvnPage(dialogId, ui::ApplyWhen::Always), session_(session) {
  auto* form = new QFormLayout(this);
  form->addRow(ui::Named(new QLabel(host.QText(engtext::IDS_TXNAME), this), 1480), ui::Named(new ui::CEditFieldName(this), 1451));
  form->addRow(host.QText(engtext::IDS_DATA), ui::Named(new QLineEdit(this), 1461));
  form->addRow(host.QText(engtext::IDS_FORMAT), ui::Named(new QLineEdit(this), 1460));
}

void FontTypePage::SetDataType(char type) {
  if (auto* single = dynamic_cast<CFldSingleLineText*>(&session_.Copy())) single->Text().dataSource = type;
  if (font_) font_->DataTypeChanged();
}

void FontTypePage::Fill() {
  CField& copy = session_.Copy();
  const FontFields fields(copy);
  if (font_) font_->SetFitSettings(fields.FitFlags(), fields.MaxFont());
  const char16_t* content = copy.GetFieldContent();
  ui::Control<QLineEdit>(this, 1461)->setText(QString::fromStdU16String(content ? content : u""));
  proptext::PropValue format;
  if (copy.GetProperty(textprop::kPropFormat, format))
    ui::Control<QLineEdit>(this, 1460)->setText(QString::fromStdU16String(std::u16string(format.wide)));
}

std::optional<ui::Refusal> FontTypePage::Apply() {
  CField& copy = session_.Copy();
  const std::u16string content = ui::Control<QLineEdit>(this, 1461)->text().toStdU16String();
  const std::u16string format = ui::Control<QLineEdit>(this, 1460)->text().toStdU16String();
  copy.SetFieldContent(content.c_str(), format.empty() ? nullptr : format.c_str());
  return font_ ? font_->Commit() : std::nullopt;
}

void RegisterFontAndCounterPages(const DialogHost& host) {
  SetTypePages(kFieldAutonumText, [&host](CPrpFldGeneralSheet& sheet, FieldEditSession& session) {
    auto* type = new FontTypePage(session, host, 394);
    sheet.AddTypePage(type, host.QText(engtext::IDSR_TEXT));
    AddCounterPage(sheet, session, host);
    type->SetFontPage(AddFontPage(sheet, session, host));
  });
}

}  // namespace designer
