#include "designer/fieldpages/FieldEditSession.h"

#include "designer/datadialogs/LabelPrinter.h"
#include "engine/remote/NewFieldDefaults.h"
#include "engine/core/undo/UndoRedo.h"
#include "engine/label/content/Depend.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/Label.h"

namespace designer {

FieldEditSession::FieldEditSession(CField& field, bool newField)
    : field_(field), newField_(newField), copy_(field.CloneField(field.GetLabel())) {
  if (newField_ && copy_) newfield::PrepareNewField(*copy_);
}

FieldEditSession::~FieldEditSession() {
  if (!ended_) Discard();
  delete copy_;
}

CLabel& FieldEditSession::Label() { return *field_.GetLabel(); }

void FieldEditSession::SetFullPalette(bool on) {
  if (!savedFullPalette_) savedFullPalette_ = Label().GetGlobalPrePrinted();
  Label().SetGlobalPrePrinted(on ? 1 : 0);
}

void FieldEditSession::SetColourContext(std::intptr_t context) {
  colourContextChanged_ = true;
  LabelPrinter(Label()).SetColourContext(context);
}

void FieldEditSession::RestoreLabel() {
  if (savedFullPalette_) Label().SetGlobalPrePrinted(*savedFullPalette_);
  savedFullPalette_.reset();
  // the context the field's own colours are chosen and drawn in
  if (colourContextChanged_) LabelPrinter(Label()).SetColourContext(field_.IsBitmapColors() ? 1 : 0);
  colourContextChanged_ = false;
}

bool FieldEditSession::Commit() {
  ended_ = true;
  RestoreLabel();
  if (!copy_ || CField::HasFieldChanged(copy_, &field_) == 0) return false;
  if (!newField_) Label().UndoRedo().AddUndoPoint(URD_CHANGE, &field_, 0);
  field_.CopyModifiedField(copy_);
  if (field_.FieldName()[0]) Label().Depend().UpdateDependentFields(0, &field_, field_.FieldName());
  return true;
}

void FieldEditSession::Discard() {
  ended_ = true;
  RestoreLabel();
}

}  // namespace designer
