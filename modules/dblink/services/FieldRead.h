// A guarded read of one value of a record set's current record: a database error gives
// an empty value rather than ending the caller's walk.
#pragma once
#include <concepts>
#include <exception>
#include <stdexcept>
#include <string>

#include "engine/core/dbtext/ConnectionText.h"
#include "platform/trace/Trace.h"

namespace dblink {

// The message of a failed read goes to the trace, its passwords masked.
inline void TraceFieldError(const std::exception& e) {
  std::string message = e.what();
  if (message.size() > 9999) message.resize(9999);
  plat::Trace("DbLink", "DB ERROR msg: " + ovn::dbtext::RedactPasswords(message));
}

// 1 when the value was read; 0 when reading raised a database error (the value is then
// empty; the message is traced, not kept). Database errors are exceptions derived from
// std::exception.
template <class RecordSet>
int ReadFieldCatchingErrors(RecordSet& recordSet, int column, std::u16string& value) {
  try {
    // A record set that reads into a given text keeps its storage (no allocation per
    // value); its false is the same database error.
    if constexpr (requires {
                    { recordSet.GetFieldValue(column, value) } -> std::same_as<bool>;
                  }) {
      if (!recordSet.GetFieldValue(column, value)) throw std::runtime_error("the driver could not read the value");
    } else {
      value = recordSet.GetFieldValue(column);
    }
    return 1;
  } catch (const std::exception& e) {
    TraceFieldError(e);
    value.clear();
    return 0;
  }
}

// The same, the value added to the end of `out` (nothing is added on an error), for a
// record set that can append: the record texts are written so, without a copy per value.
template <class RecordSet>
int AppendFieldCatchingErrors(RecordSet& recordSet, int column, std::u16string& out) {
  const std::size_t start = out.size();
  try {
    if (!recordSet.AppendFieldValue(column, out)) throw std::runtime_error("the driver could not read the value");
    return 1;
  } catch (const std::exception& e) {
    TraceFieldError(e);
    out.resize(start);
    return 0;
  }
}

}  // namespace dblink
