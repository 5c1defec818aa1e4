// The default label properties of a printer slot as the label format sheet's buttons use
// them: saved from the working records, taken into them (switched on first when they were
// switched off), switched off (kept, or every row deleted), deleted. The store writes at
// once, before the sheet's OK: these are the writes the sheet keeps on Cancel.
#pragma once

class CLabelConfig;
class IDefaultPropsLabel;
struct tagLABEL_NEW;
struct tagLABEL_EXTRAINFO;

namespace designer {

enum class DefaultsState { None, On, Off };

class PrinterDefaults {
 public:
  PrinterDefaults(CLabelConfig& store, IDefaultPropsLabel& label) : store_(store), label_(label) {}

  DefaultsState State(int printer) const;
  // "Save as default properties": the records become the printer's set, switched on.
  bool Save(int printer, tagLABEL_NEW& record, tagLABEL_EXTRAINFO& extra);
  // "Use default properties": a switched-off set is switched on first; false without a set.
  bool Use(int printer, tagLABEL_NEW& record, tagLABEL_EXTRAINFO& extra);
  // What a new label for the printer takes: the set when it is switched on.
  bool TakeIfOn(int printer, tagLABEL_NEW& record, tagLABEL_EXTRAINFO& extra);
  // "Switch defaults off": the rows stay (switch "0"), or all go (`deleteRows`, Shift held).
  void SwitchOff(int printer, bool deleteRows);
  void Delete(int printer);

 private:
  CLabelConfig& store_;
  IDefaultPropsLabel& label_;
};

}  // namespace designer
