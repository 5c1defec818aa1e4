// The designer's rich text rendering: RTF streamed in from a memory block and drawn at a
// width and a scale onto a background colour, by the engine's own rich-text renderer (the
// one the rich-text field prints with), so the designer shows what the printer gets. A
// rendering that fails gives no bitmap and says why; it never passes for an empty text.
#pragma once
#include <string>
#include <utility>

#include "designer/datadialogs/RuleTexts.h"
#include "engine/core/graphics/RtfBasic.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/memory/GlobalMem.h"

class CRichDrawText {
 public:
  // `words` gives the texts of the reasons this class adds to the renderer's own.
  explicit CRichDrawText(designer::TextOf words) : words_(std::move(words)) {}
  // Streams the block's zero-terminated 8-bit RTF in: 1, or 0 when the block is dead or
  // empty or the text is not RTF (Problem() says why; the text is then empty).
  int StreamIn(plat::HGLOBAL block);
  // Clears the text.
  void Clear();
  // The text laid out in right - left pixels at scale 1, drawn scaled: a new bitmap (the
  // caller's) (right - left) x scale wide and its natural height at that width x scale high,
  // colour when `screen` is set, else one bit per pixel. Null when it cannot be drawn.
  HBITMAP DrawToBitmap(int screen, COLORREF background, int left, int top, int right, int bottom, double scale);
  // Why the last load or drawing failed or is partial; empty when it was whole.
  const std::string& Problem() const { return problem_; }
  const CRtfBasic& Renderer() const { return renderer_; }

 private:
  void Say(int text);

  designer::TextOf words_;
  CRtfBasic renderer_;
  std::string problem_;
};
