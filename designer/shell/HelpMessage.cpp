#include "designer/shell/HelpMessage.h"

#include "designer/shell/HelpTopics.h"
#include "designer/shell/QtTaskMessage.h"
#include "designer/shell/TaskMessage.h"
#include "engine/core/language/EngineTextIds.h"
#include "platform/help/HelpPages.h"

namespace designer {

bool ShowHelpOrSayWhy(const std::filesystem::path& programFolder, const std::string& language, int topic,
                      const std::function<std::u16string(int)>& text, QWidget* parent) {
  const std::filesystem::path page = plat::FindHelpPage(programFolder, language, topic);
  std::error_code ec;
  const bool there = std::filesystem::is_regular_file(page, ec);
  if (there && plat::OpenHelpPage(page)) return true;
  const std::u16string why = text(there ? engtext::IDS_HELPNOTOPENED : engtext::IDS_HELPPAGESMISSING);
  const std::filesystem::path shown = there ? page : page.parent_path();
  TaskMessageBox(why + u"\n\n" + shown.u16string(), text(engtext::IDSR_HELP), kIconWarning, parent, {}, kButtonsOk);
  return false;
}

}  // namespace designer
