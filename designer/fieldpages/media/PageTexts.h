// What the media pages share: a language text with the page's own English caption where
// the language lacks it.
#pragma once
#include <QString>

#include "designer/datadialogs/DialogHost.h"

namespace designer::media {

inline QString TextOr(const DialogHost& host, int id, const char* fallback) {
  const QString t = host.QText(id);
  return t.isEmpty() ? QString::fromLatin1(fallback) : t;
}

}  // namespace designer::media
