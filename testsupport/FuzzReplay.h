// Replays a fuzz target's corpus (and the crashes it once found) as a normal test.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

namespace testsupport {

using FuzzEntry = int (*)(const std::uint8_t* data, std::size_t size);

// Runs every file below corpus through entry; fails when the folder holds none.
void ReplayCorpus(const char* corpus, FuzzEntry entry);

}  // namespace testsupport
