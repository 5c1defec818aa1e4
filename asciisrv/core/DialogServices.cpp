#include "asciisrv/core/DialogServices.h"

#include "asciisrv/core/AsciiTexts.h"
#include "asciisrv/core/FilePattern.h"
#include "platform/help/HelpPages.h"
#include "platform/text/Codepage.h"

namespace asciisrv {
namespace {

constexpr FileFilter kOpenFilters[] = {
    {asciitext::IDS_SETUPFILEFILTER, u"*.DQZ"}, {asciitext::IDS_OLDSETUPFILEFILTER, u"*.INI"}, {0, {}}};
constexpr FileFilter kSaveFilters[] = {{asciitext::IDS_FILESAVEASFILTER, u"*.DQZ"}, {0, {}}};

struct HelpRow {
  int dialog;
  int topic;
};
constexpr HelpRow kHelpTopics[] = {
    {.dialog = -1, .topic = 10753},  {.dialog = 100, .topic = 10772}, {.dialog = 310, .topic = 10753},
    {.dialog = 311, .topic = 10761}, {.dialog = 312, .topic = 10758}, {.dialog = 313, .topic = 10759},
    {.dialog = 314, .topic = 10778}, {.dialog = 315, .topic = 10775}, {.dialog = 316, .topic = 10777},
    {.dialog = 317, .topic = 10776}, {.dialog = 318, .topic = 10787}, {.dialog = 319, .topic = 10760},
    {.dialog = 322, .topic = 10764}, {.dialog = 327, .topic = 10764},
};

char16_t AsciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }
char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

}  // namespace

void SetDialogTexts(IDialogTextTarget& dialog, const DialogText* table, const TextSource& text) {
  for (const DialogText* e = table; e && e->text != 0; ++e) {
    const std::u16string t = text(e->text);
    if (t.empty()) continue;
    if (e->control == 0)
      dialog.SetTitle(t);
    else
      dialog.SetControlText(e->control, t);
  }
}

const FileFilter* OpenSetupFilters() { return kOpenFilters; }
const FileFilter* SaveSetupFilters() { return kSaveFilters; }

std::u16string BuildFileFilter(const FileFilter* table, const TextSource& text) {
  std::u16string out;
  for (const FileFilter* e = table; e && e->text != 0; ++e) {
    std::u16string upper(e->pattern), lower(e->pattern);
    for (char16_t& c : upper) c = AsciiUpper(c);
    for (char16_t& c : lower) c = AsciiLower(c);
    out += text(e->text) + u"(" + upper + u")|" + lower + u"|";
  }
  return out;
}

std::vector<std::pair<std::u16string, std::u16string>> FilterParts(std::u16string_view filter) {
  std::vector<std::pair<std::u16string, std::u16string>> parts;
  while (!filter.empty()) {
    const std::size_t a = filter.find(u'|');
    if (a == std::u16string_view::npos) break;
    const std::size_t b = filter.find(u'|', a + 1);
    parts.emplace_back(filter.substr(0, a), filter.substr(a + 1, b == std::u16string_view::npos ? b : b - a - 1));
    if (b == std::u16string_view::npos) break;
    filter.remove_prefix(b + 1);
  }
  return parts;
}

std::optional<int> HelpTopic(int dialog) {
  for (const HelpRow& r : kHelpTopics)
    if (r.dialog == dialog) return r.topic;
  return std::nullopt;
}

bool ShowHelp(const std::filesystem::path& programFolder, std::u16string_view language, int dialog) {
  const std::optional<int> topic = HelpTopic(dialog);
  return plat::OpenHelpPage(plat::FindHelpPage(programFolder, plat::Utf16ToUtf8(language), topic.value_or(-1)));
}

bool IsUsableWindowRect(const ScreenRect& r, const std::vector<ScreenRect>& screens) {
  if (r.right <= r.left || r.bottom <= r.top) return false;
  for (const ScreenRect& s : screens)
    if (r.left < s.right && s.left < r.right && r.top < s.bottom && s.top < r.bottom) return true;
  return false;
}

}  // namespace asciisrv
