// The parameter set read from, sent to and stored in the printer over the link.
#pragma once
#include "tools/mzr/core/ParameterSet.h"
#include "tools/mzr/core/TicketLink.h"

namespace mzr {

// "!S P 1 50", then the answer's lines into the set (cleared first); false when nothing came.
bool ReadParameters(TicketLink& link, ParameterSet& set);
// The set's "!H P" lines and the two fixed ones; false when one did not go out.
bool SendParameters(TicketLink& link, const ParameterSet& set);
// "!H S": the printer keeps what it was sent.
bool StoreParameters(TicketLink& link);

}  // namespace mzr
