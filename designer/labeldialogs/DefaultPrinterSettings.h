// The default printer settings sheet: the label properties and extra information pages over
// the default label properties of one printer slot. The pages work on a temporary label
// loaded with the slot's driver, never on a label being formatted, so that they show what
// that driver supports and no open label changes.
#pragma once
#include <functional>
#include <memory>

#include "engine/label/model/LabelRecords.h"
#include "ui/sheet/OvnSheet.h"

class CLabel;
class CLabelConfig;
class CSetupData;
class CWorkspace;

namespace designer {

class CPrpFormatExtraInfoPage;
class CPrpFormatLabelPropertiesPage;
class CPS_PrinterSetupSheet;
class DialogHost;
class LabelFormatSession;

class CPrpDefaultPrinterSettings : public ui::OvnSheet {
 public:
  // `label`: the temporary label with the slot's driver; its records take the defaults.
  CPrpDefaultPrinterSettings(const DialogHost& host, const QString& caption, const tagLABEL_NEW& record,
                             const tagLABEL_EXTRAINFO& extra, CLabel& label, QWidget* owner = nullptr);
  ~CPrpDefaultPrinterSettings() override;

  // The edited records, valid after OK.
  const tagLABEL_NEW& Record() const;
  const tagLABEL_EXTRAINFO& Extra() const;
  CPrpFormatLabelPropertiesPage* PropertiesPage() const { return properties_; }
  CPrpFormatExtraInfoPage* ExtraPage() const { return extra_; }

 private:
  std::unique_ptr<LabelFormatSession> session_;
  CPrpFormatLabelPropertiesPage* properties_;
  CPrpFormatExtraInfoPage* extra_;
};

// The default settings button of the printer set-up: the slot's stored defaults (as the
// caller's records when it has none), edited in the sheet on a label `makeLabel` gives with
// the slot's driver, stored when the sheet ends with OK. `run` shows the sheet and answers
// QDialog's result (exec() when empty). True when the defaults were stored.
bool EditDefaultPrinterSettings(const DialogHost& host, int slot, CLabelConfig& store, tagLABEL_NEW& record,
                                tagLABEL_EXTRAINFO& extra, const std::function<std::unique_ptr<CLabel>()>& makeLabel,
                                QWidget* owner = nullptr,
                                const std::function<int(CPrpDefaultPrinterSettings&)>& run = {});

// The same on a label the caller keeps.
bool EditDefaultPrinterSettingsOn(const DialogHost& host, int slot, CLabelConfig& store, tagLABEL_NEW& record,
                                  tagLABEL_EXTRAINFO& extra, CLabel& label, QWidget* owner = nullptr,
                                  const std::function<int(CPrpDefaultPrinterSettings&)>& run = {});

// The default settings button of a set-up wizard's parameter page: the defaults of the
// wizard's slot, edited on a label of its own that loads the wizard's driver with the
// parameters as typed. The defaults are stored at once on OK, whatever the wizard's end.
void ConnectDefaultSettings(CPS_PrinterSetupSheet& wizard, const DialogHost& host, CWorkspace& workspace,
                            CSetupData& setup, std::function<int(CPrpDefaultPrinterSettings&)> run = {});

}  // namespace designer
