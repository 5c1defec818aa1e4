// The foil-saver command of one print head: where along the label the head comes down.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// "<name>(...)" with CR LF for a head's regions (packed start/end words in dots, sorted
// along the label), each widened by the head-down lead and the head-up trail: one block,
// or two split at the widest gap, or "-1" for none.
std::string RingRegionCommand(const char* name, const std::vector<std::uint32_t>& regions, int lead, int trail,
                              int labelLength);
