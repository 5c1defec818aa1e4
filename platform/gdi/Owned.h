// Drawing objects and selections held by a scope: each deletes or puts back what it holds
// when the scope ends, so an early return or an exception leaves no object alive and no
// context holding one. Declared in the order they are made (context, object, selection),
// they end in the right order: the selection is undone before its object is deleted.
#pragma once
#include <optional>
#include <utility>

#include "platform/gdi/Gdi.h"

namespace plat::gdi {

// An owned pen, brush, font, bitmap, palette or region, deleted at the end. Converts to its
// handle, so calls read as before; release() hands it on (a bitmap the caller returns).
template <class H>
class Owned {
 public:
  Owned() = default;
  explicit Owned(H h) : h_(h) {}
  Owned(Owned&& o) noexcept : h_(o.release()) {}
  Owned& operator=(Owned&& o) noexcept {
    if (this != &o) reset(o.release());
    return *this;
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  ~Owned() { reset(); }

  H get() const { return h_; }
  operator H() const { return h_; }
  explicit operator bool() const { return h_ != nullptr; }
  H release() { return std::exchange(h_, nullptr); }
  void reset(H h = nullptr) {
    if (h_ && h_ != h) DeleteObject(h_);
    h_ = h;
  }

 private:
  H h_ = nullptr;
};

using OwnedPen = Owned<HPEN>;
using OwnedBrush = Owned<HBRUSH>;
using OwnedFont = Owned<HFONT>;
using OwnedBitmap = Owned<HBITMAP>;
using OwnedRegion = Owned<HRGN>;
using OwnedPalette = Owned<HPALETTE>;

// An owned memory or printer context (from CreateCompatibleDC, CreateMemoryDC or
// CreatePrinterDC), deleted at the end.
class OwnedDC {
 public:
  OwnedDC() = default;
  explicit OwnedDC(HDC dc) : dc_(dc) {}
  OwnedDC(OwnedDC&& o) noexcept : dc_(o.release()) {}
  OwnedDC& operator=(OwnedDC&& o) noexcept {
    if (this != &o) reset(o.release());
    return *this;
  }
  OwnedDC(const OwnedDC&) = delete;
  OwnedDC& operator=(const OwnedDC&) = delete;
  ~OwnedDC() { reset(); }

  HDC get() const { return dc_; }
  operator HDC() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }
  HDC release() { return std::exchange(dc_, nullptr); }
  void reset(HDC dc = nullptr) {
    if (dc_ && dc_ != dc) DeleteDC(dc_);
    dc_ = dc;
  }

 private:
  HDC dc_ = nullptr;
};

// The screen's context for the scope, given back at the end: what bitmaps compatible
// with the screen are made from and read through.
class ScreenDC {
 public:
  ScreenDC() : dc_(GetDC(nullptr)) {}
  ScreenDC(const ScreenDC&) = delete;
  ScreenDC& operator=(const ScreenDC&) = delete;
  ~ScreenDC() {
    if (dc_) ReleaseDC(nullptr, dc_);
  }

  HDC get() const { return dc_; }
  operator HDC() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HDC dc_;
};

// An object selected into a context for the scope: the object it replaced goes back in at
// the end (or at restore()). False when the selection was refused (no context, no object,
// or a bitmap selected elsewhere), and then nothing is put back.
struct AdoptSelection {};
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ obj) : dc_(dc), old_(dc && obj ? SelectObject(dc, obj) : nullptr) {}
  // A selection made elsewhere (a call that selects and hands back what it replaced).
  SelectedObject(AdoptSelection, HDC dc, HGDIOBJ previous) : dc_(dc), old_(dc ? previous : nullptr) {}
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;
  ~SelectedObject() { restore(); }

  explicit operator bool() const { return old_ != nullptr; }
  HGDIOBJ previous() const { return old_; }
  void restore() {
    if (old_) SelectObject(dc_, std::exchange(old_, nullptr));
  }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// A memory context kept for the thread, one for each use: making and deleting one costs
// about as much as measuring a text or drawing a small picture in it. Every use gets it in
// the state it was made in (saved at the start, restored at the end); a use within another
// of the same kind gets a context of its own.
enum class KeptUse { Measuring, Pictures };
template <KeptUse Use>
class KeptDC {
 public:
  KeptDC() {
    Kept& kept = KeptOfThread();
    if (!kept.busy) {
      if (!kept.dc) kept.dc.reset(CreateCompatibleDC(nullptr));
      saved_ = kept.dc ? SaveDC(kept.dc.get()) : 0;
      if (saved_) {
        kept_ = &kept;
        kept.busy = true;
        dc_ = kept.dc.get();
        return;
      }
    }
    own_.reset(CreateCompatibleDC(nullptr));
    dc_ = own_.get();
  }
  ~KeptDC() {
    if (!kept_) return;
    // a use that restored past its start leaves a state no restore can undo: the next use
    // gets a new context
    if (!RestoreDC(dc_, saved_)) kept_->dc.reset();
    kept_->busy = false;
  }
  KeptDC(const KeptDC&) = delete;
  KeptDC& operator=(const KeptDC&) = delete;
  HDC get() const { return dc_; }

 private:
  struct Kept {
    OwnedDC dc;
    bool busy = false;
  };
  static Kept& KeptOfThread() {
    thread_local Kept kept;
    return kept;
  }
  Kept* kept_ = nullptr;
  OwnedDC own_;
  HDC dc_ = nullptr;
  int saved_ = 0;
};

// A bitmap selected in a memory context, to draw into: one of its own, or the thread's kept
// context for pictures. Take() puts the context's own bitmap back and hands the drawn one
// on; whatever is not taken goes at the end.
class BitmapCanvas {
 public:
  BitmapCanvas() = default;
  BitmapCanvas(const BitmapCanvas&) = delete;
  BitmapCanvas& operator=(const BitmapCanvas&) = delete;

  // Holds both (new handles: what was held goes first) and selects the bitmap; false when
  // either is missing (both are deleted).
  bool Hold(HDC dc, HBITMAP bitmap) {
    Drop();
    dc_.reset(dc);
    bitmap_.reset(bitmap);
    return Select(dc_);
  }
  // Holds the bitmap and selects it in the thread's kept context for pictures; false when
  // the bitmap is missing.
  bool HoldInKept(HBITMAP bitmap) {
    Drop();
    bitmap_.reset(bitmap);
    if (!bitmap_) return false;
    kept_.emplace();
    return Select(kept_->get());
  }
  HDC dc() const { return kept_ ? kept_->get() : dc_.get(); }
  HBITMAP bitmap() const { return bitmap_; }
  HBITMAP Take() {
    selected_.reset();
    return bitmap_.release();
  }

 private:
  bool Select(HDC dc) {
    if (!dc || !bitmap_) return false;
    selected_.emplace(dc, bitmap_);
    return true;
  }
  // in the order the members end
  void Drop() {
    selected_.reset();
    kept_.reset();
    bitmap_.reset();
    dc_.reset();
  }
  OwnedDC dc_;
  OwnedBitmap bitmap_;
  std::optional<KeptDC<KeptUse::Pictures>> kept_;  // restored before the bitmap goes
  std::optional<SelectedObject> selected_;         // ends before the bitmap and the context
};

// A font made from a description and selected for the scope; Remake() puts the previous
// font back, deletes the made one and makes and selects another.
class SelectedFont {
 public:
  SelectedFont(HDC dc, const LOGFONTW& lf) : dc_(dc) { Remake(lf); }
  void Remake(const LOGFONTW& lf) {
    selection_.reset();
    font_.reset(CreateFontIndirectW(&lf));
    if (font_) selection_.emplace(dc_, font_);
  }
  HFONT get() const { return font_; }

 private:
  HDC dc_;
  OwnedFont font_;
  std::optional<SelectedObject> selection_;  // ends before the font
};

}  // namespace plat::gdi
