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

#include "engine/core/graphics/RtfTextDocument.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "platform/gdi/QtBridge.h"
#include "platform/text/Rtf.h"

namespace {

constexpr int kDotsPerMetre96 = 3780;  // 96 dots per inch
constexpr int kMaxSide = 32000;        // pixels of a rendering, either way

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
    rtfdoc::Fill(doc, d);
    plain = d.PlainText();
  }

  void SetPlain(const std::u16string& text) {
    plat::rtf::Document d;
    d.paragraphs.emplace_back().runs.push_back({plat::rtf::CharFormat{}, text});
    rtfdoc::Fill(doc, d);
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
    // Laid out in the natural width, so that centred and right-aligned lines sit where
    // the natural size puts them.
    return Draw(natural.width(), natural.height(), zoom, background);
  }

  // The text laid out in the width, drawn at the zoom: width x zoom by its height there x zoom.
  QImage RenderAtWidth(int width, qreal zoom, QRgb background) {
    if (width <= 0 || width > kMaxWidth) return {};
    doc.setTextWidth(width);
    const int height = std::max(1, int(std::ceil(doc.size().height())));
    return Draw(width, height, zoom, background);
  }

  QImage Draw(int width, int height, qreal zoom, QRgb background) {
    const int w = int(std::floor(width * zoom)), h = int(std::floor(height * zoom));
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
      doc.setTextWidth(kMaxWidth);
      return {};
    }
    QImage img(w, h, QImage::Format_RGB32);
    if (img.isNull()) return {};
    img.setDotsPerMeterX(kDotsPerMetre96);
    img.setDotsPerMeterY(kDotsPerMetre96);
    img.fill(background);
    doc.setTextWidth(width);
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

HBITMAP CRtfBasic::MakeBitmapAtWidth(int screen, int width, float zoom, COLORREF background) {
  if (!impl_ || !(zoom > 0) || !std::isfinite(zoom)) return nullptr;
  const QImage img =
      impl_->RenderAtWidth(width, zoom, qRgb(GetRValue(background), GetGValue(background), GetBValue(background)));
  if (img.isNull()) return nullptr;
  return plat::gdi::BitmapFromImage(img, !screen);
}

HBITMAP CRtfBasic::MakeBitmapFromText(int screen, float zoom, COLORREF background) {
  if (!impl_ || !(zoom > 0) || !std::isfinite(zoom)) return nullptr;
  const QImage img =
      impl_->Render(zoom, qRgb(GetRValue(background), GetGValue(background), GetBValue(background)));
  if (img.isNull()) return nullptr;
  return plat::gdi::BitmapFromImage(img, !screen);
}
