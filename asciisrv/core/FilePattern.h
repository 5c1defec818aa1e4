// File name patterns of "*" and "?" as the file dialogs and the data folder use them.
#pragma once
#include <string_view>

namespace asciisrv {

// Whether the name matches the pattern, without regard to the case of A to Z.
bool MatchesFilePattern(std::u16string_view pattern, std::u16string_view name);

}  // namespace asciisrv
