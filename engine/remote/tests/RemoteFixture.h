// A label under a recording host with an external-program interface bound to it, for the
// tests of the command vocabulary and the command pipe.
#pragma once
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/GuiIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/setup/SetupData.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/model/Label.h"
#include "engine/remote/ExternProg.h"
#include "testsupport/TempFolder.h"
#include "testsupport/host/RecordingHost.h"
#include "testsupport/label/TestDriver.h"
#include "testsupport/label/TestFields.h"

namespace remotetest {

// A text field that takes poked data as its content; it notes how many pokes ran at once.
class PokeField : public testsupport::TestTextField {
 public:
  using TestTextField::TestTextField;
  int PokeFieldWithNewData(const char16_t* text) override {
    int now = ++running;
    int seen = maxRunning.load();
    while (now > seen && !maxRunning.compare_exchange_weak(seen, now)) {
    }
    // a short stay widens the window in which a second poke could overlap
    std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    content = text;
    threads.push_back(std::this_thread::get_id());
    --running;
    return 1;
  }
  void SetTextFieldProperty(int property, const char16_t* text, const int* ten, const RECT* rect) override {
    lastProperty = property;
    lastFont = text ? text : u"";
    lastNumbers.assign(ten, ten + 10);
    lastRect = *rect;
  }
  std::atomic<int> running{0}, maxRunning{0};
  int pauseMs = 0;
  std::vector<std::thread::id> threads;
  int lastProperty = 0;
  std::u16string lastFont;
  std::vector<int> lastNumbers;
  RECT lastRect{};
};

// Records what the label-file and print services were asked.
struct RecordingServices : IRemoteLabelServices {
  int SaveLabel(CLabel&, int flag, const std::filesystem::path& file) override {
    saved.push_back(file);
    savedFlags.push_back(flag);
    return 1;
  }
  int LoadLabel(const std::filesystem::path& file, int mode) override {
    loaded.push_back(file);
    loadModes.push_back(mode);
    return 1;
  }
  int PrintLabel(CLabel& label) override {
    printed.push_back(label.Data().remote.printQuantity);
    return 1;
  }
  int CloseLabel(CLabel&) override { return ++closed; }
  std::vector<std::filesystem::path> saved, loaded;
  std::vector<int> savedFlags, loadModes, printed;
  int closed = 0;
};

struct RemoteFixture {
  // `host`: with a recording host function, else none.
  explicit RemoteFixture(bool host = true)
      : app(&workspace, &setup, host ? testsupport::RecordingHost::Function() : nullptr, appHost.UserValue()) {
    testsupport::RegisterTestFieldTypes();
    label = std::make_unique<CLabel>(new CGuiIf(testsupport::RecordingHost::Function(), guiHost.UserValue()), &app,
                                     &workspace, &setup);
    label->SetDriver(&driver);
    label->Record().width = 800;
    label->Record().height = 600;
    label->Data().formatDefined = 1;
    name = new PokeField(label.get(), u"NAME");
    label->AddFieldEx(name, 0, 0);
    ep.SetAppIf(&app);
    ep.SetLabelServices(&services);
    ep.SetLabelContext(label.get());
    const std::u16string labels = (tmp / "labels").u16string();
    std::filesystem::create_directories(tmp / "labels");
    std::char_traits<char16_t>::copy(setup.Data().LabelDirectory, labels.c_str(), labels.size() + 1);
    appHost.Clear();
    guiHost.Clear();
  }
  int Exec(const std::string& text) { return ep.ServerExecute(text.c_str()); }
  // The host events besides the binding's question for the active label.
  std::vector<int> AppEvents() const {
    std::vector<int> out;
    for (int c : appHost.Codes())
      if (c != appif::kGetActiveLabel) out.push_back(c);
    return out;
  }
  int GuiCount(int code) const {
    int n = 0;
    for (int c : guiHost.Codes()) n += c == code;
    return n;
  }
  int AppCount(int code) const {
    int n = 0;
    for (int c : appHost.Codes()) n += c == code;
    return n;
  }

  testsupport::ScopedFieldTypes fieldTypes;  // first made, last gone: after the label's fields
  testsupport::TempFolder tmp;
  CSetupData setup;
  CWorkspace workspace;
  testsupport::RecordingHost appHost, guiHost;
  CAppIf app;
  testsupport::TestDriver driver;
  RecordingServices services;
  std::unique_ptr<CLabel> label;
  PokeField* name = nullptr;
  CExternProg ep;
};

}  // namespace remotetest
