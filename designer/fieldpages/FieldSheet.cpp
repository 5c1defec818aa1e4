#include "designer/fieldpages/FieldSheet.h"

#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/DialogTexts.h"
#include "designer/fieldpages/FieldEditSession.h"
#include "designer/fieldpages/GeneralPage.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/model/Field.h"

namespace designer {
namespace {
constexpr tagDIALOGTEXT kSheetTexts[] = {{ui::kIdOk, engtext::IDS_OK}, {ui::kIdCancel, engtext::IDS_CANCEL}, {0, 0}};
}  // namespace

CPrpFldGeneralSheet::CPrpFldGeneralSheet(FieldEditSession& session, const QString& caption, const DialogHost& host,
                                         QWidget* owner)
    : OvnSheet(owner), session_(session), host_(host), general_(new CPrpFldGeneralPage(session, host)) {
  setWindowTitle(caption);
  SetDialogItemTexts(this, kSheetTexts, host);
  onHelp = [this](int dialogId) { host_.ShowDialogHelp(dialogId); };
}

void CPrpFldGeneralSheet::AddTypePage(ui::OvnPage* page, const QString& title) {
  if (typePages_++ == 0) general_->SetNamePage(page);
  AddPage(page, title);
}

void CPrpFldGeneralSheet::AddGeneralPage() { AddPage(general_, host_.QText(engtext::IDS_GENERAL)); }

int EditFieldProperties(CField& field, bool newField, const DialogHost& host, const TypePageBuilder& typePages,
                        QWidget* owner, const std::function<int(CPrpFldGeneralSheet&)>& run, const QString& caption) {
  FieldEditSession session(field, newField);
  char16_t name[256] = {};
  field.GetFieldTypeDisplayName(name);
  CPrpFldGeneralSheet sheet(session, caption.isEmpty() ? QString::fromStdU16String(name) : caption, host, owner);
  if (typePages) typePages(sheet, session);
  sheet.AddGeneralPage();
  const int result = run ? run(sheet) : sheet.exec();
  if (result != QDialog::Accepted) {
    session.Discard();
    return 0;
  }
  return session.Commit() ? 1 : 0;
}

}  // namespace designer
