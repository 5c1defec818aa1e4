// SELECTPORT: the port a service exchange talks to, chosen among the ports of the driver's
// printers. Each driver gives its own words, control numbers and which names it offers.
#pragma once
#include <QString>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class QWidget;

struct SelectPortForm {
  QString title, label, ok, cancel;
  int okId = 1, cancelId = 2, portsId = 0, labelId = 0;
  std::function<bool(const std::string&)> offered;  // none: every name, as given
  bool confirmSingle = false;                       // a single name confirms itself
  std::size_t longest = std::string::npos;          // of the chosen text
};

// 1 with the chosen port in `chosen` (its entry value preselected), 0 when cancelled.
int RunSelectPortDialog(QWidget* parent, const SelectPortForm& form, const std::vector<std::string>& ports,
                        std::string* chosen);
