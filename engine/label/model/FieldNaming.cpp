#include "engine/label/model/FieldNaming.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/hostif/AppIf.h"
#include "engine/core/language/Language.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"

namespace fieldnaming {
namespace {

constexpr int kStatusProperty = 10;
constexpr int kStatusStart = 44, kStatusEnd = 46;  // application host events around a status update
constexpr std::uint32_t kSizeFlag = 0x80000000u;

}  // namespace

void DisplayName(CLabel* label, int textId, const char16_t* fallback, char16_t* out) {
  if (!out) return;
  char16_t buffer[256] = {};
  if (label && label->GetWorkspace()) label->GetWorkspace()->Language().LoadTextString(textId, buffer, 256);
  const std::u16string_view name = buffer[0] ? std::u16string_view(buffer) : std::u16string_view(fallback);
  const std::size_t n = std::min<std::size_t>(name.size(), kFieldNameChars - 1);
  std::copy_n(name.begin(), n, out);
  out[n] = 0;
}

void AutomaticName(CLabel* label, const char* pattern, char16_t* out) {
  if (!out) return;
  for (int n = 1;; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, pattern, n);
    const std::u16string wide(name, name + std::strlen(name));
    bool taken = false;
    if (label)
      for (CField* f = label->FieldList().FldGetFirstField(); f && !taken; f = label->FieldList().FldGetNextField(f))
        taken = f->IsValidField() && wide == f->FieldName();
    if (!taken) {
      std::copy(wide.begin(), wide.end(), out);
      out[wide.size()] = 0;
      return;
    }
  }
}

LONG NewFieldSide(const CLabel* label) {
  if (!label) return 0;
  const int w = const_cast<CLabel*>(label)->Record().width, h = const_cast<CLabel*>(label)->Record().height;
  return std::min(w < 800 ? w / 4 : 200, h / 4);
}

void UpdatePlainStatus(CField& field, bool sizeFlag) {
  CLabel* label = field.GetLabel();
  CAppIf* app = label ? label->GetAppIf() : nullptr;
  if (app) app->Send(kStatusStart, nullptr);
  const RECT& b = field.Record().box;
  std::uint32_t width = std::uint32_t(b.right - b.left), height = std::uint32_t(b.bottom - b.top);
  if (sizeFlag) {
    width |= kSizeFlag;
    height |= kSizeFlag;
  }
  field.UpdateStatusPos(b.left, b.top, int(width), int(height));
  field.UpdateCommonProperties();
  if (label) label->GUI_SetFieldProperty(kStatusProperty, u"", u"", 0);
  if (app) {
    app->SetFieldStatusText(0, u"", u"");
    app->Send(kStatusEnd, nullptr);
  }
}

}  // namespace fieldnaming
