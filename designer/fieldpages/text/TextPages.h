// The sheets of the single-line and counter text fields: the text page first, then the
// font page (tab 421) and, for a counter text, the counter page (tab 164), the general page
// last. The font and counter pages are built by their own folder and hooked in here.
#pragma once
#include <functional>

namespace designer {

class CPrpFldGeneralSheet;
class DialogHost;
class FieldEditSession;
class ITextFontPage;

// Where the font and counter pages join the text sheets: each adds its page to the sheet;
// the font page's hook hands back its link for the text page's OK. An empty hook adds no
// page.
struct TextSheetHooks {
  std::function<ITextFontPage*(CPrpFldGeneralSheet& sheet, FieldEditSession& session)> addFontPage;
  std::function<void(CPrpFldGeneralSheet& sheet, FieldEditSession& session)> addCounterPage;
};
TextSheetHooks& TextSheetPages();

// Registers the text sheets of both kinds with the field editors.
void RegisterTextPages(const DialogHost& host);

}  // namespace designer
