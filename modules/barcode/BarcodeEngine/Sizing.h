// Symbol length and height for sizing, from the same layout the drawing uses.
#pragma once
#include <string_view>

namespace bce {

// Length in the unit of the module width, quiet zones included; 0 when the data cannot be
// encoded or the code is unknown.
int SymbolLength(unsigned code, int ratio, int moduleWidth, std::string_view data, bool text, int upcOption,
                 int quietLead, int quietTrail);

}  // namespace bce
