// A text of the engine (UTF-16) or of a module (UTF-8) as a QString, for the many dialogs
// and pages that show one.
#pragma once
#include <QString>

#include <string>

namespace ui {

inline QString Q(const std::u16string& text) { return QString::fromStdU16String(text); }
inline QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace ui
