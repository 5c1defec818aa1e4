// The text tool: a box dragged on the logo and sized to whole lines of the current font, the
// edit control the user types into, and the text rendered into the logo's pixels. At 100 %
// the control is shown at the box; zoomed it stays hidden, takes the keys the frame hands it
// and its text is drawn into the work image after every key. Text reaches the pixels by
// drawing the control's document off-screen without antialiasing, at every zoom alike.
#pragma once
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

#include "logoeditor/DrawingSettings.h"
#include "logoeditor/EditorState.h"

class QFont;
class QTextDocument;

namespace logo {

class LogoView;
class TextEditControl;

class TextTool {
 public:
  TextTool(EditorState& state, LogoView& view);
  ~TextTool();
  TextTool(const TextTool&) = delete;
  TextTool& operator=(const TextTool&) = delete;

  TextEditControl& Edit() { return *edit_; }

  // ---- the box (strokes in client coordinates at zoom factor zf) ----
  void LBDownTextDraw(int x, int y, int zf);
  void LBMouseMoveTextDraw(int x, int y, int zf);
  void LBUpTextDraw(int x, int y, int zf);
  void SetTextMouseMoveCursors(int x, int y);
  void SetTextMouseMoveResize(int x, int y, int zf);
  // The end of a pointer press while a box is open (after a resize when `resized`).
  void Released(bool resized);
  // A key while a box is open: true when the frame is to drop it (it went to the control here).
  bool Key(QObject* target, QKeyEvent& key);
  bool BoxOpen() const;
  bool TextPending() const { return textPending_; }

  // ---- text into the logo ----
  void UpdateRichEdit(bool showCaret, bool fromTextBar, bool deferCaret);
  // The box's text into the work image and committed (a box with no text leaves all alone).
  void TextSave();
  // The commit of a framed box when another tool or Select All takes over.
  void CommitFramed();

  // ---- the text format ----
  void ApplyTextFormat(bool fromTextBar);
  void ApplyFontStyles();
  QString GetTextFontName() const;
  int GetTextFontHeight() const;

  // What the format last gave the control, and the box's line metrics.
  const QString& FontName() const { return fontName_; }
  int FontSize() const { return fontSize_; }
  COLORREF TextBack() const { return textBack_; }
  COLORREF TextColor() const { return textColor_; }
  bool TransparentText() const { return transparent_; }
  QSize SizeGM() const { return sizeGM_; }
  int BoxLines() const { return boxLines_; }
  // The box in zoomed coordinates: its corners as made or last grown.
  QRect BoxStart() const { return boxStart_; }
  bool EditShown() const { return editShown_; }

  // Sounds a box lower than one line (the system's beep unless replaced).
  std::function<void()> beep;

 private:
  int Zoom() const;
  QFont LineFont(const QString& face) const;
  // Measures "gM" and the line pitch of `font` into sizeGM_; false when it has no lines.
  bool MeasureLines(const QFont& font);
  void ChangeTextDynamically();
  void UpdateTextInfo();
  void PreTranslate(QKeyEvent& key, bool toEdit);
  void Refuse();
  void FillBackground();
  // The control moved to client (x, y) with a size of w x h; the document follows the width.
  void PlaceEdit(int x, int y, int w, int h, bool show);
  // The control's text laid out as it shows it, fonts without antialiasing.
  std::unique_ptr<QTextDocument> LaidOut() const;
  int LineCount() const;
  // The control's text drawn on a cw x ch picture of its background (or of `under`, for a
  // transparent background).
  QImage Render(int cw, int ch, const QImage& under) const;
  QImage WorkArea(int left, int top, int w, int h) const;
  void PutPixel(int x, int y, QRgb px);
  void ShowWork();
  void ShowImage();
  void PlaceCaret(int n, int zf, int l, int t, int r, int b, bool& show);

  EditorState& state_;
  LogoView& view_;
  TextEditControl* edit_;  // a child of the view's viewport
  QRect boxStart_;
  bool editShown_ = false, textPending_ = false;
  bool sizeLeft_ = false, sizeRight_ = false, sizeTop_ = false, sizeBottom_ = false;
  QSize sizeGM_;
  int boxLines_ = 0;
  int caretLeft_ = 0, caretRight_ = 0, caretUp_ = 0, caretDown_ = 0;
  bool caretPending_ = false;
  QPoint caretAt_;
  int caretHeight_ = 0;
  QString fontName_;
  int fontSize_ = 0;
  COLORREF textBack_ = kWhite, textColor_ = kBlack;
  bool transparent_ = false;
  bool forwarding_ = false;
};

}  // namespace logo
