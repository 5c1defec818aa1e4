#include <cstdlib>
#include <map>

#include "engine/label/model/Field.h"
#include "engine/label/model/FieldEditors.h"
#include "engine/label/model/Label.h"

namespace {

std::map<int, FieldEditor>& Editors() {
  static std::map<int, FieldEditor> editors;
  return editors;
}

// The change that puts the moving corner at `length` from the fixed one on the side it is on.
int ChangeForLength(int start, int fixed, int change, int length) {
  int side = (start + change) - fixed;
  if (side == 0) side = start - fixed;
  return fixed + (side < 0 ? -length : length) - start;
}

}  // namespace

void RegisterFieldEditor(int fieldType, FieldEditor editor) {
  if (editor)
    Editors()[fieldType] = std::move(editor);
  else
    Editors().erase(fieldType);
}

const FieldEditor* FindFieldEditor(int fieldType) {
  const auto it = Editors().find(fieldType);
  return it == Editors().end() ? nullptr : &it->second;
}

int EditFieldProperties(CField& field, int newField) {
  if (!field.GetLabel()) return 0;
  const FieldEditor* editor = FindFieldEditor(field.Record().fieldType);
  return editor ? (*editor)(field, newField) : 0;
}

int FieldSizeWithMouse_GetFixedRatioAndSizeDirection(CField& field, int, int keepRatio, int defaultAnswer, POINT start,
                                                     POINT current, int ratio, int* dx, int* dy, SizingKeys keys) {
  if (!field.SupportStdSizing()) return defaultAnswer;
  if (!dx || !dy || (*dx == 0 && *dy == 0)) return 0;
  if (!keepRatio || keys.shift) return 0;
  const int r = keys.ctrl ? 1000 : ratio;
  if (r <= 0) return 0;
  const int h = std::abs(current.x - *dx - start.x);
  const int v = std::abs(current.y - start.y - *dy);
  if (h == 0) {
    *dy = 0;
  } else if (v == 0) {
    // no height to keep a ratio to: the box stays as it was at the last step
    *dx = 0;
    *dy = 0;
  } else if (static_cast<long long>(v) * 1000 / h > r) {
    *dy = ChangeForLength(start.y, current.y, *dy, static_cast<int>(static_cast<long long>(r) * h / 1000));
  } else {
    *dx = ChangeForLength(start.x, current.x, *dx, static_cast<int>(static_cast<long long>(v) * 1000 / r));
  }
  return 0;
}

void FixupDropFieldRectangleForViewRotation(CField& field, POINT drop) {
  tagFIELD& rec = field.Record();
  const int w = rec.box.right - rec.box.left, h = rec.box.bottom - rec.box.top;
  const int turns = field.GetLabel() ? field.GetLabel()->Extra().viewRotation : 0;
  switch (turns) {
    case 1:
      rec.box = RECT{drop.x, drop.y - w, drop.x + h, drop.y};
      rec.rotation = 3;
      break;
    case 2:
      rec.box = RECT{drop.x - w, drop.y - h, drop.x, drop.y};
      rec.rotation = 2;
      break;
    case 3:
      rec.box = RECT{drop.x - h, drop.y, drop.x, drop.y + w};
      rec.rotation = 1;
      break;
    default:
      rec.box = RECT{rec.box.left + drop.x, rec.box.top + drop.y, rec.box.right + drop.x, rec.box.bottom + drop.y};
      break;
  }
}
