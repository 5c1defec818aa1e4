#include "asciisrv/core/LabelValues.h"

namespace asciisrv {

std::vector<LabelValue> RecordLabelValues(const DataFileSetup& setup, const std::vector<std::u16string>& values,
                                          std::vector<CompositeReport>* problems) {
  const std::size_t dataFields =
      std::min<std::size_t>(static_cast<std::size_t>(std::max(setup.dataFieldCount, 0)), setup.fields.size());
  std::vector<std::u16string> names, dataValues;
  std::vector<LabelValue> out;
  for (std::size_t i = 0; i < dataFields; ++i) {
    names.push_back(setup.fields[i].name);
    dataValues.push_back(i < values.size() ? values[i] : std::u16string());
    out.push_back({names.back(), dataValues.back()});
  }
  for (std::size_t i = dataFields; i < setup.fields.size(); ++i) {
    const FieldSetup& f = setup.fields[i];
    std::vector<CompositeProblem> found;
    out.push_back(
        {f.name, ExpandCompositeField(f.command, {.skipDecimals = f.skipDecimals, .onlyDecimals = f.onlyDecimals},
                                      names, dataValues, &found)});
    if (problems)
      for (CompositeProblem& p : found) problems->push_back({f.name, std::move(p)});
  }
  return out;
}

}  // namespace asciisrv
