// The sheets of the single-line and counter text fields: the text page first, for a counter
// text the counter page (tab 164), the font page (tab 421), the general page last. The font
// and counter pages are those of `font/`; a test may put others in their place.
#pragma once
#include <functional>

namespace designer {

class CPrpFldGeneralSheet;
class DialogHost;
class FieldEditSession;
class ITextFontPage;

// Other font and counter pages for the text sheets (tests): each adds its page to the
// sheet; the font page's hands back its link for the text page's OK. An empty hook adds
// the page of `font/`.
struct TextSheetHooks {
  std::function<ITextFontPage*(CPrpFldGeneralSheet& sheet, FieldEditSession& session)> addFontPage;
  std::function<void(CPrpFldGeneralSheet& sheet, FieldEditSession& session)> addCounterPage;
};
TextSheetHooks& TextSheetPages();

// Registers the text sheets of both kinds with the field editors.
void RegisterTextPages(const DialogHost& host);

}  // namespace designer
