// Pictures compared by ImageMagick's own `compare`, an outside judge of our drawings.
#pragma once
#include <string>

namespace testsupport {

// Pixels ImageMagick finds different between two picture files beyond a fuzz of
// `fuzzPercent`; -1 when compare cannot run or cannot read them.
long DifferentPixels(const std::string& a, const std::string& b, int fuzzPercent = 20);

}  // namespace testsupport
