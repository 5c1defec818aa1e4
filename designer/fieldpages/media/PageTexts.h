// What the media pages share: a language text with the page's own English caption where
// the language lacks it, the four data source entries of both kinds' lists, and the data
// of a field named as a source.
#pragma once
#include <QComboBox>
#include <QString>

#include <optional>
#include <string>

#include "designer/datadialogs/DialogHost.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"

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

// The data of the label's field of that name (other than `self`), as the page's preview of
// an other-fields source; nothing when no field has the name.
inline std::optional<std::u16string> NamedFieldData(CLabel& label, const CField* self, const std::u16string& name) {
  if (name.empty()) return std::nullopt;
  CFieldList& list = label.FieldList();
  for (CField* f = list.FldGetFirstField(); f; f = list.FldGetNextField(f))
    if (f != self && name == f->FieldName()) return std::u16string(f->GetFieldContent());
  return std::nullopt;
}

}  // namespace designer::media
