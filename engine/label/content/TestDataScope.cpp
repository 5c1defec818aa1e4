#include "engine/label/content/TestDataScope.h"

#include "engine/label/model/Label.h"
#include "engine/label/content/LabelDbValues.h"

CTestDataScope::CTestDataScope(CLabel& label, std::u16string_view text)
    : label_(label), savedPatch_(label.DbValues().PatchText()) {
  label_.DbValues().SetPatchText(std::u16string(text));
}

CTestDataScope::~CTestDataScope() {
  label_.DbValues().SetPatchText(savedPatch_);
  for (auto kept = kept_.rbegin(); kept != kept_.rend(); ++kept)
    std::memcpy(kept->at, kept->bytes.data(), kept->bytes.size());
}

std::u16string_view CTestDataScope::FakeColumn() { return CLabelDbValues::kFakeColumn; }
