// Fields that reach past the label's edge, which the printer would cut off: the main window
// names them in its status bar while they stay there, without stopping the user's work.
#pragma once
#include <string>
#include <utility>
#include <vector>

class CField;
class CLabel;

namespace designer {

// The label's width and height as the view shows them (exchanged on a view turned a quarter).
std::pair<int, int> ShownLabelSize(CLabel& label);
// The label's fields whose box leaves the label, in list order.
std::vector<CField*> FieldsPastEdge(CLabel& label);
// What the status bar says of them: each by its name, or by its kind when it has none.
std::u16string PastEdgeNames(const std::vector<CField*>& fields);

}  // namespace designer
