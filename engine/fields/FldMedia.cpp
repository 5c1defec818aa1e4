#include "engine/fields/FldMedia.h"

#include "engine/label/model/FieldNaming.h"
#include "engine/label/model/Label.h"

CFldMedia::CFldMedia(CLabel* label, std::uint16_t type) : CField(label) {
  rec_.valid = 1;
  rec_.fieldType = type;
  const LONG s = fieldnaming::NewFieldSide(label);
  rec_.box = RECT{0, 0, s, s};
}

void CFldMedia::UpdateStatusWindow() { fieldnaming::UpdatePlainStatus(*this, false); }

void CFldMedia::CopyBaseKeepingOwn(const CFldMedia& other) {
  plat::HGLOBAL content = rec_.dataObject;
  TakeBaseKeepingLabel(other);
  rec_.dataObject = content;
}

void CFldMedia::TakeContent(CFldMedia& other) {
  MultiLineDeleteObject();
  rec_.dataObject = other.rec_.dataObject;
  other.rec_.dataObject = nullptr;
}

