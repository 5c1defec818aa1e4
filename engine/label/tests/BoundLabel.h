// A label bound through a driver host to copies of the recording fake driver.
#pragma once
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/hostif/GuiIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/PrinterBinding.h"
#include "testsupport/TempFolder.h"
#include "testsupport/driver/FakeDriverSink.h"
#include "testsupport/driver/TestPrinterLabel.h"
#include "testsupport/host/RecordingHost.h"

namespace labeltest {

// A label bound through a driver host to copies of the fake driver in a temporary folder.
// The fake driver answers sub-code 0 with its file name and converts tenths of a
// millimetre to dots at 8 dots per millimetre.
struct BoundLabel {
  // `app`: the label's application host (none when null).
  explicit BoundLabel(CWorkspace* ws = nullptr, CSetupData* setup = nullptr, CAppIf* app = nullptr)
      : binding(host.printer) {
    sink().Reset();
    sink().OnCall(DefaultAnswer);
    host.printer.SetDriverFolder(folder.path());
    gui.OnCall([this](int code, tagHOSTBLOCK* block, HostWord* answer) {
      if (code == guiif::kDisplayErrorMessage && block)
        errors.emplace_back(reinterpret_cast<const char16_t*>(block->w[0]));
      guiCodes.emplace_back(code, block ? block->w[0] : 0);
      if (auto it = guiAnswers.find(code); it != guiAnswers.end()) {
        *answer = it->second;
        return true;
      }
      return false;
    });
    label = std::make_unique<CLabel>(new CGuiIf(testsupport::RecordingHost::Function(), gui.UserValue()), app, ws,
                                     setup);
    label->SetDriver(&binding);
    label->Data().formatDefined = 1;
  }
  ~BoundLabel() {
    label.reset();
    host.printer.FreeLabelDriver(nullptr);
    sink().Reset();
  }
  // The fake driver's name for sub-code 0 and 8 dots per millimetre; a test's own handler
  // falls back on it.
  static std::optional<PrnWord> DefaultAnswer(const testsupport::DriverCall& call, PrnWord* args) {
    if (call.code == PRNIO_GetPrinterName && call.subCode == subcode::PrinterName && args[0]) {
      std::strcpy(FromPrnWord<char>(args[0]), call.module.c_str());
      return PrnWord(call.module.size());
    }
    if (call.code == PRNIO_ActualToPrinter) {
      auto* out = FromPrnWord<RECT>(args[0]);
      const auto* in = FromPrnWord<RECT>(args[1]);
      *out = RECT{in->left * 8 / 10, in->top * 8 / 10, in->right * 8 / 10, in->bottom * 8 / 10};
    }
    return std::nullopt;
  }
  static testsupport::FakeDriverSink& sink() { return testsupport::FakeDriverSink::Instance(); }
  void Install(const std::string& name) {
    auto target = folder / name;
    std::filesystem::copy_file(testsupport::FakeDriverPlugin(), target,
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(target, std::filesystem::perms(0755));
  }
  // The sub-codes sent to the driver file since the log was cleared, of those listed.
  std::vector<int> Sent(std::initializer_list<int> of) {
    std::vector<int> out;
    for (const auto& c : sink().Calls())
      if (c.code == PRNIO_GetPrinterName && std::find(of.begin(), of.end(), c.subCode) != of.end())
        out.push_back(c.subCode);
    return out;
  }
  PrnWord Argument(int subCode) {
    PrnWord last = 0;
    for (const auto& c : sink().Calls())
      if (c.code == PRNIO_GetPrinterName && c.subCode == subCode) last = c.args[0];
    return last;
  }
  std::vector<std::u16string> ErrorTexts() { return errors; }

  testsupport::TempFolder folder;
  testsupport::RecordingHost gui;
  std::vector<std::u16string> errors;
  std::vector<std::pair<int, HostWord>> guiCodes;  // code and w0 of every GUI call
  std::map<int, HostWord> guiAnswers;
  testsupport::TestPrinterLabel host;
  CPrinterBinding binding;
  std::unique_ptr<CLabel> label;
};

}  // namespace labeltest
