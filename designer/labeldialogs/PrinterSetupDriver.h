// The driver the printer parameter page loads to help with the parameters: loaded by its
// file name into a label's driver host, asked its printer functions by name, and unloaded
// again. The label is the opener's or one made for the wizard alone.
#pragma once
#include <memory>
#include <string>

#include "PrinterDrivers/framework/PrnIO.h"
#include "engine/printing/driver/LabelPrinter.h"

class CLabel;
class CSetupData;
class CWorkspace;
class LabelDriverHost;

namespace designer {

class IPrinterSetupDriver {
 public:
  virtual ~IPrinterSetupDriver() = default;
  // The driver host takes base names only, from its driver folder.
  virtual bool Load(const std::u16string& driverFile) = 0;
  virtual void Unload() = 0;
  virtual PrnWord Function(Question question, PrnWord parameter) = 0;
  // A question whose parameter is a text (the driver gets it in its 8-bit form).
  virtual PrnWord TextFunction(Question question, const std::u16string& text) = 0;
};

// No driver at all (a wizard run without a label): nothing loads.
class NoSetupDriver : public IPrinterSetupDriver {
 public:
  bool Load(const std::u16string&) override { return false; }
  void Unload() override {}
  PrnWord Function(Question, PrnWord) override { return 0; }
  PrnWord TextFunction(Question, const std::u16string&) override { return 0; }
};

// Over a label bound to a driver host.
class LabelSetupDriver : public IPrinterSetupDriver {
 public:
  explicit LabelSetupDriver(CLabel& label) : label_(label) {}
  bool Load(const std::u16string& driverFile) override;
  void Unload() override;
  PrnWord Function(Question question, PrnWord parameter) override;
  PrnWord TextFunction(Question question, const std::u16string& text) override;

 private:
  CLabel& label_;
};

// A label of its own with its own driver host, for a wizard opened without a label view.
class OwnLabelSetupDriver : public IPrinterSetupDriver {
 public:
  // `workspace`, `setup`: the designer's; the driver folder is the workspace's.
  OwnLabelSetupDriver(CWorkspace* workspace, CSetupData* setup);
  ~OwnLabelSetupDriver() override;
  bool Load(const std::u16string& driverFile) override { return driver_->Load(driverFile); }
  void Unload() override { driver_->Unload(); }
  PrnWord Function(Question question, PrnWord parameter) override { return driver_->Function(question, parameter); }
  PrnWord TextFunction(Question question, const std::u16string& text) override { return driver_->TextFunction(question, text); }
  LabelDriverHost& Host() { return *host_; }
  CLabel& Label() { return *label_; }

 private:
  std::unique_ptr<CLabel> label_;
  std::unique_ptr<LabelDriverHost> host_;
  std::unique_ptr<LabelSetupDriver> driver_;
};

}  // namespace designer
