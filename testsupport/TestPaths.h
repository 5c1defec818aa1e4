// Where a test finds the source tree and the built programs and modules. Looked up at run
// time from a file the build writes beside the test programs, so that no absolute path is
// compiled into a test and its object stays shareable through the compiler cache by every
// clone of the project, wherever it lies.
#pragma once
#include <string>

namespace testsupport {

// The source tree's root.
const std::string& SourceDir();
// The folder of the built programs and modules.
const std::string& BinDir();
// The folder of the test programs themselves.
const std::string& ProgramDir();
// A folder given relative to the source tree's root.
std::string SourcePath(const char* relative);
// The folder of a source file named as __FILE__ names it: relative to the source tree's root
// (test programs map the root away) or absolute.
std::string FolderOfSource(const char* file);

}  // namespace testsupport

// The folder of the test source that uses it.
#define OVN_TEST_SOURCE_DIR (::testsupport::FolderOfSource(__FILE__))

