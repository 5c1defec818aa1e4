#include "engine/remote/NewFieldBook.h"

#include "engine/core/hostif/GuiIf.h"
#include "platform/text/WideStrings.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"

namespace remotereq {

namespace {
std::u16string Upper(const char16_t* text) { return ovn::ToUpper(text ? text : u""); }

// A view host changes fields between requests without a command of ours.
bool Hosted(CLabel& label) {
  CGuiIf* gui = label.GetGuiIf();
  return gui && gui->HasHost();
}
}  // namespace

void NewFieldBook::Open(CLabel& label) {
  if (keptFor_ == command_ && label_ == &label && !Hosted(label)) return;
  names_.clear();
  valid_ = 0;
  for (CField* f = label.FieldList().FldGetFirstField(); f; f = label.FieldList().FldGetNextField(f))
    if (f->IsValidField()) {
      names_.insert(Upper(f->FieldName()));
      ++valid_;
    }
  label_ = &label;
  keptFor_ = command_;
}

bool NewFieldBook::Taken(const std::u16string& name) const { return names_.count(Upper(name.c_str())) != 0; }

void NewFieldBook::Added(const CField& field) {
  if (field.IsValidField()) {
    names_.insert(Upper(field.FieldName()));
    ++valid_;
  }
  keptFor_ = command_ + 1;
}

}  // namespace remotereq
