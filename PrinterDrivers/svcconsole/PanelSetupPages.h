// The pages of the setup sheet by printer model: which parameter group each page reads and
// writes, its values in group order and the controls that show them.
#pragma once
#include <string>
#include <vector>

namespace svc {

struct SetupValue {
  enum class Kind { Combo, Check, Edit };
  Kind kind = Kind::Combo;
  int control = 0;
  int label = 0;  // the id of the label in front (0: unnamed, or the check box's own text)
  int text = 0;   // the label's text number
  std::vector<std::string> entries;  // combo boxes
  std::vector<int> entryTexts;       // combo boxes whose entries are texts by number
  int initial = 0;                   // combo: the entry chosen first (-1: none); check: ticked
  std::string initialText;           // edits
  int maxLength = 0;                 // edits
  bool asIndex = false;              // the value is the index of the entry, not its text
  bool asNumber = false;             // read: the entry of the value read as a number
  int rangeLabel = 0, rangeText = 0;  // a label after the control
};

enum class SetupRule { None, SeparationSteps, HeadResistance };

struct SetupPageLayout {
  int templateId = 0;  // the page's dialog number
  int title = 0;
  std::string group;  // the parameter group; empty for a page that shows labels only
  int count = 0;
  bool counted = true;  // the reply names its count
  int noReply = 0, wrongCount = 0;
  bool writes = true, defaults = true;
  bool asks = false;           // a general page: asks before the sheet writes
  bool closeOnFailure = false;  // a failed first read closes the sheet
  SetupRule rule = SetupRule::None;
  std::vector<SetupValue> values;
  std::vector<int> labelTexts;  // a page of labels only
};

// The pages of the model's sheet in order: general, timing (not for every model), adjust,
// setup.
std::vector<SetupPageLayout> SetupPagesFor(int model, bool angle);

// Decimal numbers from `first` to `last` in `step`s, written with at least `width` digits.
std::vector<std::string> NumberEntries(int first, int last, int step = 1, int width = 0);

}  // namespace svc
