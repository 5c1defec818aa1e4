// The font page of the text sheets (`CDlgXFont`) as the text page asks it: its write-back
// runs before the text page's, and a size entry that does not read keeps the sheet open on
// that entry (the page's own write-back would keep the old size and go on).
#pragma once
#include <memory>

#include "designer/fieldpages/text/TextFontLink.h"

namespace designer {

class CDlgXFont;

std::unique_ptr<ITextFontPage> LinkFontPage(CDlgXFont& page);

}  // namespace designer
