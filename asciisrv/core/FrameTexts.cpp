#include "asciisrv/core/FrameTexts.h"

#include "asciisrv/core/AsciiTexts.h"

namespace asciisrv {

using namespace asciitext;

namespace {
// The part of a text from its first blank on, blank included; nothing without one.
std::u16string FromFirstBlank(const std::u16string& s) {
  const std::size_t at = s.find(u' ');
  return at == std::u16string::npos ? std::u16string() : s.substr(at);
}
}  // namespace

CommandTexts TextsOf(FrameCommand command, const TextSource& text) {
  auto same = [&](int id) { return CommandTexts{text(id), text(id), text(id)}; };
  switch (command) {
    case FrameCommand::New: {
      const std::u16string s = text(IDS_NEW) + FromFirstBlank(text(IDS_OPEN));
      return {s, s, s};
    }
    case FrameCommand::Open:
      return {text(IDS_OPEN), text(IDS_OPEN), text(IDS_OPENDESCRIPTION)};
    case FrameCommand::Save:
      return same(IDS_SAVE);
    case FrameCommand::Print:
      return {text(IDS_PRINT), text(IDS_PRINT), text(IDS_PRINTDESCRIPTION)};
    case FrameCommand::About:
      return {text(IDS_ABOUT) + u" " + text(IDS_ASCIISERVER), text(IDS_ABOUT), text(IDS_ABOUTDESCRIPTION)};
    case FrameCommand::Exit:
      return {text(IDS_EXIT), {}, {}};
    case FrameCommand::Help:
      return {text(IDS_HELP) + u" " + text(IDS_ABOUT) + u" " + text(IDS_ASCIISERVER), text(IDS_HELP), {}};
    case FrameCommand::DataFile:
      return {text(IDS_DATAFILESETUP), {}, {}};
    case FrameCommand::DataFields:
      return {text(IDS_FIELDSETUP), {}, {}};
    case FrameCommand::Options:
      return {text(IDS_OPTIONS), {}, {}};
    case FrameCommand::Label:
      return {text(IDS_LABELSETUP), {}, {}};
    case FrameCommand::ServeFolder:
      return {text(IDS_FILEDETECTSERVER), {}, {}};
    case FrameCommand::StopServing:
      return {text(IDS_FILE_STOPSERVER), {}, {}};
    case FrameCommand::FileMenu:
      return {text(IDS_FILE), {}, {}};
    case FrameCommand::SetupMenu:
      return {text(IDS_SETUP), {}, {}};
    case FrameCommand::HelpMenu:
      return {text(IDS_HELP), {}, {}};
    case FrameCommand::TrayOpen:
      return {text(IDS_TRAY_OPEN), {}, {}};
    case FrameCommand::TrayAbout:
      return {text(IDS_ABOUT), {}, {}};
    case FrameCommand::TrayExit:
      return {text(IDS_EXIT), {}, {}};
    case FrameCommand::ViewMenu:
      return {text(IDS_VIEW), {}, {}};
    case FrameCommand::CaptionBar:
      return {text(IDS_CAPTIONBAR), {}, {}};
    case FrameCommand::LookMenu:
      return {text(IDS_APPLICATIONLOOK), {}, {}};
  }
  return {};
}

std::u16string LookName(int look, const TextSource& text) {
  switch (look) {
    case 215:
      return text(IDS_LOOKBLUE);
    case 216:
      return text(IDS_LOOKBLACK);
    case 217:
      return text(IDS_LOOKSILVER);
    case 218:
      return text(IDS_LOOKAQUA);
    case 219:
      return text(IDS_LOOKCLASSIC);
  }
  return {};
}

TrayState::Minimise TrayState::OnMinimise(bool toTrayOption, bool trayExists) {
  if (!toTrayOption || !trayExists) return Minimise::Normally;
  if (inTray_) return Minimise::AlreadyThere;
  inTray_ = true;
  pressed_ = false;
  return Minimise::ToTray;
}

bool TrayState::OnPress(std::uint32_t tick) {
  if (!inTray_) return false;
  const bool second = pressed_ && static_cast<std::uint32_t>(tick - lastPress_) <= 300;
  pressed_ = !second;
  lastPress_ = tick;
  return second;
}

}  // namespace asciisrv
