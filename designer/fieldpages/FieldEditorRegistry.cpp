#include "designer/fieldpages/FieldEditorRegistry.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include <map>

#include "designer/datadialogs/DialogHost.h"
#include "designer/fieldpages/FieldEditSession.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/FieldEditors.h"
#include "engine/label/model/Label.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/OvnPage.h"
#include "ui/widgets/EditFieldName.h"

namespace designer {
namespace {

constexpr FieldKindEditor kKinds[] = {
    {kFieldText, engtext::IDSR_TEXT_TH, 394, engtext::IDSR_TEXT, true, false},
    {kFieldBarcode, engtext::IDSR_BARCODE_TH, 361, engtext::IDSR_BARCODE, false, false},
    {kFieldAutonumText, engtext::IDSR_AUTOTEXT_TH, 394, engtext::IDSR_TEXT, true, false},
    {kFieldGraphic, engtext::IDSR_GRAPHIC_TH, 377, engtext::IDSR_GRAPHIC, false, false},
    {kFieldAutonumBarcode, engtext::IDSR_AUTOBAR_TH, 361, engtext::IDSR_BARCODE, false, false},
    {kFieldMultiLineText, engtext::IDSR_MULTITEXT_TH, 378, engtext::IDSR_MULTITEXT, true, false},
    {kFieldRectangle, engtext::IDSR_RECTANGLE_TH, 358, engtext::IDSR_RECTANGLE, false, false},
    {kFieldLine, engtext::IDSR_LINE_TH, 356, engtext::IDSR_LINE, false, false},
    {kFieldPdf417, engtext::IDSR_PDF417_TH, 386, engtext::IDSR_PDF417, false, false},
    {kFieldDatamatrix, engtext::IDSR_DATAMATRIX, 383, engtext::IDSR_DATAMATRIX, false, false},
    {kFieldCircle, engtext::IDSR_CIRCLE, 359, engtext::IDSR_CIRCLE, false, false},
    {kFieldCodablock, engtext::IDSR_CODABLOCKF_TH, 381, engtext::IDSR_CODABLOCKF, false, false},
    {kFieldQrCode, engtext::IDSR_QRCODE_TH, 388, engtext::IDSR_QRCODE, false, false},
    {kFieldMaxiCode, engtext::IDSR_MAXICODE_TH, 389, engtext::IDSR_MAXICODE, false, false},
    {kFieldMagStripe, engtext::IDSR_MAGSTRIPE_TH, 393, engtext::IDSR_MAGSTRIPE, false, true},
    {kFieldRfId, engtext::IDSR_RFID_TH, 391, engtext::IDSR_RFID, false, false},
    {kFieldRtfText, engtext::IDSR_RTFTEXT_TH, 615, engtext::IDSR_RTFTEXT, false, false},
};

std::function<void(CField&)>& CounterCheck() {
  static std::function<void(CField&)> check;
  return check;
}

std::map<int, TypePageBuilder>& Pages() {
  static std::map<int, TypePageBuilder> pages;
  return pages;
}

// The page of a kind whose own page is not built yet: the name, and the content for kinds
// that have one.
class StandInPage : public ui::OvnPage {
 public:
  StandInPage(int dialogId, FieldEditSession& session, const DialogHost& host)
      : OvnPage(dialogId, ui::ApplyWhen::Always), session_(session) {
    auto* form = new QFormLayout(this);
    auto* nameCaption = new QLabel(host.QText(engtext::IDS_TXNAME), this);
    ui::Named(nameCaption, 1480);
    form->addRow(nameCaption, ui::Named(new ui::CEditFieldName(this), 1451));
    const char16_t* content = session_.Copy().GetFieldContent();
    if (content && *content) {
      content_ = new QLineEdit(QString::fromStdU16String(content), this);
      content_->setObjectName(QStringLiteral("content"));
      form->addRow(host.QText(engtext::IDS_DATA), content_);
    } else if (session_.Copy().IsTextField()) {
      content_ = new QLineEdit(this);
      content_->setObjectName(QStringLiteral("content"));
      form->addRow(host.QText(engtext::IDS_DATA), content_);
    }
  }
  std::optional<ui::Refusal> Apply() override {
    if (!content_) return std::nullopt;
    const std::u16string text = content_->text().toStdU16String();
    const char16_t* old = session_.Copy().GetFieldContent();
    if (!old || text != old) session_.Copy().SetFieldContent(text.c_str(), nullptr);
    return std::nullopt;
  }

 private:
  FieldEditSession& session_;
  QLineEdit* content_ = nullptr;
};

int RunKind(const FieldKindEditor& kind, CField& field, int newField, const DialogHost& host, QWidget* owner,
            const std::function<int(CPrpFldGeneralSheet&)>& run) {
  CLabel* label = field.GetLabel();
  if (!label) return 0;
  const auto it = Pages().find(kind.fieldType);
  TypePageBuilder pages = it != Pages().end() && it->second
                              ? it->second
                              : TypePageBuilder([&kind, &host](CPrpFldGeneralSheet& sheet, FieldEditSession& s) {
                                  QString title = host.QText(kind.pageTitle);
                                  if (title.isEmpty()) title = QStringLiteral("Field");
                                  sheet.AddTypePage(new StandInPage(kind.pageDialog, s, host), title);
                                });
  if (kind.textType) label->Printer().FontSheetOpen();
  bool accepted = false;
  const int changed = EditFieldProperties(
      field, newField != 0, host, pages, owner,
      [&](CPrpFldGeneralSheet& sheet) {
        const int result = run ? run(sheet) : sheet.exec();
        accepted = result == QDialog::Accepted;
        return result;
      },
      host.QText(kind.caption));
  if (accepted && !newField && field.IsCountField() && CounterCheck()) CounterCheck()(field);
  if (changed) return 1;
  // a new field confirmed with OK is kept as it is
  return accepted && (newField || kind.okAccepts) ? 1 : 0;
}

}  // namespace

std::span<const FieldKindEditor> FieldKindEditors() { return kKinds; }

const FieldKindEditor* FindFieldKindEditor(int fieldType) {
  for (const FieldKindEditor& k : kKinds)
    if (k.fieldType == fieldType) return &k;
  return nullptr;
}

void SetTypePages(int fieldType, TypePageBuilder pages) { Pages()[fieldType] = std::move(pages); }

void RegisterFieldEditors(const DialogHost& host, QWidget* owner, std::function<int(CPrpFldGeneralSheet&)> run) {
  for (const FieldKindEditor& kind : kKinds)
    RegisterFieldEditor(kind.fieldType, [&kind, &host, owner, run](CField& field, int newField) {
      return RunKind(kind, field, newField, host, owner, run);
    });
}

void SetCounterCheck(std::function<void(CField&)> check) { CounterCheck() = std::move(check); }

void UnregisterFieldEditors() {
  for (const FieldKindEditor& kind : kKinds) RegisterFieldEditor(kind.fieldType, {});
}

}  // namespace designer
