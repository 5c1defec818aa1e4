// The EPC settings panel of the tag encoder module, shown inside the RFID page over its
// content edit: the module builds the panel as a child widget of the page (it is built
// against the same Qt). A missing module or entry point is skipped, except where the
// caller needs the answer (reading the settings at Apply).
#pragma once
#include <string>
#include <vector>

#include "designer/datadialogs/RuleTexts.h"
#include "engine/fields/FldRfid.h"

class QWidget;

namespace designer {

struct TagEncoderBinding;

namespace media {

class EpcPanel {
 public:
  static constexpr int kMissing = -100;  // no module or no such entry point
  static constexpr std::size_t kBufferBytes = 32768;

  explicit EpcPanel(TagEncoderBinding* binding) : binding_(binding), buffer_(kBufferBytes, '\0') {}
  ~EpcPanel();
  EpcPanel(const EpcPanel&) = delete;
  EpcPanel& operator=(const EpcPanel&) = delete;

  bool Active() const { return active_; }
  // Shows the panel over the page's edit `editId`, initialised from the field's record and
  // the tag data text; the module's answer (0 shown).
  int Activate(QWidget* page, int capacityBits, int editId, const RfidMembers& rf, const std::string& tagData);
  // The panel's settings into rf (its variable-part flags) and the composed tag data
  // into `tagData`; 0 on success.
  int Read(RfidMembers& rf, std::string& tagData);
  int ScreenMerge(const std::u16string& text);
  int Deactivate();

 private:
  void* Entry(int index) const;

  TagEncoderBinding* binding_;
  rfid::MergeRecord record_{};
  std::vector<char> buffer_;
  bool active_ = false;
};

// A short text for a module answer, for the note beside the content edit.
std::u16string EpcFailure(int result, const TextOf& text);

}  // namespace media
}  // namespace designer
