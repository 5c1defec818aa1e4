// Numbers are read and printed in the C locale whatever locale the host program set (a
// user interface may switch the process to one with a decimal comma).
#pragma once
#include <locale.h>

namespace ovn::dbtext {

class CLocaleScope {
 public:
  CLocaleScope() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    old_ = c ? uselocale(c) : static_cast<locale_t>(0);
  }
  ~CLocaleScope() {
    if (old_) uselocale(old_);
  }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  locale_t old_;
};

}  // namespace ovn::dbtext
