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

// The kind name a cell shows for a format text: IDS_NUMBER for N, IDS_TEXT for T, else empty.
std::u16string FormatKindName(DbConSession& session, const std::u16string& format);
// The widgets' captions from the session's language (IDS_NONE to IDS_UPPERFIRSTCHARINWORDS).
ui::FormatTexts FormatTextsOf(DbConSession& session);

}  // namespace dblink
