// Starting another program without a shell: the arguments go to it as they are, so no
// file name or value can add words or commands.
#pragma once
#include <string>
#include <vector>

namespace plat {

// Runs argv[0] (searched in PATH when it has no '/') with the arguments, detached: the
// caller does not wait and leaves no zombie behind. False when the program could not be
// started.
bool StartProgramDetached(const std::vector<std::string>& argv);

// The full path of a program found in PATH, or empty.
std::string FindProgramInPath(const std::string& name);

}  // namespace plat
