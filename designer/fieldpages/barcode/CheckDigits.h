// The page's check-digit questions, answered by the engine's content rules (barcheck): is the
// check digit of a content right, what "Check digit" makes of the option, and the content
// with its check digits put right.
#pragma once
#include <string>
#include <string_view>

#include "engine/label/barcode/BarCheck.h"

namespace designer::barcodepage {

struct Symbology;

// 1 when the check digits in the content are right or the type has none. Contents shorter
// than their type needs are padded first (Codabar to "A?A", MSI with two check digits to
// three places, others to two); DataBar data "01..." shorter than 16 characters is never right.
bool IsCheckDigitCorrect(int barType, std::u16string_view content, int options, const barcheck::Context& context);

// The check-digit option after a click of "Check digit".
int CheckOptionAfterClick(const Symbology& symbology, int option);

// The content with its check digits computed; every space under a "*" of the format
// becomes "0" first.
std::u16string CorrectedContent(int barType, int options, std::u16string content, std::u16string_view format,
                                const barcheck::Context& context);

// While typing: the check place appended to a content entered without it ("0"), except for
// Codabar data that ends with its stop character and DataBar data of 16 characters or more.
bool NeedsCheckPlace(int barType, std::u16string_view content);

}  // namespace designer::barcodepage
