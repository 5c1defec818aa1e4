// The multi-line text field's settings as the layout takes them.
#pragma once
#include "engine/fields/MultiLineLayout.h"

class CFldMultiLineText;

namespace mlayout {

MultiLineSettings SettingsOf(CFldMultiLineText& field);

}  // namespace mlayout
