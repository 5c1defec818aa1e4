#include "designer/fieldpages/content/ContentPages.h"

#include <QComboBox>

#include "designer/datadialogs/DialogHost.h"
#include "designer/fieldpages/FieldEditorRegistry.h"
#include "designer/fieldpages/FieldEditSession.h"
#include "designer/fieldpages/content/ContentCommon.h"
#include "designer/fieldpages/content/GraphicPage.h"
#include "designer/fieldpages/content/MultiLinePage.h"
#include "designer/fieldpages/content/RtfTextPage.h"
#include "designer/fieldpages/content/ShapePages.h"
#include "designer/fieldpages/font/FontFields.h"
#include "designer/fieldpages/font/FontPages.h"
#include "ui/sheet/ControlIds.h"
#include "designer/shell/MainFrame.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/model/FieldRecord.h"

namespace designer {
namespace {

template <class Page>
TypePageBuilder Single(const DialogHost& host, int title) {
  return [&host, title](CPrpFldGeneralSheet& sheet, FieldEditSession& session) {
    sheet.AddTypePage(new Page(session, host), host.QText(title));
  };
}

}  // namespace

// The font page of the multi-line sheet: the fit settings handed over when it is added; its
// write-back refuses what it cannot read instead of beeping and keeping the old sizes.
MultiLineFontPageHook FontPageOfMultiLine(const DialogHost& host) {
  MultiLineFontPageHook hook;
  hook.add = [](CPrpFldGeneralSheet& sheet, FieldEditSession& session, const DialogHost& host) -> ui::OvnPage* {
    CDlgXFont* font = AddFontPage(sheet, session, host);
    const FontFields fields(session.Copy());
    font->SetFitSettings(fields.FitFlags(), fields.MaxFont());
    return font;
  };
  hook.writeBack = [&host](ui::OvnPage& page) -> std::optional<ui::Refusal> {
    auto& font = static_cast<CDlgXFont&>(page);
    const QString wrong = host.QText(engtext::IDS_INPUTFORMATWRONG);
    if (!font.PrinterFontMode() && font.Fields().SizeInPoints()) {
      auto* points = ui::Control<QComboBox>(&font, fontctl::kPoints);
      bool ok = false;
      const int p = points ? points->currentText().trimmed().toInt(&ok) : 0;
      if (points && (!ok || p < 3)) return ui::Refusal{wrong + ": \"" + points->currentText() + "\"", points};
    }
    return font.Commit();
  };
  hook.dataChanged = [](ui::OvnPage& page) { static_cast<CDlgXFont&>(page).DataTypeChanged(); };
  return hook;
}

void RegisterContentPages(const DialogHost& host, CMainFrame* frame) {
  SetMultiLineFontPage(FontPageOfMultiLine(host));
  if (frame && !Dialogs().choosePicture)
    Dialogs().choosePicture = [frame](QWidget* owner, const QString& current) {
      return frame->ChooseGraphicFile(current, owner, nullptr);
    };
  SetTypePages(kFieldGraphic, Single<CPrpFldGraphicPage>(host, engtext::IDSR_GRAPHIC));
  SetTypePages(kFieldRtfText, Single<CPrpFldRtfTextPage>(host, engtext::IDSR_RTFTEXT));
  SetTypePages(kFieldMultiLineText, [&host](CPrpFldGeneralSheet& sheet, FieldEditSession& session) {
    auto* page = new CPrpFldMultiLineTextPage(session, host);
    sheet.AddTypePage(page, host.QText(engtext::IDSR_MULTITEXT));
    if (MultiLineFontPage().add) page->SetFontPage(MultiLineFontPage().add(sheet, session, host));
  });
  for (ShapeKind kind : {ShapeKind::Line, ShapeKind::Rectangle, ShapeKind::Circle}) {
    const ShapePageKind& k = ShapeKindOf(kind);
    const int type = kind == ShapeKind::Line        ? kFieldLine
                     : kind == ShapeKind::Rectangle ? kFieldRectangle
                                                    : kFieldCircle;
    SetTypePages(type, [&host, kind, &k](CPrpFldGeneralSheet& sheet, FieldEditSession& session) {
      QString caption = host.QText(k.tabTitle);
      if (caption.isEmpty()) caption = k.fallbackTitle;
      sheet.AddTypePage(new CPrpFldShapePage(kind, session, host), caption);
    });
  }
}

}  // namespace designer
