/*
 * Keeps the job lines in the settings file and turns those with a label into LM1 files through
 * Lm1Link. MakeLm1Files first prints each line into a part file, asking goOn whenever one fails,
 * and only then renames the parts and removes the files of lines without a result. The link must
 * already be connected, otherwise each labelled line counts as failed.
 */
#include "PrinterDrivers/drvlm1/Lm1Maker.h"

#include <system_error>
#include <vector>

#include "PrinterDrivers/drvlm1/Lm1Link.h"
#include "platform/ini/Profile.h"
#include "platform/text/Codepage.h"

namespace fs = std::filesystem;

namespace {

constexpr char kFilesSection[] = "D32_DRVLM1_LabelFiles";
constexpr char kCountersSection[] = "D32_DRVLM1_LineCounterValues";
constexpr char kFileKey[] = "LabelFile";
constexpr char kCounterKey[] = "CounterStart";
constexpr char kPartSuffix[] = ".part";

std::u16string KeyOf(const char* base, int line) { return plat::Utf8ToUtf16(std::string(base) + std::to_string(line)); }
std::u16string Wide(const std::string& s) { return plat::Utf8ToUtf16(s); }

bool MadeFile(const fs::path& file) {
  std::error_code ec;
  // file_size returns the largest value on an error, which would pass the > 0 test, so ec is
  // checked after it.
  return fs::is_regular_file(file, ec) && fs::file_size(file, ec) > 0 && !ec;
}

}  // namespace

std::string Lm1FileName(int line) { return std::to_string(line) + ".lm1"; }

Lm1Lines LoadLm1Lines(const fs::path& settings, bool counters) {
  Lm1Lines lines;
  const std::u16string file = Wide(settings.string());
  for (int n = 0; n < kLm1Lines; ++n) {
    const std::size_t i = std::size_t(n);
    lines.files[i] = plat::Utf16ToUtf8(plat::ini::GetW(file, Wide(kFilesSection), KeyOf(kFileKey, n)));
    if (counters) lines.counters[i] = plat::Utf16ToUtf8(plat::ini::GetW(file, Wide(kCountersSection), KeyOf(kCounterKey, n)));
  }
  return lines;
}

bool SaveLm1Lines(const fs::path& settings, const Lm1Lines& lines) {
  const std::string file = settings.string();
  const std::u16string wide = Wide(file);
  // Both sections go first, so a line emptied since the last save leaves no old key behind.
  plat::ini::DeleteSection(file, kFilesSection);
  plat::ini::DeleteSection(file, kCountersSection);
  bool ok = true;
  for (int n = 0; n < kLm1Lines; ++n) {
    const std::size_t i = std::size_t(n);
    // SetW stands left of && so that later lines are still written after one has failed.
    if (!lines.files[i].empty()) ok = plat::ini::SetW(wide, Wide(kFilesSection), KeyOf(kFileKey, n), Wide(lines.files[i])) && ok;
    if (!lines.counters[i].empty())
      ok = plat::ini::SetW(wide, Wide(kCountersSection), KeyOf(kCounterKey, n), Wide(lines.counters[i])) && ok;
  }
  return ok;
}

Lm1Outcome MakeLm1Files(Lm1Link& link, const Lm1Lines& lines, const fs::path& folder, const Lm1Question& goOn) {
  std::vector<std::pair<fs::path, fs::path>> made;  // part file, final file
  bool missing = false;
  auto dropParts = [&] {
    std::error_code ec;
    for (const auto& m : made) fs::remove(m.first, ec);
  };
  for (int n = 0; n < kLm1Lines; ++n) {
    const std::string& label = lines.files[std::size_t(n)];
    if (label.empty()) continue;
    std::error_code ec;
    const fs::path final = folder / Lm1FileName(n);
    fs::path part = final;
    part += kPartSuffix;
    // The checks stop at the first failure: with no folder or no label file the designer is not
    // asked at all.
    bool ok = !folder.empty() && fs::exists(label, ec) && link.OpenLabel(label) && link.LabelReady();
    if (ok) {
      // A part file left from an earlier run would otherwise pass MadeFile even if this print
      // wrote nothing.
      fs::remove(part, ec);
      link.PrintToFile(part.string());
      // the designer's print is not taken on trust: its file must be there
      ok = MadeFile(part);
    }
    if (ok) {
      made.emplace_back(part, final);
      continue;
    }
    fs::remove(part, ec);
    missing = true;
    if (!goOn(label)) {
      dropParts();
      return Lm1Outcome::kStopped;
    }
  }
  // With an empty folder the removals below would act on relative names such as "0.lm1" in the
  // current directory.
  if (folder.empty()) return missing ? Lm1Outcome::kSomeMissing : Lm1Outcome::kAllMade;
  // the new set takes its places; then the files of the other lines go
  std::vector<bool> keep(kLm1Lines, false);
  for (const auto& [part, final] : made) {
    std::error_code ec;
    fs::rename(part, final, ec);
    if (ec) {
      missing = true;
      fs::remove(part, ec);
      continue;
    }
    // The line number is read back from the name: "7.lm1" has the stem "7" and sets keep[7].
    keep[std::size_t(std::stoi(final.stem().string()))] = true;
  }
  for (int n = 0; n < kLm1Lines; ++n) {
    std::error_code ec;
    if (!keep[std::size_t(n)]) fs::remove(folder / Lm1FileName(n), ec);
  }
  return missing ? Lm1Outcome::kSomeMissing : Lm1Outcome::kAllMade;
}
