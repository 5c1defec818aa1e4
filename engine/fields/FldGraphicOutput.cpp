// The graphic field on the view and on the printer: drawing, printing, the print check and
// the picture handed to callers.
#include <algorithm>

#include "engine/core/graphics/FieldBitmaps.h"
#include "engine/core/labelif/CountingReasons.h"
#include "engine/core/util/FixedText.h"
#include "platform/file/Paths.h"
#include "engine/core/graphics/GraphUtils.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/GuiIf.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/fields/FldGraphic.h"
#include "engine/label/model/Label.h"
#include "engine/label/content/LabelDbValues.h"
#include "engine/label/printer/LabelJob.h"
#include "engine/label/printer/PrintJobState.h"
#include "platform/WinMath.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"

using fixedtext::Store;
using fixedtext::View;

namespace {

constexpr COLORREF kGrey = 0xC0C0C0;
constexpr COLORREF kWhite = 0xFFFFFF;

bool GraphicOutputMono(HBITMAP bitmap) {
  BITMAP bm{};
  return bitmap && GetObject(bitmap, sizeof bm, &bm) && bm.bmPlanes == 1 && bm.bmBitsPixel == 1;
}

// A memory context for the print job's stretching and dithering when the caller gives none.
struct PrintContext {
  explicit PrintContext(HDC given) : own(given ? nullptr : CreateCompatibleDC(nullptr)), dc(given ? given : own.get()) {}
  plat::gdi::OwnedDC own;
  HDC dc;
};

}  // namespace

HBITMAP CFldGraphic::FitToAspect(HBITMAP picture, SIZE box) const {
  BITMAP bm{};
  if (!picture || !label_ || box.cx <= 0 || box.cy <= 0 || !GetObject(picture, sizeof bm, &bm)) return nullptr;
  RECT shape{0, 0, bm.bmWidth, bm.bmHeight};
  if (bm.bmWidth > bm.bmHeight)
    shape.bottom = std::max(1, plat::MulDiv(bm.bmWidth, box.cy, box.cx));
  else
    shape.right = std::max(1, plat::MulDiv(bm.bmHeight, box.cx, box.cy));
  return fieldbitmaps::ExpandedToShape(&shape, picture, 1);
}

int CFldGraphic::Draw(HDC dc, int pass) {
  if (pass != rec_.prePrinted || !dc || !label_) return 1;
  SetCurrentColor(rec_.headNumber, rec_.backSide);
  HBITMAP picture = ShownPicture();
  if (!picture && gr_.usePlaceholder && label_->GetWorkspace())
    picture = label_->GetWorkspace()->SharedBitmapHandle(CWorkspace::kBitmapPlaceholder);
  if (!picture) {
    DrawFieldTypeIndicators(dc, gr_.dbFieldName);
    return 1;
  }
  const int saved = SaveDC(dc);
  const bool grey = rec_.printDisabled && !label_->RgbColorFlag();
  COLORREF colour = grey ? kGrey : GetCurrentRGB(0, rec_.prePrinted);
  const plat::gdi::OwnedBitmap fitted(
      gr_.dataSource == kDataDatabase ? FitToAspect(picture, SIZE{rec_.box.right - rec_.box.left, rec_.box.bottom - rec_.box.top})
                            : nullptr);
  HBITMAP shown = fitted ? fitted.get() : picture;
  // Inverse swaps foreground and background: drawn from an inverted copy, which also serves
  // colour pictures.
  const plat::gdi::OwnedBitmap inverted(IsInverseBitmap() ? fieldbitmaps::Inverted(shown) : nullptr);
  label_->GraphUtils().DisplayBitmap(dc, inverted ? inverted.get() : shown, rec_.box, gr_.paletteOwned, grey,
                                     IsMirrorField() != 0, gr_.ditherOption, gr_.brightness, rec_.prePrinted != 0,
                                     colour);
  RestoreDC(dc, saved);
  DrawFieldTypeIndicators(dc, gr_.dbFieldName);
  return 1;
}

int CFldGraphic::Print(HDC dc, RECT* rect, int) {
  if (rec_.printDisabled) return 1;
  if (!label_ || !rect) return 0;
  Printer().SelectColour(rec_.headNumber);
  std::u16string sendName(View(gr_.imageName));
  int newPicture = 0;
  if (gr_.dataSource == kDataDatabase) {
    Printer().VariableField();
    std::u16string name;
    const int answer = RequestFileName(name);
    if (!name.empty()) {
      std::intptr_t* words = label_->Data().job.counterSettings;
      std::fill(words, words + 3, 0);
      Printer().CounterRecord(reinterpret_cast<std::intptr_t>(words));
    }
    label_->DbValues().DisplayDatabaseError(nullptr, gr_.databaseNumber, answer > 0 ? 0 : answer, gr_.dbFieldName);
    if (answer < 0) return 0;
    const int modified = label_->IsLabelModified();
    DropPictures();
    if (!name.empty())
      if (std::optional<std::u16string> file = PictureInFolders(name, true)) {
        name = *file;
        LoadNewBitmap(name, rec_.rotation, 0, 1);
      }
    label_->SetLabelModified(modified);
    if (CGuiIf* gui = label_->GetGuiIf()) gui->SetLabelModified(modified);
    Store(gr_.imageName, std::u16string_view(name).substr(0, kGraphicImageNameChars - 1));
    sendName = ovn::AfterLastSeparator(name);
    newPicture = 1;
  }
  HBITMAP picture = ShownPicture();
  if (!picture) {
    // a picture named but not read (a file gone or unreadable) fails the label rather than
    // leave it without the picture; a field that names none has nothing to print
    if (!gr_.imageName[0]) return 1;
    if (CAppIf* app = label_->GetAppIf()) app->ShowFieldMessage(u"bitmap:not found", FieldName());
    return 0;
  }
  // the driver rounds the rectangle at the origin
  RECT at{0, 0, rect->right - rect->left, rect->bottom - rect->top};
  Printer().BitmapRect(reinterpret_cast<std::intptr_t>(&at));
  at = RECT{at.left + rect->left, at.top + rect->top, at.right + rect->left, at.bottom + rect->top};
  if (sendName.size() > std::size_t(kGraphicImageNameChars - 1)) sendName.resize(kGraphicImageNameChars - 1);
  if (!sendName.empty()) Printer().BitmapName(sendName.data(), 0);
  if (GraphicOutputMono(picture))
    Printer().TransparentColour(rec_.headNumber == label_->GetWhiteColorIndex() ? 0 : kWhite);
  PrintContext context(dc);
  if (!sendName.empty())
    label_->Job().SendBitmapToPrinter(&at, picture, context.dc, newPicture, 0, IsInverseBitmap(),
                                           gr_.ditherOption, gr_.brightness);
  else
    Field_SendBitmapToPrinter(at, picture, context.dc, newPicture, 0, IsInverseBitmap(), gr_.ditherOption,
                              gr_.brightness, u"");
  return 1;
}

int CFldGraphic::pCheckSerial(tagLABEL_NEW*, int) {
  if (!label_) return 0;
  tagPRINT_JOB& job = label_->Data().job;
  const int stops = Printer().BitmapsStopCounting();
  int answer = 1;
  if (gr_.dataSource == kDataDatabase && gr_.databaseNumber == 0) {
    if (!DatabaseFieldConstantDuringPrinting()) {
      job.serialFlags |= countingreason::DatabaseField;
      answer = 0;
    }
    job.jobPerLabel = 1;
    job.realDbBitmap1 = 1;
  }
  if (stops) {
    job.serialFlags |= countingreason::BitmapsDestroyAutoOperation;
    return 0;
  }
  return answer;
}

int CFldGraphic::GetLongFieldData(plat::HGLOBAL* handle) {
  if (!handle) return 0;
  *handle = nullptr;
  HBITMAP picture = ShownPicture();
  if (!picture || !label_) return 0;
  plat::gdi::OwnedBitmap fitted;
  if (gr_.dataSource == kDataDatabase) {
    RECT printer{0, 0, 0, 0};
    const SIZE size = label_->ActualToPrinter(SIZE{rec_.box.right - rec_.box.left, rec_.box.bottom - rec_.box.top});
    printer.right = size.cx;
    printer.bottom = size.cy;
    Printer().BitmapRect(reinterpret_cast<std::intptr_t>(&printer));
    fitted.reset(fieldbitmaps::ExpandedToShape(&printer, picture, 1));
  }
  *handle = CGraphUtils::DibFromBitmap(fitted ? fitted.get() : picture, BI_RGB, 24);
  return *handle ? int(plat::GlobalSize(*handle)) : 0;
}
