// The printer set-up wizard: defines a new printer or changes one slot's definition on the
// wizard's own record. Its opener fills the record first and, after Finish, copies it back
// into the slot; Cancel leaves the record's slot untouched.
#pragma once
#include <QWizard>

#include <functional>

#include "designer/labeldialogs/PrinterSetupRecord.h"

namespace designer {

class CPrpPrinterParamSetup;
class CPrpPrinterSetup;
class IPrinterSetupDriver;
class PrinterModelCatalogue;

class CPS_PrinterSetupSheet : public QWizard {
 public:
  enum PageId { kSetupPage = 0, kParamPage = 1 };
  // The record is copied in; `description` is the opener's alias of an existing definition.
  CPS_PrinterSetupSheet(const PrinterSetupRecord& record, const std::u16string& description,
                        const PrinterModelCatalogue* catalogue, IPrinterSetupDriver& driver, TextOf textOf,
                        QWidget* parent = nullptr);
  ~CPS_PrinterSetupSheet() override;

  const PrinterSetupRecord& Record() const { return record_; }
  CPrpPrinterSetup& SetupPage() { return *setup_; }
  CPrpPrinterParamSetup& ParamPage() { return *param_; }
  // In change mode the first page's Back is labelled Finish and ends the wizard at once.
  void FinishFromFirstPage();

  void accept() override;
  void reject() override;

  // F1: the help of the current page's dialog id.
  std::function<void(int dialogId)> onHelp;

 private:
  void UpdateButtons(int id);

  PrinterSetupRecord record_;
  TextOf textOf_;
  CPrpPrinterSetup* setup_;
  CPrpPrinterParamSetup* param_;
};

}  // namespace designer
