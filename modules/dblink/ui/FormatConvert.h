// A column format text as the shared format widgets edit it, and back (written once in the
// engine core's connection texts), with the kind names and captions of this module.
#pragma once
#include <string>

#include "engine/core/dbtext/FormatRecordText.h"
#include "ui/format/FormatRecord.h"

class DbConSession;

namespace dblink {

using ovn::dbtext::FormatToRecord;
using ovn::dbtext::RecordToFormat;

// The kind name a cell shows for a format text: text 1001 for N, 1002 for T, else empty.
std::u16string FormatKindName(DbConSession& session, const std::u16string& format);
// The widgets' captions from the session's language (numbers 1000 to 1039).
ui::FormatTexts FormatTextsOf(DbConSession& session);

}  // namespace dblink
