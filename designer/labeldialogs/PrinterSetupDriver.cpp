#include "designer/labeldialogs/PrinterSetupDriver.h"

#include "engine/core/hostif/GuiIf.h"
#include "engine/label/model/Label.h"
#include "engine/printing/job/LabelDriverHost.h"

namespace designer {

bool LabelSetupDriver::Load(const std::u16string& driverFile) {
  ILabelDriver* driver = label_.GetDriver();
  return driver && !driverFile.empty() && driver->LoadLabelDriver(driverFile.c_str(), nullptr) == 1;
}

void LabelSetupDriver::Unload() {
  label_.Printer().FreeDriver();
}

PrnWord LabelSetupDriver::Function(Question question, PrnWord parameter) {
  return (label_.Printer().*question)(nullptr, static_cast<std::intptr_t>(parameter));
}

PrnWord LabelSetupDriver::TextFunction(Question question, const std::u16string& text) {
  std::u16string buffer = text;
  buffer.push_back(u'\0');
  return (label_.Printer().*question)(buffer.data(), static_cast<std::intptr_t>(buffer.size()));
}

OwnLabelSetupDriver::OwnLabelSetupDriver(CWorkspace* workspace, CSetupData* setup)
    : label_(std::make_unique<CLabel>(nullptr, nullptr, workspace, setup)),
      host_(std::make_unique<LabelDriverHost>(label_.get(), nullptr)),
      driver_(std::make_unique<LabelSetupDriver>(*label_)) {
  host_->Attach();
}

OwnLabelSetupDriver::~OwnLabelSetupDriver() {
  driver_.reset();
  host_->Detach();
}

}  // namespace designer
