#include "asciisrv/core/PrintChoice.h"

#include <QString>

#include "asciisrv/core/PrintRun.h"
#include "asciisrv/core/RecordTable.h"
#include "platform/text/Numbers.h"

namespace asciisrv {

std::vector<QuantityFrom> QuantityChoices(bool hasNoLabelsField, PrintSelection selection) {
  std::vector<QuantityFrom> choices;
  if (hasNoLabelsField) choices.push_back(QuantityFrom::Data);
  if (selection == PrintSelection::Selected) choices.push_back(QuantityFrom::PerRecord);
  choices.push_back(QuantityFrom::Global);
  return choices;
}

int QuantityEntry(const std::vector<QuantityFrom>& choices, int option) {
  for (std::size_t i = 0; i < choices.size(); ++i)
    if (static_cast<int>(choices[i]) == option) return static_cast<int>(i);
  return static_cast<int>(choices.size()) - 1;
}

int SumNoLabels(const DataFileSetup& setup, const std::vector<std::u16string>& lines) {
  const int field = FindSpecialFields(setup).noLabels;
  if (field < 0) return 0;
  int sum = 0;
  for (const auto& line : lines) {
    const std::vector<std::u16string> values = RecordValues(setup, line);
    if (field >= static_cast<int>(values.size())) continue;
    int digits = 0;
    const int n = ovn::ParseIntW(values[static_cast<std::size_t>(field)].c_str(), &digits);
    if (digits > 0) sum += n;
  }
  return sum;
}

std::optional<long long> PrintTotal(PrintSelection selection, QuantityFrom quantity, int labels, int noLabelsSum,
                                    std::size_t records) {
  if (selection != PrintSelection::All) return std::nullopt;
  long long total = 0;
  if (quantity == QuantityFrom::Data)
    total = static_cast<long long>(labels) * noLabelsSum;
  else if (quantity == QuantityFrom::Global)
    total = static_cast<long long>(labels) * static_cast<long long>(records);
  if (total <= 0) return std::nullopt;
  return total;
}

PrinterChoice ChoosablePrinters(const std::vector<PrinterConfig>& configs, int current, bool choiceApplies) {
  PrinterChoice choice;
  if (!choiceApplies || current < 0 || current >= static_cast<int>(configs.size()) ||
      configs[static_cast<std::size_t>(current)].text2.empty())
    return choice;
  const QString kind = QString::fromStdU16String(configs[static_cast<std::size_t>(current)].text2);
  for (std::size_t i = 0; i < configs.size(); ++i) {
    if (QString::fromStdU16String(configs[i].text2).compare(kind, Qt::CaseInsensitive) != 0) continue;
    if (static_cast<int>(i) == current) choice.preselected = static_cast<int>(choice.names.size());
    choice.names.push_back(configs[i].name);
  }
  return choice;
}

}  // namespace asciisrv
