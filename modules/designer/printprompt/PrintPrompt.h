// The variable print prompt module: one modal dialog that asks the operator for the values
// of a label's prompted variables before printing, a row per variable (prompt text and an
// input field; a masked variable gets the field edit control), scrolling when there are more
// variables than fit. The caller's records are never reordered: OK writes the values back
// in the caller's order, Cancel leaves the records as they were.
#pragma once
#include <cstdint>

#include "platform/module/Export.h"

namespace printprompt {

inline constexpr std::uint32_t kSessionSize = 204;
inline constexpr std::uint32_t kCheckWord = 0x123455AA;
inline constexpr int kPromptChars = 100;
inline constexpr int kMaskChars = 300;
inline constexpr int kValueChars = 300;

enum SortMode { kSortNone = 0, kSortByKeys = 1, kSortByPrompt = 2 };

// One prompted variable of PrintPrompt_EditDataFieldsEx.
struct VariableRecordEx {
  std::int32_t index;    // set by the module: the record's position in the caller's array
  std::int32_t sortKey1;
  std::int32_t sortKey2;
  char16_t prompt[kPromptChars];
  std::int32_t maxLength;  // 0: none given
  char16_t mask[kMaskChars];  // empty: a plain field
  char16_t value[kValueChars];  // the initial text in, the entered text out
  std::uint32_t passThrough;
};

// The older record of PrintPrompt_EditDataFields: the same without the last word.
struct VariableRecord {
  std::int32_t index;
  std::int32_t sortKey1;
  std::int32_t sortKey2;
  char16_t prompt[kPromptChars];
  std::int32_t maxLength;
  char16_t mask[kMaskChars];
  char16_t value[kValueChars];
};

// The dialog's last top-left corner in screen coordinates, kept by the caller.
struct Position {
  std::int32_t x, y;
};

// Called with the session's user value and a record's index: with the row's text when the
// operator leaves the row with Tab, Shift+Tab or Enter; with null when the row is about to
// take the focus. The result is ignored.
using Callback = std::intptr_t (*)(std::intptr_t userValue, std::int32_t index, const char16_t* text);

}  // namespace printprompt

// A new session (null when memory runs out); registers the field edit control's class.
OVN_EXPORT void* PrintPrompt_OpenSession(std::intptr_t userValue, printprompt::Callback callback);
// Accept all, alphanumeric, upper case, signed digit, digit, date. 1, or 0 for a bad handle.
OVN_EXPORT int PrintPrompt_PassFormatCharacters(void* session, char16_t c1, char16_t c2, char16_t c3, char16_t c4,
                                                char16_t c5, char16_t c6);
// Shows the prompt modally, `parent` (a QWidget, or null) as owner. 1 after OK, 0 after
// Cancel or for a bad handle or bad arguments.
OVN_EXPORT int PrintPrompt_EditDataFieldsEx(void* session, void* parent, printprompt::Position* position,
                                            const char16_t* caption, const char16_t* okText,
                                            const char16_t* cancelText, int sortMode, int maxRows, int count,
                                            printprompt::VariableRecordEx* records);
OVN_EXPORT int PrintPrompt_EditDataFields(void* session, void* parent, printprompt::Position* position,
                                          const char16_t* caption, const char16_t* okText,
                                          const char16_t* cancelText, int sortMode, int maxRows, int count,
                                          printprompt::VariableRecord* records);
// Frees the session: 1, or 0 for a bad handle.
OVN_EXPORT int PrintPrompt_CloseSession(void* session);
