// The panel's screen texts by id from "EtipackTexts.lng" beside the program, in the
// language chosen at start (its base added to the id; English when it has none).
#pragma once
#include <QString>

namespace etipack {

void SetLanguageBase(int base);
QString Text(int id);

}  // namespace etipack
