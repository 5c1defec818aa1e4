// A label under a recording host for the label model's tests: both host interfaces report
// to one ordered record, and a test driver answers the printer-function queries.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/GuiIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "testsupport/host/RecordingHost.h"
#include "testsupport/label/TestDriver.h"
#include "testsupport/label/TestFields.h"

namespace labeltest {

// Which interface a call came through, and its code.
using Notice = std::pair<char, int>;

struct Hosts {
  Hosts() {
    auto record = [this](char who) {
      return [this, who](int code, tagHOSTBLOCK*, HostWord*) {
        notices.emplace_back(who, code);
        return false;
      };
    };
    appHost.OnCall(record('A'));
    guiHost.OnCall(record('G'));
  }
  std::vector<int> Codes(char who) const {
    std::vector<int> out;
    for (auto& n : notices)
      if (n.first == who) out.push_back(n.second);
    return out;
  }
  int Count(char who, int code) const {
    int n = 0;
    for (auto& x : notices) n += x.first == who && x.second == code;
    return n;
  }
  testsupport::RecordingHost appHost, guiHost;
  CAppIf app{nullptr, nullptr, testsupport::RecordingHost::Function(), appHost.UserValue()};
  std::vector<Notice> notices;
};

struct LabelFixture {
  explicit LabelFixture(int width = 800, int height = 600, CWorkspace* workspace = nullptr) {
    testsupport::RegisterTestFieldTypes();
    label = std::make_unique<CLabel>(new CGuiIf(testsupport::RecordingHost::Function(), hosts.guiHost.UserValue()),
                                     &hosts.app, workspace, nullptr);
    label->SetDriver(&driver);
    label->Record().width = static_cast<std::uint16_t>(width);
    label->Record().height = static_cast<std::uint16_t>(height);
    label->Data().formatDefined = 1;
    hosts.notices.clear();
  }
  testsupport::TestTextField* Text(const std::u16string& name, const std::u16string& reference = u"") {
    auto* f = new testsupport::TestTextField(label.get(), name, reference);
    label->AddFieldEx(f, 0, 0);
    return f;
  }
  CFieldList& List() { return label->FieldList(); }

  Hosts hosts;
  testsupport::TestDriver driver;
  std::unique_ptr<CLabel> label;
};

}  // namespace labeltest
