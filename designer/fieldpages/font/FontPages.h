// The font and counter pages as the text kinds' sheets add them, and a small type page for
// the kinds whose own type page is not built yet.
#pragma once
#include "designer/fieldpages/FieldSheet.h"
#include "designer/fieldpages/font/CounterPage.h"
#include "designer/fieldpages/font/FontPage.h"

namespace designer {

// Adds the "Font" page (tab text IDS_FONT) to the sheet; its content control and the name come
// from the sheet's first type page. The caller's type page hands over the fit settings
// before the sheet fills (`SetFitSettings`), tells of a changed data type
// (`DataTypeChanged`) and runs `Commit` when it applies.
CDlgXFont* AddFontPage(CPrpFldGeneralSheet& sheet, FieldEditSession& session, const DialogHost& host);
// Adds the "Counter" page (tab text IDS_AUTOBAR_REPEAT); "Suppress leading zeros" for counter texts only.
CPrpFldAutonumPage* AddCounterPage(CPrpFldGeneralSheet& sheet, FieldEditSession& session, const DialogHost& host);

// The type page of a text kind until its own is built: the name (1451), the content
// (1461) and the format (1460) edits; it hands the field's fit settings to the font page,
// tells it when the data type changes (`SetDataType`) and commits it when it applies.
class FontTypePage : public ui::OvnPage {
 public:
  FontTypePage(FieldEditSession& session, const DialogHost& host, int dialogId);
  void SetFontPage(CDlgXFont* font) { font_ = font; }
  // Fixed data (" ") or another data source character; the font page hears of it.
  void SetDataType(char type);
  void Fill() override;
  std::optional<ui::Refusal> Apply() override;

 private:
  FieldEditSession& session_;
  CDlgXFont* font_ = nullptr;
};

// The counter text kind's sheet: the type page above, the counter page and the font page,
// until the kind's own type page registers its builder.
void RegisterFontAndCounterPages(const DialogHost& host);

}  // namespace designer
