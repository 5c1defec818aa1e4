// Faces that tests with held pictures draw with. A missing face is replaced by fontconfig
// without a word, and the test then fails on pixels; this says which package brings it.
#pragma once
#include <string>

namespace testsupport {

// "" when fontconfig lists every face of `family` that the tests draw with; otherwise the
// missing faces and the Debian package that installs them. Families not in the table: "".
std::string MissingFaces(const char* family);

}  // namespace testsupport
