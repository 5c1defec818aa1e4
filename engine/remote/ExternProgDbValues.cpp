#include "engine/remote/ExternProgDbValues.h"

#include "engine/remote/DbConversations.h"
#include "engine/remote/ExternProg.h"

namespace {
constexpr int kTextNoSuchColumn = 329;
constexpr int kTextNoData = 327;
constexpr int kTextServerGone = 236;
constexpr int kTextServerError = 328;
}  // namespace

int CExternProgDbValues::ErrorText(int code) {
  switch (code) {
    case -6:
      return kTextNoSuchColumn;
    case -5:
      return kTextNoData;
    case -2:
      return kTextServerGone;
    case -4:
      return 0;
    default:
      return code < 0 ? kTextServerError : 0;
  }
}

int CExternProgDbValues::RequestDataFromDBserver(CLabel&, int database, const char16_t* column,
                                                 std::u16string& value) {
  value.clear();
  if (!column) return CDbConversations::kFailed;
  CDbConversations& conversations = owner_.Conversations();
  conversations.lastRequestedField = column;
  int error = 0;
  return conversations.RequestDataFromDBserver(database, column, value, kValueChars, &error);
}

void CExternProgDbValues::DisplayDatabaseError(CLabel&, void*, int database, int code, const char16_t* column) {
  const int text = ErrorText(code);
  if (!text) return;
  // The column's name goes with the text that names a missing column.
  owner_.Conversations().ShowDBerror(database, text, code == -6 && column ? column : u"");
}
