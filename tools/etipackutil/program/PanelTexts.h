// The panel's screen texts by id from "EtipackTexts.lng" beside the program, in the
// language chosen at start (its base added to the id; English when it has none).
#pragma once
#include <QString>

namespace etipack {

void SetLanguageBase(int base);
int LanguageBaseOf();
QString Text(int id);
// A file filter text ("Name(*.X)|*.X|...") as a file dialog takes it.
QString TextFilter(int id);

}  // namespace etipack
