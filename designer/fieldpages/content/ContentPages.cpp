#include "designer/fieldpages/content/ContentPages.h"

#include "designer/datadialogs/DialogHost.h"
#include "designer/fieldpages/FieldEditorRegistry.h"
#include "designer/fieldpages/FieldEditSession.h"
#include "designer/fieldpages/content/ContentCommon.h"
#include "designer/fieldpages/content/GraphicPage.h"
#include "designer/fieldpages/content/MultiLinePage.h"
#include "designer/fieldpages/content/RtfTextPage.h"
#include "designer/fieldpages/content/ShapePages.h"
#include "designer/shell/MainFrame.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/model/FieldRecord.h"

namespace designer {
namespace {

template <class Page>
TypePageBuilder Single(const DialogHost& host, int title, const char* fallback) {
  return [&host, title, fallback](CPrpFldGeneralSheet& sheet, FieldEditSession& session) {
    QString caption = host.QText(title);
    if (caption.isEmpty()) caption = fallback;
    sheet.AddTypePage(new Page(session, host), caption);
  };
}

}  // namespace

void RegisterContentPages(const DialogHost& host, CMainFrame* frame) {
  if (frame && !Dialogs().choosePicture)
    Dialogs().choosePicture = [frame](QWidget* owner, const QString& current) {
      return frame->ChooseGraphicFile(current, owner, nullptr);
    };
  SetTypePages(kFieldGraphic, Single<CPrpFldGraphicPage>(host, engtext::IDSR_GRAPHIC, "Graphic"));
  SetTypePages(kFieldRtfText, Single<CPrpFldRtfTextPage>(host, engtext::IDSR_RTFTEXT, "RTF Text"));
  SetTypePages(kFieldMultiLineText, [&host](CPrpFldGeneralSheet& sheet, FieldEditSession& session) {
    QString caption = host.QText(engtext::IDSR_MULTITEXT);
    auto* page = new CPrpFldMultiLineTextPage(session, host);
    sheet.AddTypePage(page, caption.isEmpty() ? QStringLiteral("Multi Line Text") : caption);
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
