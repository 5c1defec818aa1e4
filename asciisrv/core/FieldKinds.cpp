#include "asciisrv/core/FieldKinds.h"

#include "platform/text/WideStrings.h"

namespace asciisrv {
namespace {

constexpr FieldKindInfo kKinds[] = {
    {.kind = FieldKind::Data, .word = u"Data"},
    {.kind = FieldKind::LabelName, .word = u"LabelName"},
    {.kind = FieldKind::NoLabels, .word = u"NoLabels"},
    {.kind = FieldKind::CutInterval, .word = u"CutInterval"},
    {.kind = FieldKind::PrinterName, .word = u"PrinterName"},
    {.kind = FieldKind::Composite, .word = u"Composite"},
};
static_assert(static_cast<int>(kKinds[5].kind) == 5, "the kinds stand in number order");

}  // namespace

const FieldKindInfo* FieldKinds(std::size_t* count) {
  *count = std::size(kKinds);
  return kKinds;
}

std::u16string_view FieldKindWord(FieldKind kind) {
  for (const FieldKindInfo& k : kKinds)
    if (k.kind == kind) return k.word;
  return kKinds[0].word;
}

FieldKind FieldKindFromWord(std::u16string_view word) {
  for (const FieldKindInfo& k : kKinds)
    if (ovn::CompareNoCase(k.word, word) == 0) return k.kind;
  return FieldKind::Data;
}

}  // namespace asciisrv
