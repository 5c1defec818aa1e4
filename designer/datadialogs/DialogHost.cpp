#include "designer/datadialogs/DialogHost.h"

#include <QApplication>

#include "designer/shell/DesignerStartup.h"
#include "designer/shell/HelpMessage.h"
#include "designer/shell/HelpTopics.h"
#include "designer/shell/QtTaskMessage.h"
#include "engine/core/language/EngineTextIds.h"

namespace designer {

DialogHost::DialogHost(DesignerStartup& state) : state_(state) {}

std::array<QColor, 16>& DialogHost::CustomColours() {
  static std::array<QColor, 16> colours = [] {
    std::array<QColor, 16> white;
    white.fill(QColor(255, 255, 255));
    return white;
  }();
  return colours;
}

std::u16string DialogHost::Text(int number) const {
  return state_.language ? state_.language->Text(number) : std::u16string();
}

bool DialogHost::ShowDialogHelp(int dialogId) const {
  return ShowHelpOrSayWhy(state_.programFolder, HelpLanguageOf(state_.setup.Data().CountryDLL),
                          HelpTopicOfDialog(dialogId), [this](int number) { return Text(number); },
                          QApplication::activeWindow());
}

int DialogHost::Message(const TaskMessage& m, QWidget* owner) const {
  return TaskMessageBox(m.text, m.caption, m.icon, owner, {}, m.buttons);
}

void DialogHost::Error(const std::u16string& text, QWidget* owner) const {
  Message(TaskMessage{text, Text(engtext::IDS_ERROR), kIconError, kButtonsOk}, owner);
}

bool DialogHost::IsMetric() const { return state_.setup.Data().Metric != 0; }

std::array<char16_t, 6> DialogHost::FormatCharacters() const {
  const auto& d = state_.setup.Data();
  return {d.FORMCHAR_ACCEPTALL, d.FORMCHAR_ALPHANUM,  d.FORMCHAR_UPPERCASE,
          d.FORMCHAR_SIGNEDDECDIGIT, d.FORMCHAR_DECDIGIT, d.FORMCHAR_CURRENCY};
}

}  // namespace designer
