#include "testsupport/FuzzReplay.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace testsupport {

void ReplayCorpus(const char* corpus, FuzzEntry entry) {
  std::filesystem::path folder = corpus;
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  int count = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(e.path().string());
    entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    ++count;
  }
  EXPECT_GT(count, 0);
}

}  // namespace testsupport
