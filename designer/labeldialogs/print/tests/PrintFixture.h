// A label of a started designer on the recording test driver, three printer slots of its
// driver, and the print dialog made over it.
#pragma once
#include <memory>
#include <string>

#include "designer/labeldialogs/print/PrintSetupDialog.h"
#include "designer/labeldialogs/tests/LabelFixture.h"
#include "engine/label/model/Label.h"
#include "engine/printing/stores/PrinterConfig.h"
#include "engine/printing/stores/Printers.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "platform/ini/Profile.h"

namespace printtest {

struct PrintFixture : dialogtest::DesignerLabel {
  PrintFixture() {
    clsPrinters* printers = PrintersOf(d.state->workspace);
    for (int slot = 0; slot < 3; ++slot) {
      clsPrinterConfig* p = printers->GetPrinterByIndex(slot, 1);
      p->SetIndex(slot);
      p->SetDriverName(u"DrvTest");
      p->SetPort(u"FILE:");
      p->SetDriverParameters(u"");
      p->SetPrinterDescription(u"Printer " + std::u16string(1, char16_t(u'A' + slot)));
    }
    const std::u16string name = u"DrvTest";
    std::copy(name.begin(), name.end(), label->Record().printerName);
    label->Data().printerIndex = 0;
  }
  std::unique_ptr<designer::print::CDlgPrintSetup> Open(bool database = false) {
    return std::make_unique<designer::print::CDlgPrintSetup>(
        designer::print::PrintSetupContext{*label, label->Data().job, view, *d.host, database});
  }
  std::u16string Ini(const char16_t* section, const char16_t* key) {
    char16_t buffer[400] = {};
    plat::GetPrivateProfileStringW(section, key, u"<none>", buffer, 399, d.state->settingsFile.c_str());
    return buffer;
  }
  void SetIni(const char16_t* section, const char16_t* key, const char16_t* value) {
    plat::WritePrivateProfileStringW(section, key, value, d.state->settingsFile.c_str());
  }
  designer::print::PrintViewState view;
};

}  // namespace printtest
