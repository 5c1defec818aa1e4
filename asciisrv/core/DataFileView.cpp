#include "asciisrv/core/DataFileView.h"

#include <QString>

#include "asciisrv/core/AsciiTexts.h"

namespace asciisrv {

namespace fs = std::filesystem;

bool DataFileView::Reload(const ServerSetup& setup) {
  const fs::path file = FindDataFile(setup.file);
  FileIdentity now;
  const bool ready = !file.empty() && settle_.Settled(file) && IdentityOf(file, now);
  if (!ready) {
    const bool had = !records_.empty() || !shown_.empty();
    records_.clear();
    shown_.clear();
    return had;
  }
  if (file == shown_ && now == identity_) return false;
  DataFileLines read = ReadDataFile(file, static_cast<CharEncoding>(setup.file.charEncoding),
                                    static_cast<unsigned>(setup.file.codePage), ReadLimitsOf(setup));
  shown_ = file;
  identity_ = now;
  records_ = read.ok() ? std::move(read.lines) : std::vector<std::u16string>{};
  // a file of one line keeps it, heading or not
  if (setup.file.skipFirstLine && records_.size() > 1) records_.erase(records_.begin());
  return true;
}

std::vector<int> SearchRecords(const std::vector<std::u16string>& records, const std::u16string& text) {
  const QString wanted = QString::fromStdU16String(text.substr(0, 500));
  std::vector<int> found;
  for (std::size_t i = 0; i < records.size(); ++i)
    if (wanted.isEmpty() || QString::fromStdU16String(records[i]).contains(wanted, Qt::CaseInsensitive))
      found.push_back(static_cast<int>(i));
  return found;
}

std::u16string SearchButtonText(const std::u16string& searchText, const TextSource& text) {
  return text(searchText.empty() ? asciitext::IDS_REFILL : asciitext::IDS_SEARCH);
}

}  // namespace asciisrv
