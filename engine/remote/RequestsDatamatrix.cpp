// The Data Matrix settings from outside: the six numbers a client sets and reads back.
#include <string>

#include "engine/barcodefields/FldDatamatrix.h"
#include "engine/label/model/Label.h"
#include "engine/remote/RequestHandlers.h"

namespace remotereq {

namespace {

constexpr std::size_t kDatamatrixNameBytes = 150;
constexpr const char16_t* kSampleData = u"1234567890";

CFldDatamatrix* DatamatrixField(CField* field) {
  return field && field->Record().fieldType == kFieldDatamatrix ? dynamic_cast<CFldDatamatrix*>(field) : nullptr;
}

}  // namespace

int SetDatamatrixParameters(CField* field, const int (&n)[6]) {
  CFldDatamatrix* dm = DatamatrixField(field);
  if (!dm) return 0;
  // a value its member cannot hold is refused, never cut
  if (n[1] < 1 || n[1] > 0xFFFF || n[3] < 0 || n[3] > kDmEcc200 || n[4] < 0 || n[4] > 0xFFFF || n[5] < 0 ||
      n[5] > 0xFFFF)
    return 0;
  tagLABEL_BARDATAMATRIX& d = dm->Dm();
  d.printAsBitmap = n[0] ? 1 : 0;
  if (!d.printAsBitmap) d.symbolFlags &= std::uint8_t(~(kDmInverse | kDmMirror));
  d.moduleWidth = d.moduleHeight = std::uint16_t(n[1]);
  d.structured = n[2] ? 1 : 0;
  d.symbolType = std::uint8_t(n[3]);
  d.horizontalCells = std::uint16_t(n[4]);
  d.verticalCells = std::uint16_t(n[5]);
  if (n[4]) d.autoSizeOff = 1;
  dm->SetDefaultAgencyCode();
  const std::string agency = dm->AgencyCode();
  std::u16string data = dm->Content();
  if (data.empty()) data = kSampleData;
  CLabel* label = dm->GetLabel();
  if (!label) return 1;
  const int turns = field->Record().rotation >= 0 ? field->Record().rotation & 3 : 0;
  const int rows = d.autoSizeOff ? d.verticalCells : 0, columns = d.autoSizeOff ? d.horizontalCells : 0;
  POINT size{0, 0};
  label->DatamatrixCalcSizeEx(&size, turns * 90, d.moduleWidth, d.moduleHeight, d.symbolType, rows, columns,
                              data.c_str(), d.structured, d.fnc1, agency.c_str(), dm->IsInverse(), 1);
  if (size.x > 0 && size.y > 0) dm->UpdateFieldBox(size.x, size.y);
  return 1;
}

std::string GetLabelIOPropDatamatrixField(CField* field) {
  CFldDatamatrix* dm = DatamatrixField(field);
  if (!dm) return "0";
  const tagLABEL_BARDATAMATRIX& d = dm->Dm();
  const int numbers[6] = {d.printAsBitmap ? 1 : 0, d.moduleWidth,       d.structured ? 1 : 0,
                          d.symbolType,            d.horizontalCells, d.verticalCells};
  std::string out;
  for (int v : numbers) out += (out.empty() ? "" : " ") + std::to_string(v);
  return out;
}

int DefineDataMatrix(CommandCall& c) {
  Reply(c, "0");
  std::optional<std::string> name = Token(c.args, kDatamatrixNameBytes);
  int n[6];
  for (int& v : n) {
    std::optional<int> got = Number(c.args);
    if (!got) return 1;
    v = *got;
  }
  if (!name || !c.label) return 1;
  if (!SetDatamatrixParameters(FieldByName(c, *name), n)) return 1;
  RefreshLabelView(c, *c.label);
  Reply(c, "1");
  return 1;
}

}  // namespace remotereq
