// The multi-line set-up of the symbol fields that take multi-line data (databaseNumber,
// dbFieldName, textFileName, the paragraph and line settings, named alike in their
// records), handed to the data dialog's record and taken back. The flags member and what
// only one record keeps are the caller's.
#pragma once
#include <string_view>

#include "engine/core/util/FixedText.h"
#include "engine/label/content/MultiLineData.h"

namespace multilinesetup {

template <class Rec>
void Put(Rec& r, tagMULTILINE_DB& out) {
  out.databaseNumber = r.databaseNumber;
  fixedtext::Store(out.dbFieldName, fixedtext::View(r.dbFieldName));
  out.textFileName = r.textFileName;  // the dialog edits the field's own buffer
  out.paragraphsToInclude = r.paragraphsToInclude;
  out.paragraphsToSkip = r.paragraphsToSkip;
  out.limitLineChars = r.limitLineChars;
  out.ignoreFormat = r.ignoreFormat;
  out.maxLineChars = r.maxLineChars;
}

template <class Rec>
void Take(const tagMULTILINE_DB& in, Rec& r) {
  r.databaseNumber = in.databaseNumber;
  fixedtext::Store(r.dbFieldName, fixedtext::View(in.dbFieldName));
  if (in.textFileName && in.textFileName != r.textFileName)
    fixedtext::Store(r.textFileName, std::u16string_view(in.textFileName));
  r.paragraphsToInclude = in.paragraphsToInclude;
  r.paragraphsToSkip = in.paragraphsToSkip;
  r.limitLineChars = in.limitLineChars;
  r.ignoreFormat = in.ignoreFormat;
  r.maxLineChars = in.maxLineChars;
}

}  // namespace multilinesetup
