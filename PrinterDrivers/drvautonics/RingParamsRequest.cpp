// Sub-code 162: the dialogs module's side of the driver-parameter page.
#include "PrinterDrivers/drvautonics/RingDialogs.h"
#include "PrinterDrivers/drvautonics/RingDriver.h"
#include "PrinterDrivers/drvautonics/RingEditors.h"
#include "PrinterDrivers/drvautonics/RingParamsPage.h"

PrnWord RingPagesRequest(RingState& z, const PRNIO_DRIVERPARAMS* record) {
  auto* holder = static_cast<DriverParamsHolder*>(z.paramsHolder);
  if (!holder) z.paramsHolder = holder = new DriverParamsHolder;
  return holder->Request(record, [&z](const PRNIO_DRIVERPARAMS& r) -> DriverParamsPage* {
    auto* page = new RingParamsPage(r, z.languageOffset, z.dialogPrefix, RingSettingsFolder());
    page->editHeadColours = [&z, page] {
      const std::string model = page->Model().toStdString(), text = page->ParameterText().toStdString();
      const int maxHeads = RingParseOptions(model + " " + text).maxHeads;
      RingHeadColoursDialog editor(z.dialogPrefix, RingPageHeads(RingSettingsFolder(), model, text), maxHeads,
                                   RingSettingsFolder(), page);
      if (!editor.Start() || RingShowDialog(&editor) != 1) return 0;
      // the session's colours and palette as the editor left them
      RingReadSessionColours(z);
      return editor.Result().headsInUse;
    };
    page->editDownloadedFonts = [&z, page] {
      RingFontSetupDialog editor(z.dialogPrefix, z.trueType, RingSettingsFolder(), page);
      return editor.Start() ? RingShowDialog(&editor) : 0;
    };
    return page;
  });
}

void RingPagesDrop(RingState& z) {
  delete static_cast<DriverParamsHolder*>(z.paramsHolder);
  z.paramsHolder = nullptr;
}
