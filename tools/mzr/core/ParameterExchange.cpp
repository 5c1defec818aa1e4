#include "tools/mzr/core/ParameterExchange.h"

namespace mzr {

bool ReadParameters(TicketLink& link, ParameterSet& set) {
  set.Clear();
  link.ForgetAnswer();
  if (!link.Send("!S P 1 50\r\n")) return false;
  link.Wait(100);
  link.PollAnswer();
  if (link.LastAnswer().empty()) return false;
  set.FromAnswer(link.LastAnswerText());
  return true;
}

bool SendParameters(TicketLink& link, const ParameterSet& set) {
  for (const std::string& line : set.SetCommands())
    if (!link.Send(line)) return false;
  return true;
}

bool StoreParameters(TicketLink& link) { return link.Send("!H S\r\n"); }

}  // namespace mzr
