// A started designer (its real language module over the shipped English file, its setup
// folder) without a main window, for the tests of its dialogs. Messages are not shown but
// written to a file and answered with their first button; `Messages` reads them back.
#pragma once
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "designer/datadialogs/DialogHost.h"
#include "designer/shell/DesignerStartup.h"
#include "designer/shell/tests/DesignerInstallation.h"
#include "ui/tests/UiTestApp.h"

namespace dialogtest {

struct Designer {
  Designer() {
    uitest::EnsureApp();
    answers = (inst.tmp / "answers.txt").string();
    previous = std::getenv("OVN_AUTO_ANSWER") ? std::getenv("OVN_AUTO_ANSWER") : "";
    setenv("OVN_AUTO_ANSWER", answers.c_str(), 1);
    state = inst.State();
    started = designer::RunStartup(*state);
    EXPECT_TRUE(started);
    host = std::make_unique<designer::DialogHost>(*state);
  }
  ~Designer() {
    host.reset();
    if (started) designer::RunShutdown(*state);
    if (previous.empty()) unsetenv("OVN_AUTO_ANSWER");
    else setenv("OVN_AUTO_ANSWER", previous.c_str(), 1);
  }
  // "message<TAB>caption<TAB>text" lines, line breaks of the text written as \n.
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    std::string text = designertest::ReadFile(answers), line;
    for (char c : text) {
      if (c == '\n') {
        out.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    }
    return out;
  }
  // A second language "Tst": the shipped file with the given keys' texts replaced (an empty
  // text drops the key), loaded in place of English.
  bool LoadTestLanguage(const std::vector<std::pair<std::string, std::string>>& changes) {
    std::string file = designertest::ReadFile(inst.program() / "OvnEng.lng");
    for (const auto& [key, text] : changes) {
      const std::size_t at = file.find("\n" + key + " =");
      if (at == std::string::npos) return false;
      const std::size_t end = file.find('\n', at + 1);
      file.replace(at + 1, end - at - 1, text.empty() ? std::string(";") : key + " = \"" + text + "\"\r");
    }
    inst.tmp.Write("program/OvnTst.lng", file);
    return state->language->ChangeLanguage(u"Tst");
  }

  designertest::Installation inst;
  std::string answers, previous;
  std::unique_ptr<designer::DesignerStartup> state;
  bool started = false;
  std::unique_ptr<designer::DialogHost> host;
};

}  // namespace dialogtest
