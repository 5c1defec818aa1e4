// The captions of the driver's dialogs (titles, labels, buttons) in the variant the dialog
// prefix names: Japanese for "JAP", traditional Chinese for "TWA", English for the plain
// and the "CHI" variants. The list and message texts are RingTexts' table.
#pragma once
#include <QString>
#include <string>

// The caption of the variant; the English caption itself where the variant has none.
QString RingCaption(const std::string& prefix, const char* english);
