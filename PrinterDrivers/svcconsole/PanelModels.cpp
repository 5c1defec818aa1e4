#include "PrinterDrivers/svcconsole/PanelModels.h"

#include <algorithm>
#include <cctype>

#include "PrinterDrivers/drvze4000/Ze4000TextIds.h"
#include "PrinterDrivers/svcconsole/PanelChannel.h"
#include "PrinterDrivers/svcconsole/PanelReply.h"

namespace svc {

namespace {

constexpr std::uint32_t kProbeTimeoutMs = 300;
constexpr const char* kZe4000SetupZeros = "0,0,0,0,0,0,0,0,0,0,0,0,0,0}";

struct ModelRow {
  int number;
  const char* name;
};
constexpr ModelRow kModels[] = {
    {0, "55sst(I)"},          {1, "55sst(C)"},           {2, "128slt"},  {5, "53LTi"},    {6, "53LTc"},
    {7, "ZE4000 (52 mm)"},    {8, "ZE4000 (106 mm)"},    {9, "ZE4000 KOR (52 mm)"},       {10, "53LX80"},
    {14, "53XL40"},           {15, "53XLC-R"},           {16, "53XL80U"}, {17, "53XLC-L"}, {18, "25XL40"},
};

constexpr const char* kAngleLanguages[] = {"English", "French",     "Italian", "Spanish", "German",
                                           "Danish",  "Czech",      "Turkish", "Portuguese", "Dutch",
                                           "Polish",  "Swedish",    "Chinese", "Korean"};
constexpr const char* kBraceLanguages[] = {"Spanish", "French", "Italian", "English", "German", "Danish",
                                           "Czech",   "Turkish", "Portuguese", "Dutch", "Polish", "Swedish"};

}  // namespace

ModelName NameOfModel(int model) {
  for (const ModelRow& r : kModels)
    if (r.number == model) return {r.name, model >= 14 && model <= 18};
  return {};
}

std::string NameOfLanguage(int language, bool angle) {
  if (angle) {
    if (language == 65) return "Chinese";
    if (language == 66) return "Korean";
    if (language >= 0 && language < int(std::size(kAngleLanguages))) return kAngleLanguages[language];
    return {};
  }
  if (language >= 0 && language < int(std::size(kBraceLanguages))) return kBraceLanguages[language];
  return {};
}

Identification IdentifyPrinter(PanelChannel& channel) {
  Identification id;
  ScopedReplyTimeout probe(channel, kProbeTimeoutMs, channel.quiet);
  channel.Send("{PSO}");
  const std::string setup = channel.ReadReply();
  if (setup.size() >= 6 && setup.substr(3) == kZe4000SetupZeros) {
    id.model = kModelZe4000;
    id.modelName = NameOfModel(kModelZe4000).name;
    id.detail = "Multi Head";
    return id;
  }
  channel.Send("C10");
  const std::string reply = channel.ReadReply();
  if (reply.empty()) {
    id.failureText = IDS_PANEL_NOANSWER;
    return id;
  }
  ReplyFields f;
  if (ParseReply(&f, reply, 0, ',') != 3 || f.count != 3) {
    id.failureText = IDS_PANEL_UNREADABLE;
    return id;
  }
  const std::string& first = f.values[0];
  if (!first.empty() && first[0] == ':')
    id.model = 9;
  else if (!first.empty() && first[0] == '<')
    id.model = 10;
  else
    id.model = ParseNumber(first).value_or(0);
  const ModelName name = NameOfModel(id.model);
  id.modelName = name.name;
  id.angle = name.angle;
  std::string detail = f.values[2];
  if (id.angle) {
    detail = detail.substr(0, detail.find(' '));
  } else {
    const auto digit = std::find_if(detail.begin(), detail.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    if (digit != detail.end()) detail.erase(detail.begin(), digit);
  }
  id.detail = detail;
  id.language = NameOfLanguage(ParseNumber(f.values[1]).value_or(-1), id.angle);
  return id;
}

}  // namespace svc
