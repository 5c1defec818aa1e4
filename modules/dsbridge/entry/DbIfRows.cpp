// The DbIf_ entry points of statements, rows and values. A row that does not fit the
// caller's buffer is refused with its length, and the buffer holds an empty text; the next
// row read gives that row again.
#include "modules/dsbridge/entry/DbIfCall.h"

using namespace dsbridge;

namespace {

template <class Read>
int RowOut(DBIF_SESSION h, DBIF_CHAR* row, int size, int* length, const DBIF_CHAR* separator, const DBIF_CHAR* empty,
           Read&& read) {
  return OnSession(h, 0, [&](CDbIfSession& s) {
    if (!row || size <= 0 || !separator || !empty) return 0;
    std::u16string text;
    const int ok = read(s, text);
    if (!ok) {
      CopyOut(u"", row, size, length);
      return 0;
    }
    if (CopyOut(text, row, size, length)) return ok;
    s.refusedRow = std::move(text);
    return 0;
  });
}

}  // namespace

int DbIf_ExecuteStatement(DBIF_SESSION h, const DBIF_CHAR* statement) {
  return OnSession(h, 0, [&](CDbIfSession& s) { return statement ? s.ExecuteStatement(statement) : 0; });
}

int DbIf_ExecuteQueryReturnFields(DBIF_SESSION h, const DBIF_CHAR* query, int keep, DBIF_CHAR* fields, int size,
                                  int* length) {
  return OnSession(h, 0, [&](CDbIfSession& s) {
    if (!query || !fields) return 0;
    std::u16string names;
    const int n = s.ExecuteQueryReturnFields(query, keep != 0, names);
    return CopyOut(names, fields, size, length) ? n : 0;
  });
}

int DbIf_FreeDataQuery(DBIF_SESSION h) {
  return OnSession(h, 0, [&](CDbIfSession& s) { return s.FreeDataQuery(); });
}

int DbIf_GetFirstRowValueEx(DBIF_SESSION h, DBIF_CHAR* row, int size, int* length, const DBIF_CHAR* separator,
                            const DBIF_CHAR* empty, int fallBack) {
  return RowOut(h, row, size, length, separator, empty, [&](CDbIfSession& s, std::u16string& text) {
    s.refusedRow.reset();
    return s.GetFirstRowValueEx(text, separator, empty, fallBack);
  });
}

int DbIf_GetFirstRowValue(DBIF_SESSION h, DBIF_CHAR* row, int size, int* length, const DBIF_CHAR* separator,
                          const DBIF_CHAR* empty) {
  return DbIf_GetFirstRowValueEx(h, row, size, length, separator, empty, 1);
}

int DbIf_GetNextRowValue(DBIF_SESSION h, DBIF_CHAR* row, int size, int* length, const DBIF_CHAR* separator,
                         const DBIF_CHAR* empty) {
  return RowOut(h, row, size, length, separator, empty, [&](CDbIfSession& s, std::u16string& text) {
    if (s.refusedRow) {
      text = std::move(*s.refusedRow);
      s.refusedRow.reset();
      return 1;
    }
    return s.GetNextRowValue(text, separator, empty);
  });
}

int DbIf_AppendRowValue(DBIF_SESSION h, const DBIF_CHAR* values, const DBIF_CHAR* separator) {
  return OnSession(h, 0, [&](CDbIfSession& s) { return s.AppendRowValue(In(values), In(separator)); });
}

int DbIf_DeleteRowValue(DBIF_SESSION h, const DBIF_CHAR* values, const DBIF_CHAR* separator) {
  return OnSession(h, 0, [&](CDbIfSession& s) { return s.DeleteRowValue(In(values), In(separator)); });
}

int DbIf_ModifyRowValueEx(DBIF_SESSION h, const DBIF_CHAR* current, const DBIF_CHAR* values,
                          const DBIF_CHAR* separator, const DBIF_CHAR* ignored, const DBIF_CHAR* keyColumns) {
  return OnSession(h, 0, [&](CDbIfSession& s) {
    return s.ModifyRowValueEx(In(current), In(values), In(separator), In(ignored), In(keyColumns));
  });
}

int DbIf_ModifyRowValue(DBIF_SESSION h, const DBIF_CHAR* current, const DBIF_CHAR* values,
                        const DBIF_CHAR* separator, const DBIF_CHAR* ignored) {
  return DbIf_ModifyRowValueEx(h, current, values, separator, ignored, nullptr);
}

int DbIf_GetBinaryValue(DBIF_SESSION h, const DBIF_CHAR* keys, const DBIF_CHAR* column, const DBIF_CHAR* separator,
                        void* buffer, int size, int* length) {
  return OnSession(h, 0, [&](CDbIfSession& s) {
    if (!buffer || size < 0 || !length) return 0;
    const long long n =
        s.GetBinaryValue(In(keys), In(column), In(separator), buffer, static_cast<std::size_t>(size));
    *length = static_cast<int>(n);
    return n > 0 ? 1 : 0;
  });
}

int DbIf_PutBinaryValue(DBIF_SESSION h, const DBIF_CHAR* keys, const DBIF_CHAR* column, const DBIF_CHAR* separator,
                        const void* data, int length) {
  return OnSession(h, 0, [&](CDbIfSession& s) {
    if ((!data && length > 0) || length < 0) return 0;
    return s.PutBinaryValue(In(keys), In(column), In(separator), data, static_cast<std::size_t>(length));
  });
}
