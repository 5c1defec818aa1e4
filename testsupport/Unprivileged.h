// Permission cases of tests. The test command runs as root, for whom file modes do not
// apply, so a case that needs a refused permission runs in a child process that has
// dropped to the unprivileged "nobody" account.
#pragma once
#include <filesystem>
#include <functional>

namespace testsupport {

// Runs fn in a child process without root's rights and returns its result; -1 when the
// child did not end normally, -2 when it could not give up root.
int AsUnprivileged(const std::function<int()>& fn);

// Lets the unprivileged account reach, read and write below the folder (a fresh
// temporary folder is private to its owner).
void OpenToEveryone(const std::filesystem::path& folder);

}  // namespace testsupport
