#include "engine/label/LabelDbValues.h"

#include <algorithm>

#include "engine/core/hostif/AppIf.h"
#include "engine/label/Label.h"

int CLabelDbValues::myRequestDataFromDBserver(int database, const char16_t* column, char16_t* out, int capacity,
                                              const char16_t* format, int zeroPad, int* error) {
  if (error) *error = 0;
  if (out && capacity > 0) out[0] = 0;
  if (!column || !out || capacity <= 0) return 0;
  std::u16string value;
  if (std::u16string_view(column) == kFakeColumn) {
    value = patch_;
  } else {
    const int answer = source_ && label_ ? source_->RequestDataFromDBserver(*label_, database, column, value)
                                         : kNoServer;
    if (answer < 0) {
      if (error) *error = 1;
      return answer;
    }
  }
  const std::size_t pattern = format ? std::u16string_view(format).size() : 0;
  if (pattern && !value.empty()) value.resize(pattern, zeroPad ? u'0' : u' ');
  const std::size_t n = std::min(value.size(), std::size_t(capacity - 1));
  std::copy_n(value.begin(), n, out);
  out[n] = 0;
  return int(n);
}

void CLabelDbValues::DisplayDatabaseError(void* window, int database, int code, const char16_t* column) {
  if (code >= 0 || !label_) return;
  if (source_) {
    source_->DisplayDatabaseError(*label_, window, database, code, column);
  } else if (CAppIf* app = label_->GetAppIf()) {
    app->DisplayDatabaseError(HostWord(database), HostWord(code), nullptr);
  }
}
