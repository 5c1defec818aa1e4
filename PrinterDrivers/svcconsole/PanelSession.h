// One service run: the channel to the printer, what the identification found and the
// helpers every window of the panel uses (texts by number, error boxes).
#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "PrinterDrivers/shared/FontFiles.h"
#include "PrinterDrivers/svcconsole/PanelChannel.h"
#include "PrinterDrivers/svcconsole/PanelModels.h"

class QWidget;

namespace svc {

struct PanelSession {
  PanelChannel channel;
  std::filesystem::path moduleFolder;
  Identification printer;
  // the computer's TrueType fonts, listed once a run
  std::vector<FontFileEntry> fonts;

  std::string Text(int number) const { return channel.Text(number); }
  // A command in the printer's brackets: angles for the XL models, else braces.
  std::string Command(const std::string& inside) const {
    return printer.angle ? "<" + inside + ">" : "{" + inside + "}";
  }
  // Each control named by its id (0: the window) takes the text of the number; an empty
  // text leaves the control as it is.
  void ApplyTexts(QWidget* window, const std::vector<std::pair<int, int>>& table) const;
  // An error box titled with the driver's error text, through the host's route.
  void ErrorBox(const char* id, const std::string& text) const;
};

}  // namespace svc
