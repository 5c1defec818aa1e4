// Texts the media pages share: a language text with the page's own English caption where
// the language lacks it, and the four data source entries of both kinds' lists.
#pragma once
#include <QComboBox>
#include <QString>

#include "designer/datadialogs/DialogHost.h"

namespace designer::media {

inline QString TextOr(const DialogHost& host, int id, const char* fallback) {
  const QString t = host.QText(id);
  return t.isEmpty() ? QString::fromLatin1(fallback) : t;
}

// Fixed, other fields, database 1, database 2.
inline void FillSourceList(QComboBox* list, const DialogHost& host) {
  constexpr int kTexts[] = {416, 435, 376, 10080};
  const char* const kEnglish[] = {"Fixed", "Other fields", "Database 1", "Database 2"};
  for (int i = 0; i < 4; ++i) list->addItem(TextOr(host, kTexts[i], kEnglish[i]));
}

}  // namespace designer::media
