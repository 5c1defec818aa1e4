// The text renderer of the text fields: sends a field's text to the printer driver as
// printer text, or renders it at printer resolution into a bitmap that goes to the driver
// as a picture when the driver cannot print the font (or the text is mirrored), and draws
// it on the label view. Every value comes from the field; what a picture or a measure fits
// to the box is a copy, so the field is never changed. It keeps only its last picture for
// the printer.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/fields/TextPictureCache.h"
#include "platform/gdi/GdiTypes.h"

class CLabel;
struct TextHighlightMarks;
struct tagLABEL_TEXT;

template <class T>
class CTextFieldFontCommon {
 public:
  CTextFieldFontCommon(CLabel* label, T* field) : label_(label), field_(field) {}

  // Prints the text at the printer rectangle. 1 when it went to the driver; 0 when the
  // driver refused it or its bitmap could not be made, so that the job can stop.
  int PrintText(RECT* printerRect, const char16_t* text, int alignWord, int style, int width, int height, int font,
                int rotation, int interspace, HDC dc, const char16_t* ttName, int printerFontPoints,
                const char16_t* format);
  // The same with a text the caller hands over.
  int PrintText(RECT* printerRect, std::u16string text, int alignWord, int style, int width, int height, int font,
                int rotation, int interspace, HDC dc, const char16_t* ttName, int printerFontPoints,
                const char16_t* format);
  // The text as a bitmap of the printer rectangle's size (the driver may adjust the
  // rectangle, sub-code 19); *printerRect gets the rectangle to send it at. Null on failure.
  HBITMAP RenderToBitmap(RECT* printerRect, const char16_t* text, const char16_t* ttName, int printFlag,
                         const char16_t* format);
  // Draws the text into the box (label units of the context) and the strike-through line.
  // With `bitmap` the context draws into a bitmap whose colours the caller has set, and the
  // line goes into `bitmapBox` (pixels of the bitmap) when given.
  void DrawFieldText(HDC dc, const RECT& box, const std::u16string& text, int bitmap = 0,
                     const RECT* bitmapBox = nullptr, const char16_t* format = nullptr);
  // The same with the text values `look` in place of the field's own (sizes fitted to the
  // box for this drawing): the field itself is left as it is.
  void DrawFieldText(const tagLABEL_TEXT& look, HDC dc, const RECT& box, const std::u16string& text, int bitmap = 0,
                     const RECT* bitmapBox = nullptr, const char16_t* format = nullptr);
  // The font part of the field's status line: the font, " - " and the size.
  std::u16string GetFontStatusText();

  // What the last bitmap rendering used, for the callers' checks: the font values after
  // scaling and the rectangle in dots.
  struct Rendering {
    int width = 0, height = 0, interspace = 0;
    RECT rect{};
  };
  const Rendering& LastRendering() const { return last_; }

 private:
  // What PrintText was asked besides the text and its rectangle.
  struct TextCall {
    int alignWord, style, width, height, font, rotation, interspace;
    HDC dc;
    const char16_t* ttName;
    int printerFontPoints;
    const char16_t* format;
  };
  // The steps of PrintText that differ between the text kinds; each kind defines them.
  // Whether a TrueType text goes as a picture (the driver cannot print the font, or the text
  // is mirrored), and sending it so; `blank` when the text was empty.
  bool GoesAsPicture();
  int SendPicture(const RECT& printerRect, const std::u16string& text, bool blank, const TextCall& call);
  // Whether the text is stretched to its rectangle, and the width code that does it.
  bool FitsRectangle(int font);
  int FittedWidth(const RECT& rect, const std::u16string& text, const TextCall& call);
  // Where the text aligned here starts, in printer units.
  POINT AlignedStart(const RECT& rect, const std::u16string& text, int alignment, const TextCall& call);
  // The text as the driver is given it.
  std::u16string SentText(std::u16string text);

  // The steps of DrawTextRuns: the text as it prints (special characters converted, special
  // fields expanded), where it starts (the box's start edge moved there), and the drawing
  // in a printer font or in TrueType runs. The texts are made in the strings given, whose
  // room is used again.
  void TextAsDrawn(const tagLABEL_TEXT& look, const std::u16string& text, bool intoBitmap, std::u16string& drawn);
  // The text a picture is made from: without trailing blanks when aligned.
  void Drawable(const std::u16string& text, std::u16string& s);
  // What the printer answers that a picture for it is drawn with: asked once a picture.
  struct PrinterAnswers {
    std::uint32_t capabilities = 0;
    bool colour = false;
    RECT dots{};  // the printer rectangle in dots of the picture
  };
  PrinterAnswers AskPrinter(const RECT& printerRect);
  // RenderToBitmap for a text already laid out: `s` is the Drawable text and `drawn` its
  // TextAsDrawn, both of the values `look`.
  HBITMAP RenderDrawnToBitmap(const tagLABEL_TEXT& look, RECT* printerRect, const std::u16string& s,
                              const std::u16string& drawn, int printFlag, const char16_t* format,
                              const PrinterAnswers& printer);
  void DrawDrawnText(const tagLABEL_TEXT& look, HDC dc, const RECT& box, const std::u16string& drawn, int bitmap,
                     const RECT* bitmapBox, const char16_t* format);
  // The text as drawn (TextAsDrawn) in runs cut at the inline style codes, each in its own
  // font and box slice.
  void DrawTextRuns(const tagLABEL_TEXT& look, HDC dc, const RECT& box, const std::u16string& drawn, int bitmap,
                    const char16_t* format);
  POINT StartOfText(const tagLABEL_TEXT& look, RECT& box, const std::u16string& text, int rotation);
  void DrawPrinterFontLine(const tagLABEL_TEXT& look, HDC dc, const RECT& box, POINT start,
                           const std::u16string& text, int style, const TextHighlightMarks& marks,
                           const char16_t* format);
  void DrawTrueTypeRuns(const tagLABEL_TEXT& look, HDC dc, const RECT& box, POINT start, const std::u16string& text,
                        int style, const TextHighlightMarks& marks, const char16_t* format);
  // One run through CField::FieldTextOutCommon with the values `look`.
  int FieldTextOut(const tagLABEL_TEXT& look, HDC dc, const RECT& box, int x, int y, std::u16string_view text,
                   int spacing, int rotation, const LOGFONTW& font, int style, int underline69,
                   const BYTE* highlight, const char16_t* format);

  // The shared last step of PrintText: the printer font name to the driver (sub-code 178),
  // then the text itself. 1 when the driver took it.
  int SendAsText(RECT& rect, const std::u16string& text, std::u16string_view printerFontName, const TextCall& call);

  // RenderToBitmap's picture for the printer, kept by the renderer: the one of the last
  // call when nothing it is made from changed since (a driver's two passes over a label, a
  // fixed text label after label). `look` is the text values it is drawn with.
  HBITMAP PrintPicture(const tagLABEL_TEXT& look, RECT* printerRect, const std::u16string& text,
                       const char16_t* format);
  // Everything a picture for the printer is made from, appended to `key`.
  void PictureKey(TextPictureCache::Key& key, const tagLABEL_TEXT& look, const RECT& printerRect,
                  const std::u16string& text, const std::u16string& drawn, int printFlag, const char16_t* format,
                  const PrinterAnswers& printer);

  CLabel* label_;
  T* field_;
  Rendering last_;
  // The last picture PrintPicture made, and its rendering; the texts of the last picture
  // asked for, made in the same room each time.
  TextPictureCache picture_;
  Rendering pictureRendering_;
  std::u16string drawable_, drawn_;
};
