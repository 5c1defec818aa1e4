// One edit of a field's properties: the pages write a copy of the field, never the field;
// on OK the copy is compared with the field and, when it differs, an undo point of the
// field's state is recorded and the copy's records replace the field's. Every change the
// pages make to the real label while they are open (the full-palette flag, the driver's
// colour context) goes through the session, which puts it back when the edit ends,
// whatever its outcome.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>

class CField;
class CLabel;

namespace designer {

class FieldEditSession {
 public:
  // `newField`: the field was just created (no undo point of its state before).
  FieldEditSession(CField& field, bool newField);
  ~FieldEditSession();
  FieldEditSession(const FieldEditSession&) = delete;
  FieldEditSession& operator=(const FieldEditSession&) = delete;

  CField& Copy() { return *copy_; }
  CField& Field() { return field_; }
  CLabel& Label();
  bool IsNew() const { return newField_; }

  // The label's full-palette flag, kept to be put back.
  void SetFullPalette(bool on);
  // Sub-code 117 to the label's driver, the field's own context put back afterwards.
  void SetColourContext(std::intptr_t context);

  // After OK: true when the copy differed and replaced the field (with an undo point for
  // an existing field); the label's state is put back either way.
  bool Commit();
  // After Cancel: the label's state put back, the field untouched.
  void Discard();

 private:
  void RestoreLabel();

  CField& field_;
  bool newField_;
  CField* copy_ = nullptr;
  std::optional<int> savedFullPalette_;
  bool colourContextChanged_ = false;
  bool ended_ = false;
};

}  // namespace designer
