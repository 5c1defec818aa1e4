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
