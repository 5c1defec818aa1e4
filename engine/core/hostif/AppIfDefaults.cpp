// The engine's own actions when the application interface has no host function.
#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/GuiIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/labelif/ILabel.h"
#include "engine/core/setup/SetupData.h"
#include "engine/core/workspace/Stores.h"
#include "engine/core/workspace/Workspace.h"

namespace {

struct EventText {
  int event;
  int number;
};
// Events of the action log and the texts (by number) that describe them.
constexpr EventText kEventTexts[] = {{1, 1100},   {2, 1100},   {101, 1102}, {102, 1103}, {103, 1104}, {104, 1105},
                                     {105, 1106}, {999, 1107}, {998, 1108}, {995, 1109}, {994, 1110}};

bool IsLanguageCode(const char16_t* code) {
  if (!code) return false;
  int n = 0;
  for (; code[n]; ++n) {
    char16_t c = code[n];
    if (n >= 3 || !((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))) return false;
  }
  return n == 3;
}

}  // namespace

void CAppIf::DefaultRedraw(ILabel* label, bool refresh) {
  if (!label) return;
  if (refresh && !label->IsNoRedraw()) label->RefreshLabel(-1);
  CAppIf* own = label->GetAppIf();
  HostWord suppress = own ? own->Send(appif::kAskBeforeRedraw, nullptr) : 0;
  CGuiIf* gui = label->GetGuiIf();
  if (suppress == 0 && label->GetBusyCount() == 0 && gui && gui->HasHost()) gui->Send(guiif::kRedrawLabelView, nullptr);
}

int CAppIf::DefaultSetLanguage(const char16_t* languageCode) {
  // The code may come from a remote client: only three letters make a file name.
  if (!IsLanguageCode(languageCode) || !workspace_ || !setup_) return 0;
  tagINIFILE_SETUPDATA& block = setup_->Data();
  std::u16string previous = block.CountryDLL;
  std::u16string file = u"Ovn" + std::u16string(languageCode) + u".lng";
  CLabelTools& tools = workspace_->LabelTools();
  tools.SetSetupBlock(&block);
  std::char_traits<char16_t>::copy(block.CountryDLL, file.c_str(), file.size() + 1);
  if (tools.InitLanguage()) return tools.SaveLanguage(file.c_str());
  // Keep the language that worked, in memory and in the settings file.
  std::char_traits<char16_t>::copy(block.CountryDLL, previous.c_str(), previous.size() + 1);
  if (!previous.empty()) tools.InitLanguage();
  return 0;
}

int CAppIf::EventTextNumber(int event) {
  for (const auto& e : kEventTexts) {
    if (e.event == event) return e.number;
  }
  return 0;
}

int CAppIf::LogEvent(int event, const char16_t* parameter, HostWord) {
  int number = EventTextNumber(event);
  if (number == 0 || !log_) return 0;
  char16_t text[201] = {};
  if (workspace_) workspace_->Language().LoadTextString(number, text, 200);
  return log_->LogAction(event, text, parameter, nullptr, 1);
}
