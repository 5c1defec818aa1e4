#include "engine/label/printer/FieldDots.h"

#include "engine/label/model/Label.h"
#include "engine/label/printer/LabelDriver.h"
#include "engine/label/printer/PrintJobState.h"

namespace fielddots {

int DotsFor(CLabel* label, int tenths) {
  if (!label || !label->GetDriver()) return tenths;
  const RECT in{0, 0, tenths, tenths};
  RECT out = in;
  label->GetDriver()->ActualToPrinter(&in, &out);
  return int(out.right - out.left);
}

RECT PrintBox(CLabel* label, const RECT& box) {
  RECT out = box;
  if (label && label->GetDriver()) label->GetDriver()->ActualToPrinter(&box, &out);
  if (label) {
    const tagPRINT_JOB& job = label->Data().job;
    out.left += job.labelOffsetX;
    out.right += job.labelOffsetX;
    out.top += job.labelOffsetY;
    out.bottom += job.labelOffsetY;
  }
  return out;
}

}  // namespace fielddots
