#include "testsupport/TextConvert.h"

#include "platform/text/Codepage.h"

namespace testsupport::text {

std::u16string W(std::string_view utf8) { return plat::Utf8ToUtf16(utf8); }
std::u16string W(const std::filesystem::path& path) { return plat::Utf8ToUtf16(path.string()); }
std::string N(std::u16string_view utf16) { return plat::Utf16ToUtf8(utf16); }

}  // namespace testsupport::text
