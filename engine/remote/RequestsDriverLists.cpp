// FILLPRINTMODECOMBO and FILLSENSORCOMBO: the driver fills a list of the engine's own, kept
// without widgets, and its entries come back one a line (carriage returns between them).
#include "PrinterDrivers/framework/dialogs/DriverWindowValues.h"
#include "engine/label/model/Label.h"
#include "engine/remote/RequestHandlers.h"

namespace {

int ListRequest(CommandCall& c, Question question, bool resultWithoutLabel) {
  if (!c.label) return resultWithoutLabel ? 1 : 0;
  DriverListValues list;
  const int answer = (c.label->Printer().*question)(nullptr, DriverWindowWord<IDriverList>(&list));
  std::u16string text = answer ? u"1" : u"0";
  // an answer of 0 leaves the list empty
  if (answer)
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
      if (i) text += u'\r';
      text += list.entries[i].text;
    }
  remotereq::ReplyWide(c, text);
  return answer;
}

}  // namespace

namespace remotereq {

int FillPrintModeCombo(CommandCall& c) { return ListRequest(c, &PrinterQuestions::PrintModeList, false); }
int FillSensorCombo(CommandCall& c) { return ListRequest(c, &PrinterQuestions::SensorList, true); }

}  // namespace remotereq
