// The label's side of the default label properties: moving a caller's records in and out
// while the store reads or writes them, and applying a printer's defaults to a format text.
#include <cstring>

#include "engine/core/workspace/Workspace.h"
#include "engine/label/model/Label.h"

void CLabel::SaveCurrentLabelProperties(const tagLABEL_NEW* record, const tagLABEL_EXTRAINFO* extra) {
  defaultsRecord_ = data_.rec;
  defaultsExtra_ = data_.extra;
  if (record) data_.rec = *record;
  if (extra) data_.extra = *extra;
}

void CLabel::UnsaveCurrentLabelProperties(tagLABEL_NEW* record, tagLABEL_EXTRAINFO* extra) {
  if (record) *record = data_.rec;
  if (extra) *extra = data_.extra;
  data_.rec = defaultsRecord_;
  data_.extra = defaultsExtra_;
}

char* CLabel::DecodeLabelFormat(int printerNumber, int mode, char* text) {
  if (!text) return nullptr;
  char* cut = std::strstr(text, "FIELD(");
  if (cut) *cut = 0;
  if (printerNumber >= 0) data_.rec.printerNumber = static_cast<std::uint8_t>(printerNumber);
  const int number = data_.rec.printerNumber;
  CLabelConfig* store = workspace_ ? workspace_->LabelConfig() : nullptr;
  if (store && store->HasDefaultPrinterPropertiesEx(number, nullptr))
    store->GetDefaultPrinterProperties(number, *this, nullptr, nullptr);
  StringToLabelFormat(text, printerNumber < 0 ? -1 : number, 0, mode, nullptr);
  if (cut) *cut = 'F';
  if (printerNumber >= 0) data_.rec.printerNumber = static_cast<std::uint8_t>(printerNumber);
  return cut;
}
