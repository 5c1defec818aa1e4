#include "designer/shell/HelpTopics.h"

#include <algorithm>

#include "platform/help/HelpPages.h"
#include "platform/text/Codepage.h"

namespace designer {
namespace {

constexpr HelpContext kContexts[] = {
    {-1, 10258},   {100, 10437},  {364, 10722},  {369, 10258},  {464, 10258},  {370, 10720},  {397, 10258},
    {365, 10724},  {382, 10258},  {470, 10701},  {313, 10731},  {317, 10729},  {314, 10732},  {614, 10258},
    {379, 10734},  {395, 10258},  {321, 10739},  {612, 10751},  {491, 10751},  {367, 10727},  {366, 10723},
    {649, 10702},  {312, 10730},  {398, 10258},  {469, 10258},  {472, 10258},  {412, 10332},  {411, 10332},
    {355, 10258},  {374, 10721},  {375, 10721},  {372, 10721},  {371, 10720},  {373, 10720},  {413, 10336},
    {316, 10733},  {414, 10337},  {390, 10737},  {476, 10725},  {415, 10258},  {315, 10732},  {385, 10735},
    {310, 10258},  {354, 10600},  {360, 10706},  {361, 10709},  {359, 10742},  {381, 10713},  {383, 10711},
    {319, 10708},  {377, 10738},  {356, 10741},  {393, 10743},  {389, 10715},  {378, 10710},  {615, 10795},
    {386, 10712},  {388, 10714},  {358, 10740},  {391, 10744},  {392, 10745},  {394, 10705},  {401, 10671},
    {400, 10671},  {1086, 10672}, {1084, 10671}, {489, 10671},  {488, 10671},  {477, 10665},  {318, 10666},
    {407, 10663},  {406, 10668},  {405, 10669},  {404, 10664},  {1087, 10667}, {387, 10736},  {368, 10726},
    {357, 10258},  {320, 10454},  {376, 10258},  {490, 10671},  {473, 10258},  {363, 10303},  {465, 10747},
    {380, 10707},
};

}  // namespace

std::span<const HelpContext> HelpContexts() { return kContexts; }

int HelpTopicOfDialog(int dialog) {
  const auto it = std::find_if(std::begin(kContexts), std::end(kContexts),
                               [dialog](const HelpContext& c) { return c.dialog == dialog; });
  return it == std::end(kContexts) ? kNoTopic : it->topic;
}

std::string HelpLanguageOf(const std::u16string& countryDll) {
  return countryDll.size() >= 6 ? plat::Utf16ToUtf8(countryDll.substr(3, 3)) : std::string();
}

bool ShowHelpTopic(const std::filesystem::path& programFolder, const std::string& language, int topic) {
  return plat::OpenHelpPage(plat::FindHelpPage(programFolder, language, topic));
}

}  // namespace designer
