// The kinds of a field record, each once with the word it is stored under in a set-up file.
#pragma once
#include <cstdint>
#include <string_view>

namespace asciisrv {

enum class FieldKind : std::int32_t {
  Data = 0,
  LabelName = 1,
  NoLabels = 2,
  CutInterval = 3,
  PrinterName = 4,
  Composite = 5,
};

struct FieldKindInfo {
  FieldKind kind;
  std::u16string_view word;
};

// Every kind in number order.
const FieldKindInfo* FieldKinds(std::size_t* count);
// The stored word of a kind.
std::u16string_view FieldKindWord(FieldKind kind);
// A stored word, without regard to case; any other word is Data.
FieldKind FieldKindFromWord(std::u16string_view word);

}  // namespace asciisrv
