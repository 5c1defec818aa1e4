// Sizing, drawing and printing a Data Matrix field: the symbol as a picture the engine
// draws through DmEnc, or as the printer's own symbol command.
#include <algorithm>
#include <cstdio>

#include "engine/barcodefields/FldDatamatrix.h"
#include "engine/barcodefields/SymbolPicture.h"
#include "engine/label/barcode/BarCheck.h"
#include "engine/label/barcode/SymbolModules.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/GuiIf.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/language/Language.h"
#include "engine/core/util/EngineText.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"
#include "engine/label/model/LabelRecords.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "platform/text/Codepage.h"

using symbolpicture::BitmapSize;
using symbolpicture::Turns;
using symbolpicture::WithoutTrailingBreaks;

namespace {

constexpr int kBarTypeDatamatrix = 11;
constexpr int kAutomaticSize = 2;
constexpr int kDatamatrixDrawStatusStart = 44, kDatamatrixDrawStatusEnd = 46, kStatusProperty = 10;
constexpr int kTextModuleWidth = 780;

std::u16string AgencyWide(const std::string& code) { return std::u16string(code.begin(), code.end()); }

}  // namespace

// --- Sizing ---

void CFldDatamatrix::UpdateFieldBox(int width, int height) {
  rec_.box.right = rec_.box.left + width;
  rec_.box.bottom = rec_.box.top + height;
}

void CFldDatamatrix::UpdateFieldSizeAfterRefresh(const std::u16string& content) {
  if (!label_) return;
  const int turns = rec_.rotation >= 0 ? rec_.rotation & 3 : 0;
  const std::string agency = AgencyCode();
  const int rows = dm_.autoSizeOff ? dm_.verticalCells : 0, columns = dm_.autoSizeOff ? dm_.horizontalCells : 0;
  POINT size{0, 0};
  label_->DatamatrixCalcSizeEx(&size, turns * 90, dm_.moduleWidth, dm_.moduleHeight, dm_.symbolType, rows, columns,
                               content.c_str(), dm_.structured, dm_.fnc1, agency.c_str(), IsInverse(), 0);
  dm_.lineCount = std::uint16_t(std::min<std::size_t>(content.size(), 0xFFFF));
  if (size.x <= 0 || size.y <= 0) return;
  // dots to tenths rounded up: the box in dots holds the whole symbol at any resolution
  size = TenthsHolding(size);
  // the size is turned already; the box is set from the upright extents
  if (turns & 1)
    UpdateFieldRect(&rec_.box, size.y, size.x, turns);
  else
    UpdateFieldRect(&rec_.box, size.x, size.y, turns);
}

void CFldDatamatrix::CalcDmFieldSize(const std::u16string& data, POINT* size) {
  if (!size) return;
  const std::string agency = AgencyCode();
  symbols::Encoders().dataMatrix.DatamatrixCalcSizeEx(size, 0, dm_.moduleWidth, dm_.moduleWidth, dm_.symbolType, 0, 0,
                                                      data, dm_.structured, 0, AgencyWide(agency), 0, 0, nullptr);
}

// --- The picture ---

HBITMAP CFldDatamatrix::DatamatrixToBitmap(const RECT& rect, int rotation, const std::u16string& data,
                                           int moduleWidth, int moduleHeight, int structured, int fnc1,
                                           int symbolType, int rows, int columns, bool* cut) {
  const std::u16string copy = data;
  if (label_) {
    label_->Printer().SelectColour(rec_.headNumber);
    char16_t empty[2] = {};
    label_->Printer().FieldMask(empty, 0);
    std::u16string name(rec_.name);
    name.push_back(0);
    label_->Printer().FieldName(name.data(), 100);
  }
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return nullptr;
  const std::string agency = AgencyCode();
  CDatamatrix& module = symbols::Encoders().dataMatrix;
  POINT size{0, 0};
  module.DatamatrixCalcSizeEx(&size, rotation * 90, moduleWidth, moduleHeight, symbolType, rows, columns, copy,
                              structured, fnc1, AgencyWide(agency), 0, 0, nullptr);
  // an inverse symbol's quiet zone is ink too: two modules on every side stay inside the
  // picture, or the inverted symbol would not read
  const bool across = (rotation & 1) != 0;
  const int quietX = IsInverse() ? 2 * (across ? moduleHeight : moduleWidth) : 0;
  const int quietY = IsInverse() ? 2 * (across ? moduleWidth : moduleHeight) : 0;
  if (cut && !symbolpicture::HoldsWhole(width + 1, height + 1, size.x + 2 * quietX, size.y + 2 * quietY)) {
    *cut = true;
    return nullptr;
  }
  plat::gdi::BitmapCanvas canvas;
  if (!symbolpicture::WhiteCanvas(canvas, width + 1, height + 1)) return nullptr;
  const HDC memory = canvas.dc();
  const int spareX = width - size.x - 2 * quietX, spareY = height - size.y - 2 * quietY;
  const int x = quietX + (spareX >= 3 ? (spareX + 1) / 2 : 0), y = quietY + (spareY >= 3 ? (spareY + 1) / 2 : 0);
  const int drawn = module.DatamatrixDrawCodeEx(memory, rotation * 90, moduleWidth, moduleHeight, x, y, symbolType,
                                                rows, columns, copy, structured, fnc1, AgencyWide(agency));
  if (drawn != 0) return nullptr;
  return canvas.Take();
}

// --- The designer's view ---

int CFldDatamatrix::Draw(HDC dc, int pass) {
  if (pass != rec_.prePrinted) return 1;
  DrawDatamatrixField(dc, pass);
  DrawFieldTypeIndicators(dc, dm_.dbFieldName);
  return 1;
}

void CFldDatamatrix::DrawDatamatrixField(HDC dc, int) {
  SetCurrentColor(rec_.headNumber, rec_.backSide);
  const int turns = rec_.rotation >= 0 ? rec_.rotation & 3 : 0;
  DrawDatamatrix(dc, rec_.box, turns, Content(), IsFieldDisabled());
}

void CFldDatamatrix::DrawDatamatrix(HDC dc, const RECT& rect, int rotation, const std::u16string& content,
                                    int doNotPrint) {
  if (!dc || content.empty() || !label_) return;
  RECT dots = rect;
  if (label_->GetDriver()) label_->GetDriver()->ActualToPrinter(&rect, &dots);
  const RECT area{0, 0, dots.right - dots.left, dots.bottom - dots.top};
  const int rows = dm_.autoSizeOff ? dm_.verticalCells : 0, columns = dm_.autoSizeOff ? dm_.horizontalCells : 0;
  bool cut = false;
  plat::gdi::OwnedBitmap picture(DatamatrixToBitmap(area, rotation, content, dm_.moduleWidth, dm_.moduleHeight,
                                                    dm_.structured, dm_.fnc1, dm_.symbolType, rows, columns, &cut));
  // a symbol the print refuses (its box cannot hold it, or it reaches past the label's
  // edge) shows as the hatched box, not as a symbol that looks as if it printed
  if (cut || (picture && symbolpicture::PastLabelEdge(*this, rect))) {
    DrawLabelObjectFromBitmap(dc, nullptr, &rect, nullptr, doNotPrint, rotation, 0, 0);
    return;
  }
  if (!picture) return;
  const SIZE size = BitmapSize(picture);
  const RECT source{0, 0, size.cx - 1, size.cy - 1};
  DrawLabelObjectFromBitmap(dc, picture.release(), &rect, &source, doNotPrint, rotation, IsInverse(), IsMirror());
}

// --- Printing ---

int CFldDatamatrix::Print(HDC dc, RECT* rect, int) {
  if (!label_) return 0;
  if (IsFieldDisabled()) return 1;
  symbolpicture::SelectPrintColour(*this);
  RECT box = rect ? *rect : PrintRect();
  if (dm_.dataSource == kDataDatabase) {
    if (!GetDatamatrixDatabaseData(true, &box)) return 0;
    label_->Printer().VariableField();
  } else if (dm_.dataSource == kDataOtherFields) {
    GetDatamatrixDataFromOtherFields(dm_.otherFieldNames, true, &box);
    label_->Printer().VariableField();
  }
  return PrintDatamatrixField(&box, dc);
}

void CFldDatamatrix::ReportNotPrinted(const char16_t* why) { symbolpicture::ReportNotPrinted(*this, why); }

bool CFldDatamatrix::FitsDriverText(const std::u16string& data) {
  std::string narrow;
  if (barcheck::Narrow(data, barcheck::Context{}, narrow)) return true;
  ReportNotPrinted(u"The data holds characters the printer's symbol command cannot carry");
  return false;
}

int CFldDatamatrix::PrintDatamatrixField(RECT* rect, HDC) {
  if (!label_ || !rect) return 0;
  std::u16string data = WithoutTrailingBreaks(Content());
  if (data.empty()) return 1;
  // the printer's command and the picture both start with one FNC1
  if (dm_.fnc1 == kDmFnc1Prefix && data.compare(0, 2, u"~1") != 0) data.insert(0, u"~1");
  // a printer without the symbol's command gets the picture; the stored flag stays
  if (dm_.printAsBitmap || !NativeAnswer()) return BitmapPrintDatamatrixField(rect, data);
  int rows = dm_.verticalCells, columns = dm_.horizontalCells;
  if (!rows || !columns) {
    POINT size{0, 0};
    CalcDmFieldSize(data, &size);
    rows = columns = dm_.moduleWidth ? size.x / dm_.moduleWidth : 0;
  }
  if (GetPrinterVariable() && !IsFieldDisabled()) label_->Printer().VariableField();
  if (dm_.structured) data = ovn::BuildIso15434Message(data, AgencyWide(AgencyCode()));
  const int turns = rec_.rotation >= 0 ? rec_.rotation & 3 : 0;
  if (!FitsDriverText(data)) return 0;
  if (!label_->pBarCode(rect, kBarTypeDatamatrix, columns, dm_.moduleWidth, rows, dm_.symbolType, turns, data.c_str(),
                        dm_.autoSizeOff ? 0 : kAutomaticSize)) {
    ReportNotPrinted(u"The printer did not take the symbol");
    return 0;
  }
  return 1;
}

int CFldDatamatrix::BitmapPrintDatamatrixField(RECT* rect, const std::u16string& data) {
  const RECT dots = *rect;
  const RECT area = symbolpicture::PictureArea(*this, dots);
  const int turns = rec_.rotation >= 0 ? rec_.rotation & 3 : 0;
  const int rows = dm_.autoSizeOff ? dm_.verticalCells : 0, columns = dm_.autoSizeOff ? dm_.horizontalCells : 0;
  // the prefix is in the data already
  bool cut = false;
  HBITMAP picture = DatamatrixToBitmap(area, turns, data, dm_.moduleWidth, dm_.moduleHeight, dm_.structured, 0,
                                       dm_.symbolType, rows, columns, &cut);
  return symbolpicture::Send(*this, dots, picture, cut);
}

// --- Status and the pre-print check ---

void CFldDatamatrix::UpdateStatusWindow() {
  CAppIf* app = label_ ? label_->GetAppIf() : nullptr;
  if (app) app->Send(kDatamatrixDrawStatusStart, nullptr);
  const RECT& b = rec_.box;
  UpdateStatusPos(b.left, b.top, b.right - b.left, b.bottom - b.top);
  UpdateCommonProperties();
  if (label_ && label_->GetGuiIf()) label_->GetGuiIf()->SetFieldProperty(kStatusProperty, u"", u"", 0);
  if (!app) return;
  const std::u16string status = plat::Utf8ToUtf16(StatusLine());
  char16_t type[kFieldNameChars] = {};
  GetFieldTypeDisplayName(type);
  app->SetFieldStatusText(0, type, status.c_str());
  app->Send(kDatamatrixDrawStatusEnd, nullptr);
}

std::string CFldDatamatrix::StatusText(int number) {
  char16_t buffer[256] = {};
  if (label_ && label_->GetWorkspace()) label_->GetWorkspace()->Language().LoadTextString(number, buffer, 256);
  return plat::Utf16ToUtf8(buffer);
}

std::string CFldDatamatrix::StatusLine() {
  char line[1024];
  std::snprintf(line, sizeof line, "%s: %d %s. %s: ECC-%d", StatusText(kTextModuleWidth).c_str(), dm_.moduleWidth,
                StatusText(dm_.moduleWidth < 2 ? engtext::IDS_DOT : engtext::IDS_DOTS).c_str(),
                StatusText(engtext::IDS_DATAMAT_TXSYMBOLMODE).c_str(), GetSymbolTypeFromIndex(dm_.symbolType));
  return line;
}

int CFldDatamatrix::NativeAnswer() const { return Printer().NativeDataMatrix(); }

int CFldDatamatrix::pCheckSerial(tagLABEL_NEW*, int) {
  if (!label_) return 1;
  tagPRINT_JOB& job = label_->Data().job;
  const int serialAnswer = Printer().BitmapsStopCounting();
  int result = 1;
  const bool database = dm_.dataSource == kDataDatabase;
  const bool changes = database && CheckIfFieldDataChangesDuringPrint();
  if (database && dm_.databaseNumber == 0) {
    if (changes) {
      job.cannotSerialise = 1;
      result = 0;
    }
    if (std::u16string_view(dm_.dbFieldName) != u"__DBFAKE__") job.realDbBitmap1 = 1;
  }
  if (NativeAnswer()) return result;
  if (changes) job.realDbBitmap2 = 1;
  if (serialAnswer) {
    job.cannotSerialise = 1;
    result = 0;
  }
  return result;
}
