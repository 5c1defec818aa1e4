#include "asciisrv/core/PrintStatus.h"

#include "asciisrv/core/AsciiTexts.h"

namespace asciisrv {

namespace {
std::u16string Num(int n) {
  const std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}
}  // namespace

void PrintStatus::Set(bool printing, int index, int count, int quantity) {
  using namespace asciitext;
  if (printing) {
    if (index != lastCounted_) {
      ++records_;
      labels_ += quantity;
      lastCounted_ = index;
    }
    line_ = text_(IDS_PRINTING) + u": " + Num(index + 1) + u" / " + Num(count);
  } else if (records_ > 0) {
    line_ = text_(IDS_IDLE) + u"  -  " + text_(IDS_REQUESTEDLABELS) + u": " + Num(records_) + u"  -  " +
            text_(IDS_TOTALPRINTCOUNT) + u": " + Num(labels_);
  } else {
    line_ = text_(IDS_IDLE);
  }
}

std::u16string ServerButtonText(bool serving, int servedFiles, const TextSource& text) {
  using namespace asciitext;
  if (!serving) return text(IDS_SERVERNOTACTIVE);
  return text(IDS_SERVERMODE) + u" - " + text(IDS_FDP_NO_PRINT_CMD) + u": " + Num(servedFiles);
}

}  // namespace asciisrv
