// The windowless rich text renderer of the rich-text fields: 8-bit RTF text streamed in from
// a memory block, read by our RTF reader, laid out with Qt's text layout and drawn at a zoom
// onto a filled bitmap. Lengths are pixels of the 96-dpi screen.
#pragma once
#include <memory>
#include <string>

#include "platform/gdi/GdiTypes.h"
#include "platform/memory/GlobalMem.h"

class CRtfBasic {
 public:
  // The rich-edit control's stream buffer: a longer text takes several callbacks.
  static constexpr long kStreamBuffer = 4096;
  // Texts are laid out for at most this width.
  static constexpr int kMaxWidth = 10000;

  CRtfBasic();
  // A copy is a renderer of its own: each rendering loads its text first.
  CRtfBasic(const CRtfBasic&);
  CRtfBasic& operator=(const CRtfBasic&);
  virtual ~CRtfBasic();

  // Streams the block's 8-bit RTF text in. 1 when the text was taken (a partial document
  // of a damaged text too: Problem() says why); 0 for a null, dead or empty block, a text
  // that is not RTF, or a renderer that could not start: the document is then empty.
  int LoadRTFImage(plat::HGLOBAL block);
  // The stream's callback: copies the next bytes of the block into the buffer. 0, or -1
  // with 0 bytes when the block cannot be locked.
  long MyFromMemoryRicheditStreamIn(BYTE* buffer, long size, long* copied);
  // The text at the zoom on the background colour: a colour bitmap with `screen`, else
  // black and white; the caller owns it. Null when the renderer could not start or the
  // bitmap would be empty.
  HBITMAP MakeBitmapFromText(int screen, float zoom, COLORREF background);
  // The same laid out in `width` pixels (1 to kMaxWidth): width x zoom wide and as high as
  // the text at that width x zoom (each truncated). Null as above, or for a bad width.
  HBITMAP MakeBitmapAtWidth(int screen, int width, float zoom, COLORREF background);
  // The natural size for a width of at most kMaxWidth: right = left + width, bottom = top
  // + height (the context is not used: the layout is the screen's).
  int SizeText(HDC dc, RECT* rect);
  // Draws the text at its natural size into the rectangle of the context.
  int DrawTextW(HDC dc, const RECT* rect);
  // Replaces the whole text by a plain one.
  int SetText(const std::u16string& text);

  // False when the text layout could not be had: nothing renders.
  bool Available() const;
  // Why the last load was refused or is partial; empty when it was whole.
  const std::string& Problem() const { return problem_; }
  // The stream callbacks the last load took (for the tests).
  int StreamCalls() const { return streamCalls_; }
  // The plain text of the loaded document.
  std::u16string PlainText() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  // The stream source: the block, its locked text, the position and the bytes left.
  plat::HGLOBAL source_ = nullptr;
  const char* sourceText_ = nullptr;
  long sourcePos_ = 0;
  long sourceLeft_ = 0;
  bool sourceStarted_ = false;
  int streamCalls_ = 0;
  std::string problem_;
};
