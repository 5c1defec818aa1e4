// The RFID field: defaults, answers about its data, copies and the screen drawing.
#include "engine/fields/FldRfid.h"

#include <algorithm>

#include "engine/core/util/WideText.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/content/TestDataScope.h"
#include "engine/label/model/FieldFactory.h"
#include "engine/label/model/Label.h"
#include "engine/label/content/LabelDbValues.h"
#include "engine/label/model/SdkCommon.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "platform/memory/GlobalText.h"

namespace {

constexpr int kBandHalf = 5;

}  // namespace

void RegisterRfidFieldType() {
  RegisterFieldType(kFieldRfId, [](CLabel* label) -> CField* { return new CFldRfID(label); }, CFldRfID::PropertyTable());
}

CFldRfID::CFldRfID(CLabel* label) : CFieldClip(label, kFieldRfId) {}

CFldRfID::~CFldRfID() {
  MultiLineDeleteObject();
  DeleteScrBitmap();
}

std::u16string CFldRfID::Content() const { return plat::TextFromGlobal(rec_.dataObject); }

void CFldRfID::SetContent(std::u16string_view text) {
  MultiLineDeleteObject();
  if (!text.empty()) rec_.dataObject = plat::GlobalFromText(text);
}

// --- Data types and databases ---

int CFldRfID::GetFieldListBitmapNoForDataType() {
  if (rf_.dataType == kDataOtherFields) return 1;
  if (rf_.dataType == kDataDatabase || rf_.dataType == kDataDatabase2) return rf_.databaseNumber <= 1 ? 2 : 3;
  return 0;
}

void CFldRfID::GetFieldContentAndFormat(char16_t* content, char16_t* format, int) {
  if (content) {
    const std::u16string text = Content();
    std::copy(text.begin(), text.end(), content);
    content[text.size()] = 0;
  }
  if (format) format[0] = 0;
}

int CFldRfID::SetDatabaseFieldName(const char16_t* name) {
  std::fill(std::begin(rf_.sourceName), std::end(rf_.sourceName), u'\0');
  if (name) ovn::CopyStringW(rf_.sourceName, name, int(std::size(rf_.sourceName)));
  return 1;
}

int CFldRfID::GetDatabaseFieldName(char16_t* name) {
  if (!name) return 0;
  if (rf_.dataType != kDataDatabase) {
    name[0] = 0;
    return 0;
  }
  ovn::CopyStringW(name, rf_.sourceName, int(std::size(rf_.sourceName)));
  return 1;
}

void CFldRfID::GetSDKcommonValues(tagSDK_COMMON* record) {
  if (!record) return;
  record->dataType = rf_.dataType;
  ovn::CopyStringW(record->name, rec_.name, tagSDK_COMMON::kNameChars);
  if (rf_.dataType == kDataDatabase) {
    record->secondDatabase = rf_.databaseNumber > 1 ? 1 : 0;
    ovn::CopyStringW(record->column, rf_.sourceName, tagSDK_COMMON::kColumnChars);
  }
  ovn::CopyStringW(record->content, Content().c_str(), tagSDK_COMMON::kContentChars);
}

int CFldRfID::CheckIfFieldDataChangesDuringPrint() {
  return rf_.dataType == kDataDatabase && !DatabaseFieldConstantDuringPrinting() ? 1 : 0;
}

plat::HGLOBAL CFldRfID::AddDataToField(BYTE type, BYTE number, const char16_t*, const char16_t* text) {
  rf_.dataType = type == kDataOperator ? char(kDataFixed) : char(type);
  rf_.databaseNumber = number == 3 ? 1 : number;
  return plat::GlobalFromText(text ? text : u"");
}

int CFldRfID::GetLongFieldData(plat::HGLOBAL* handle) {
  if (handle) *handle = nullptr;
  if (!rec_.dataObject || !handle) return 0;
  const std::string text = std::to_string(rf_.dataFormat) + " \"" + DataText(Content()) + "\"";
  *handle = plat::GlobalFromBytes(text.c_str(), text.size() + 1);
  return *handle ? int(text.size()) : 0;
}

int CFldRfID::PatchFieldWithData(const char16_t* text) {
  if (!label_) return 1;
  CTestDataScope scope(*label_, text ? text : u"");
  scope.Keep(rf_.flags) |= rfid::kFlagTestRefresh;
  scope.Keep(rf_.dataType) = kDataFixed;
  scope.ReadFakeColumn(rec_.name);
  label_->RefreshLabel(-1);
  return 1;
}

// --- Copies ---

int CFldRfID::CopyContentFrom(CFldRfID& other) {
  MultiLineDeleteObject();
  CopyMembersFrom(other);
  if (other.rf_.dataType == kDataDatabase) rf_.flags |= rfid::kFlagCopiedDatabase;
  SetContent(other.Content());
  return 1;
}

// --- Screen ---

int CFldRfID::Draw(HDC dc, int pass) {
  if (pass != rec_.prePrinted) return 1;
  const bool grey = rec_.printDisabled != 0;
  CWorkspace* ws = label_ ? label_->GetWorkspace() : nullptr;
  HBITMAP picture = ws ? ws->SharedBitmapHandle(grey ? CWorkspace::kBitmapRfidGray : CWorkspace::kBitmapRfid) : nullptr;
  const COLORREF band = grey ? RGB(192, 192, 192) : RGB(252, 182, 200);
  const int a = rf_.antennaCentre;
  if (rf_.showCodingPos && a != 0 && label_ && a <= label_->Record().height) {
    plat::gdi::OwnedBrush brush(CreateSolidBrush(band));
    plat::gdi::OwnedPen pen(CreatePen(PS_SOLID, 1, band));
    plat::gdi::SelectedObject withBrush(dc, brush), withPen(dc, pen);
    Rectangle(dc, 0, a - kBandHalf, label_->Record().width, a + kBandHalf);
  }
  if (picture) {
    BITMAP info{};
    GetObjectW(picture, sizeof info, &info);
    plat::gdi::OwnedDC source(CreateCompatibleDC(dc));
    plat::gdi::SelectedObject onPicture(source, picture);
    const RECT& b = rec_.box;
    StretchBlt(dc, b.left, b.top, b.right - b.left, b.bottom - b.top, source, 0, 0, info.bmWidth, info.bmHeight,
               SRCCOPY);
  }
  DrawFieldTypeIndicators(dc, rf_.sourceName);
  return 1;
}
