#include "engine/core/graphics/RtfBasic.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "platform/gdi/QtBridge.h"
#include "platform/text/Rtf.h"

namespace {

// The face and size of the default character format: the system message font of the
// original, here the metric-compatible face the set-up installs.
constexpr const char* kDefaultFace = "Liberation Sans";
constexpr int kDefaultHalfPoints = 18;
constexpr int kDotsPerMetre96 = 3780;  // 96 dots per inch
constexpr int kMaxSide = 32000;        // pixels of a rendering, either way

QString FromU16(const std::u16string& s) {
  return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

// Twips to the screen's pixels (1,440 twips an inch, 96 pixels an inch).
qreal TwipsToPixels(int twips) { return twips / 15.0; }

QTextCharFormat CharFormatOf(const plat::rtf::CharFormat& f) {
  QTextCharFormat out;
  QFont font(f.face.empty() ? QString::fromLatin1(kDefaultFace) : FromU16(f.face));
  font.setPointSizeF((f.halfPoints > 0 ? f.halfPoints : kDefaultHalfPoints) / 2.0);
  font.setBold(f.bold);
  font.setItalic(f.italic);
  font.setUnderline(f.underline);
  font.setStrikeOut(f.strike);
  out.setFont(font);
  if (f.hasColour) out.setForeground(QColor(GetRValue(f.colour), GetGValue(f.colour), GetBValue(f.colour)));
  else out.setForeground(Qt::black);  // the button text colour of the original
  if (f.vertical > 0) out.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
  if (f.vertical < 0) out.setVerticalAlignment(QTextCharFormat::AlignSubScript);
  return out;
}

QTextBlockFormat BlockFormatOf(const plat::rtf::Paragraph& p) {
  QTextBlockFormat out;
  static constexpr Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
  out.setAlignment(kAlign[std::clamp(p.alignment, 0, 3)] | Qt::AlignAbsolute);
  out.setLeftMargin(TwipsToPixels(p.leftIndent));
  out.setRightMargin(TwipsToPixels(p.rightIndent));
  out.setTextIndent(TwipsToPixels(p.firstIndent));
  out.setTopMargin(TwipsToPixels(p.spaceBefore));
  out.setBottomMargin(TwipsToPixels(p.spaceAfter));
  return out;
}

}  // namespace

struct CRtfBasic::Impl {
  QImage device;  // the 96-dpi device the layout measures on
  QTextDocument doc;
  std::u16string plain;

  Impl() : device(1, 1, QImage::Format_RGB32) {
    device.setDotsPerMeterX(kDotsPerMetre96);
    device.setDotsPerMeterY(kDotsPerMetre96);
    doc.documentLayout()->setPaintDevice(&device);
    doc.setDocumentMargin(0);  // the host's view insets are 0
    doc.setUndoRedoEnabled(false);
    doc.setTextWidth(kMaxWidth);
  }

  void Build(const plat::rtf::Document& d) {
    doc.clear();
    QTextCursor cursor(&doc);
    const plat::rtf::CharFormat none;
    cursor.setBlockCharFormat(CharFormatOf(none));
    for (std::size_t i = 0; i < d.paragraphs.size(); ++i) {
      const plat::rtf::Paragraph& p = d.paragraphs[i];
      if (i == 0) cursor.setBlockFormat(BlockFormatOf(p));
      else cursor.insertBlock(BlockFormatOf(p), p.runs.empty() ? CharFormatOf(none) : CharFormatOf(p.runs[0].format));
      if (i == 0 && !p.runs.empty()) cursor.setBlockCharFormat(CharFormatOf(p.runs[0].format));
      for (const plat::rtf::Run& r : p.runs) cursor.insertText(FromU16(r.text), CharFormatOf(r.format));
    }
    plain = d.PlainText();
  }

  void SetPlain(const std::u16string& text) {
    doc.clear();
    QTextCursor cursor(&doc);
    cursor.setBlockCharFormat(CharFormatOf(plat::rtf::CharFormat{}));
    cursor.insertText(FromU16(text), CharFormatOf(plat::rtf::CharFormat{}));
    plain = text;
  }

  // The natural size: the widest line and the height, whole pixels; at least 1 x 1.
  QSize Natural() {
    doc.setTextWidth(kMaxWidth);
    const qreal w = std::min<qreal>(doc.idealWidth(), kMaxWidth);
    const qreal h = doc.size().height();
    return QSize(std::max(1, int(std::ceil(w))), std::max(1, int(std::ceil(h))));
  }

  // The text drawn at the zoom onto an image of the background colour.
  QImage Render(qreal zoom, QRgb background) {
    const QSize natural = Natural();
    const int w = int(std::floor(natural.width() * zoom)), h = int(std::floor(natural.height() * zoom));
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return {};
    QImage img(w, h, QImage::Format_RGB32);
    if (img.isNull()) return {};
    img.setDotsPerMeterX(kDotsPerMetre96);
    img.setDotsPerMeterY(kDotsPerMetre96);
    img.fill(background);
    // Laid out in the natural width, so that centred and right-aligned lines sit where
    // the natural size puts them.
    doc.setTextWidth(natural.width());
    QPainter painter(&img);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.scale(zoom, zoom);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    doc.documentLayout()->draw(&painter, context);
    painter.end();
    doc.setTextWidth(kMaxWidth);
    return img;
  }
};

CRtfBasic::CRtfBasic() {
  plat::gdi::EnsureGuiApplication();
  impl_ = std::make_unique<Impl>();
}

CRtfBasic::CRtfBasic(const CRtfBasic&) : CRtfBasic() {}

CRtfBasic& CRtfBasic::operator=(const CRtfBasic&) { return *this; }

CRtfBasic::~CRtfBasic() = default;

bool CRtfBasic::Available() const { return impl_ != nullptr; }

std::u16string CRtfBasic::PlainText() const { return impl_ ? impl_->plain : std::u16string(); }

int CRtfBasic::SetText(const std::u16string& text) {
  if (!impl_) return 0;
  impl_->SetPlain(text);
  return 1;
}

long CRtfBasic::MyFromMemoryRicheditStreamIn(BYTE* buffer, long size, long* copied) {
  if (copied) *copied = 0;
  ++streamCalls_;
  if (!sourceStarted_) {
    sourceStarted_ = true;
    void* p = plat::GlobalLock(source_);
    if (!p) {
      sourceLeft_ = -1;
      return -1;
    }
    sourceText_ = static_cast<const char*>(p);
    const std::size_t limit = plat::GlobalSize(source_);
    sourceLeft_ = long(strnlen(sourceText_, limit));
    sourcePos_ = 0;
  }
  if (sourceLeft_ < 0) return -1;
  if (!sourceText_) return 0;  // every byte has gone
  const long n = std::min(sourceLeft_, std::max(0L, size));
  if (n > 0 && buffer) std::memcpy(buffer, sourceText_ + sourcePos_, std::size_t(n));
  sourcePos_ += n;
  sourceLeft_ -= n;
  if (copied) *copied = n;
  if (sourceLeft_ == 0) {
    plat::GlobalUnlock(source_);
    sourceText_ = nullptr;
  }
  return 0;
}

int CRtfBasic::LoadRTFImage(plat::HGLOBAL block) {
  problem_.clear();
  streamCalls_ = 0;
  if (!impl_) {
    problem_ = "the rich text renderer could not start";
    return 0;
  }
  if (!block || !plat::GlobalIsLive(block)) {
    impl_->SetPlain(u"");
    problem_ = "no text";
    return 0;
  }
  source_ = block;
  sourceText_ = nullptr;
  sourceStarted_ = false;
  std::string text;
  BYTE buffer[kStreamBuffer];
  for (;;) {
    long got = 0;
    if (MyFromMemoryRicheditStreamIn(buffer, kStreamBuffer, &got) != 0) {
      problem_ = "the text block cannot be read";
      text.clear();
      break;
    }
    if (got == 0) break;
    text.append(reinterpret_cast<const char*>(buffer), std::size_t(got));
  }
  if (sourceText_) plat::GlobalUnlock(source_);
  source_ = nullptr;
  sourceText_ = nullptr;
  if (text.empty()) {
    impl_->SetPlain(u"");
    if (problem_.empty()) problem_ = "no text";
    return 0;
  }
  plat::rtf::ReadResult read = plat::rtf::Read(text);
  problem_ = read.problem;
  if (read.refused) {
    impl_->SetPlain(u"");
    return 0;
  }
  impl_->Build(read.document);
  return 1;
}

int CRtfBasic::SizeText(HDC, RECT* rect) {
  if (!rect) return 0;
  if (!impl_) {
    rect->right = rect->left;
    rect->bottom = rect->top;
    return 0;
  }
  const QSize s = impl_->Natural();
  rect->right = rect->left + s.width();
  rect->bottom = rect->top + s.height();
  return 1;
}

int CRtfBasic::DrawTextW(HDC dc, const RECT* rect) {
  if (!impl_ || !dc || !rect) return 0;
  const QImage img = impl_->Render(1.0, qRgb(255, 255, 255));
  if (img.isNull()) return 0;
  const plat::gdi::OwnedBitmap bitmap(plat::gdi::BitmapFromImage(img));
  const plat::gdi::OwnedDC memory(CreateCompatibleDC(dc));
  const plat::gdi::SelectedObject selected(memory, bitmap);
  if (!selected) return 0;
  const int w = std::min<int>(img.width(), rect->right - rect->left);
  const int h = std::min<int>(img.height(), rect->bottom - rect->top);
  return BitBlt(dc, rect->left, rect->top, w, h, memory, 0, 0, SRCCOPY) ? 1 : 0;
}

HBITMAP CRtfBasic::MakeBitmapFromText(int screen, float zoom, COLORREF background) {
  if (!impl_ || !(zoom > 0) || !std::isfinite(zoom)) return nullptr;
  const QImage img =
      impl_->Render(zoom, qRgb(GetRValue(background), GetGValue(background), GetBValue(background)));
  if (img.isNull()) return nullptr;
  return plat::gdi::BitmapFromImage(img, !screen);
}
