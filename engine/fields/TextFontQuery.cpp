#include "engine/fields/TextFontQuery.h"

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/fonts/TTfont.h"
#include "engine/label/model/Label.h"

namespace textfont {

namespace {

// The last question asked on this thread and its answer, kept while the driver host keeps
// the answer it gave (the same face asked again in the job, nothing between that could
// change it): a label asks it about six times, of one face, for each of its texts.
struct LastQuestion {
  std::uint64_t kept = 0;  // the host's number for the answer it keeps; 0: nothing kept
  const CLabel* label = nullptr;
  int asking = 0;
  char16_t inverse = 0;
  std::uint16_t style = 0;
  std::u16string face;
  int answer = 0;
  bool Holds(std::uint64_t now, const CLabel* l, const FieldFont& font, AskingKind a) const {
    return kept != 0 && kept == now && label == l && asking == int(a) && inverse == font.inverse &&
           style == font.style && face == font.ttName;
  }
};
thread_local LastQuestion t_last;

}  // namespace

int PrinterCanHandleTTfont(CLabel* label, const FieldFont& font, AskingKind asking) {
  if (font.fontId != 0) return 1;
  if (!label) return 0;
  const LabelPrinter printer = label->Printer();
  if (printer.HasHost() && t_last.Holds(printer.KeptTrueTypeStamp(), label, font, asking)) return t_last.answer;
  CTTfont tt(label, nullptr);
  // the request in a room of its own for the faces fields hold, made only for a longer one
  std::array<char16_t, 128> room;
  std::u16string longer;
  char16_t* request = room.data();
  if (font.ttName.size() + CTTfont::kRequestTail > room.size()) {
    longer.resize(font.ttName.size() + CTTfont::kRequestTail);
    request = longer.data();
  }
  int charset = 0;
  tt.WriteDriverFontRequest(font.ttName, font.inverse, font.style, request, charset);
  printer.Charset(charset);
  const int answer = printer.TrueTypeFont(request, static_cast<int>(asking));
  if (printer.HasHost()) {
    t_last.kept = printer.KeptTrueTypeStamp();
    t_last.label = label;
    t_last.asking = int(asking);
    t_last.inverse = font.inverse;
    t_last.style = font.style;
    t_last.face.assign(font.ttName);
    t_last.answer = answer;
  }
  return answer;
}

}  // namespace textfont
