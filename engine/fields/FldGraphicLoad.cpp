// The graphic field's pictures: loading, limiting to the label, poking, refreshing from a
// database column, and turning.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/core/graphics/FieldBitmaps.h"
#include "engine/core/util/FixedText.h"
#include "platform/file/Paths.h"
#include "engine/core/graphics/Dither.h"
#include "engine/core/graphics/GraphUtils.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/setup/SetupBlock.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/fields/FldGraphic.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "engine/label/content/LabelDbValues.h"
#include "platform/file/FileIO.h"
#include "platform/file/PathInside.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "platform/text/Codepage.h"

using fixedtext::Store;
using fixedtext::View;

namespace {

constexpr int kDbValueChars = 300;

bool GraphicLoadMono(const BITMAP& bm) { return bm.bmPlanes == 1 && bm.bmBitsPixel == 1; }

}  // namespace

HBITMAP CFldGraphic::LoadNewBitmap(const std::u16string& path, int rotation, int sizeFromPicture, int mayDither) {
  if (rec_.fieldType != kFieldGraphic || !label_ || path.empty()) return nullptr;
  CWorkspace* ws = label_->GetWorkspace();
  plat::gdi::OwnedBitmap picture(label_->GraphUtils().LoadGraphicFile(path, ws ? &ws->Jpg() : nullptr));
  if (!picture) return nullptr;

  BITMAP bm{};
  GetObject(picture, sizeof bm, &bm);
  const bool colourPrinter = Printer().ColourPrinter() != 0;
  if (!colourPrinter) DeleteScrBitmap();
  if (!colourPrinter && !GraphicLoadMono(bm) && mayDither) {
    const int brightness = (gr_.ditherOption & kGrBrightnessAsGiven) ? gr_.brightness : -gr_.brightness;
    HBITMAP dithered = label_->Dither().BrightSizeDither(picture, bm.bmWidth, bm.bmHeight, brightness, gr_.ditherOption);
    if (dithered) picture.reset(dithered);
  }
  const tagINIFILE_SETUPDATA* setup = label_->GetSetupBlock();
  if (!setup || setup->LimitBitmapSize) {
    if (HBITMAP limited = PossiblyMakeNewLimitedBitmapSize(picture)) picture.reset(limited);
  }
  SetPicture(picture.release());

  if (sizeFromPicture) {
    POINT size{gr_.description.bmWidth, gr_.description.bmHeight};
    label_->ConvertXYfromPixelToMM10(&size);
    const LONG W = label_->Record().width, H = label_->Record().height;
    if (size.x > W && size.x > 0) {
      size.y = std::max<LONG>(1, LONG(std::int64_t(W) * size.y / size.x));
      size.x = W;
    }
    if (size.y > H && size.y > 0) {
      size.x = std::max<LONG>(1, LONG(std::int64_t(H) * size.x / size.y));
      size.y = H;
    }
    rec_.box.right = rec_.box.left + size.x;
    rec_.box.bottom = rec_.box.top + size.y;
  }

  if (std::uint16_t(rotation) & 0x8000) {
    turned_.reset(CGraphUtils::BitmapRotate(Picture(), (std::uint16_t(rotation) >> 2) & 0x1FF));
  } else {
    for (int i = 0; i < rotation && i < 4; ++i) RotateBitmap();
    SetPicture(Picture());
  }
  DeletePalette();
  UpdateStatusWindow();
  return Picture();
}

HBITMAP CFldGraphic::PossiblyMakeNewLimitedBitmapSize(HBITMAP bitmap) {
  if (!bitmap || !label_) return nullptr;
  BITMAP bm{};
  if (!GetObject(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return nullptr;
  POINT size{bm.bmWidth, bm.bmHeight};
  label_->ConvertXYfromPixelToMM10(&size);
  const double w = size.x, h = size.y;
  const LONG W = label_->Record().width, H = label_->Record().height;
  if (w <= 0 || h <= 0) return nullptr;
  double nw = w, nh = h;
  bool changed = false;
  if (nw > W) {
    nh = std::max(1.0, std::floor(h * W / w));
    nw = W;
    changed = true;
  }
  if (nh > H) {
    nw = std::max(1.0, std::floor(H * nw / nh));
    nh = H;
    changed = true;
  }
  if (!changed) return nullptr;
  const RECT target{0, 0, std::max(1, int(nw / w * bm.bmWidth)), std::max(1, int(nh / h * bm.bmHeight))};
  return fieldbitmaps::ExpandedToShape(&target, bitmap, 1);
}

int CFldGraphic::OrgBitmapCreate(HBITMAP bitmap, const RECT* rect, int) {
  // The system clipboard is not at hand here: without a picture there is nothing to make.
  if (!bitmap || !rect) return 0;
  const LONG w = std::abs(rect->right - rect->left), h = std::abs(rect->bottom - rect->top);
  RECT device = *rect;
  if (label_) device = RECT{0, 0, label_->ActualToPrinter(SIZE{w, h}).cx, label_->ActualToPrinter(SIZE{w, h}).cy};
  const RECT target{0, 0, std::max<LONG>(1, device.right), std::max<LONG>(1, device.bottom)};
  HBITMAP screen = label_ ? fieldbitmaps::ExpandedToShape(&target, bitmap, 0) : nullptr;
  SetScrBitmap(screen);
  gr_.description = BITMAP{};
  GetObject(bitmap, sizeof gr_.description, &gr_.description);
  gr_.description.bmBits = nullptr;
  gr_.paletteOwned = 0;
  return 1;
}

// --- Data ---

std::optional<std::u16string> CFldGraphic::PictureInFolders(std::u16string name, bool fromDatabase) const {
  if (!label_ || name.empty()) return std::nullopt;
  CWorkspace* ws = label_->GetWorkspace();
  if (ws) ws->FileAddBitmapExt(name);
  std::vector<std::filesystem::path> folders{label_->GraphicsFolder()};
  if (const tagINIFILE_SETUPDATA* setup = label_->GetSetupBlock(); setup && setup->GraphicDirectory[0])
    folders.push_back(plat::PathFromWide(setup->GraphicDirectory));
  const std::optional<std::filesystem::path> file =
      plat::ResolveInsideAny(folders, plat::Utf16ToUtf8(name), !fromDatabase);
  if (!file) return std::nullopt;
  return plat::WideFromPath(*file);
}

int CFldGraphic::RequestFileName(std::u16string& name) {
  name.clear();
  if (!label_) return CLabelDbValues::kNoServer;
  std::u16string buffer(kDbValueChars + 1, u'\0');
  int error = 0;
  CLabelDbValues& db = label_->DbValues();
  const int answer = db.myRequestDataFromDBserver(gr_.databaseNumber, gr_.dbFieldName, buffer.data(),
                                                  int(buffer.size()), nullptr, 0, &error);
  if (answer < 0) {
    databaseError_ = 1;
    return answer;
  }
  databaseError_ = 0;
  if (answer > 0)
    for (char16_t c : std::u16string_view(buffer.c_str()))
      if (c != u'\r' && c != u'\n') name.push_back(c);
  return answer;
}

int CFldGraphic::PokeFieldWithNewData(const char16_t* text) {
  if (!text || !label_) return 0;
  // "name angle": the name is the first token, the angle read from the rest.
  const std::u16string whole(text);
  const std::size_t blank = whole.find(u' ');
  std::u16string name = whole.substr(0, blank);
  int angle = 0;
  bool haveAngle = false;
  if (blank != std::u16string::npos) {
    std::string digits;
    for (char16_t c : std::u16string_view(whole).substr(blank + 1))
      if (c < 128) digits.push_back(char(c));
    char* end = nullptr;
    const long v = std::strtol(digits.c_str(), &end, 10);
    haveAngle = end != digits.c_str();
    angle = int(v);
  }
  const std::optional<std::u16string> file = PictureInFolders(name, false);
  if (!file || !LoadNewBitmap(*file, rec_.rotation, 0, 1)) return 0;
  Store(gr_.imageName, ovn::AfterLastSeparator(*file));
  if (haveAngle && angle % 90 == 0) {
    const int turns = ((angle % 360) + 360) % 360 / 90;
    for (int i = 0; i < turns; ++i) RotateBitmap();
    SetPicture(Picture());
  }
  return 1;
}

int CFldGraphic::RefreshField(HDC) {
  if (CAppIf* app = label_ ? label_->GetAppIf() : nullptr) app->Send(appif::kAskBeforeRedraw, nullptr);
  if (gr_.dataSource != kDataDatabase || !label_) return 1;
  std::u16string name;
  const int answer = RequestFileName(name);
  if (answer < 0) {
    label_->DbValues().DisplayDatabaseError(nullptr, gr_.databaseNumber, answer, gr_.dbFieldName);
    return 0;
  }
  DropPictures();
  if (!name.empty()) {
    if (std::optional<std::u16string> file = PictureInFolders(name, true)) {
      name = *file;
      LoadNewBitmap(name, rec_.rotation, 0, 1);
    }
  }
  Store(gr_.imageName, std::u16string_view(name).substr(0, kGraphicImageNameChars - 1));
  return 1;
}

// --- Turning ---

int CFldGraphic::CalcNewOrientRotate() {
  RotateBitmap();
  SetPicture(Picture());
  const int r = rec_.rotation + 1;
  return r % 4;  // the remainder keeps the sign of a free-angle word
}

void CFldGraphic::RotateOneDegreeTextOrBitmap(int angle, RECT* rect) {
  if (!rect) return;
  const std::uint16_t oldWord = std::uint16_t(rec_.rotation);
  const bool hadAngle = (oldWord & 0x8000) && ((oldWord >> 2) & 0x1FF) != 0;
  unRotateField(1, 0, kFieldGraphic);
  rec_.rotation = std::int16_t(0x8000 | ((angle & 0x1FF) << 2));
  MakeTurnedPicture();
  const RECT& o = gr_.originalBox;
  if (!(hadAngle && o.left != o.right && o.top != o.bottom)) gr_.originalBox = *rect;
  const RECT box = gr_.originalBox;
  const LONG width = box.right - box.left, height = box.bottom - box.top;
  const POINT centre{box.left + width / 2, -(box.top + height / 2)};
  RECT up{}, turned{};
  up = RECT{box.left, -box.top, box.right, -box.bottom};
  CGraphUtils::MakeOrigoAndRotateRect(nullptr, up, &turned, angle, centre);
  *rect = RECT{turned.left, -turned.top, turned.right, -turned.bottom};
}

void CFldGraphic::unRotateField(int deleteTurned, int angle, int) {
  if (deleteTurned) turned_.reset();
  rec_.rotation = 0;
  if (!label_ || angle < 90) return;
  const RECT entry = rec_.box;
  const RECT& o = gr_.originalBox;
  if (o.left != o.right && o.top != o.bottom) rec_.box = o;
  CField* anchor = nullptr;
  for (CField* f = label_->FieldList().FldGetFirstField(); f && !anchor; f = label_->FieldList().FldGetNextField(f))
    if (f->IsFieldSelected() == 2) anchor = f;
  for (CField* f = label_->FieldList().FldGetFirstField(); f && !anchor; f = label_->FieldList().FldGetNextField(f))
    if (f->IsFieldSelected() == 1) anchor = f;
  for (int i = 0; anchor && i < angle / 90; ++i) label_->rotateField(anchor, 0, 0);
  rec_.box = entry;
}
