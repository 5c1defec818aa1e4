// The labeller has no command that ends a font file early: once a download stopped inside a
// file it takes whatever comes next on that line as the file's rest. The session remembers
// such ports so that nothing is sent there until the user says the labeller was switched
// off and on.
#include "PrinterDrivers/drvrs485/Rs485Driver.h"

namespace {

// The port's name as the print side opens it ("COM1:" and "COM1" are one line).
std::string FontRestPort(Rs485State& z) {
  Rs485Link link;
  Rs485ClassifyPort(z, link, z.portName);
  return link.name;
}

}  // namespace

bool Rs485AwaitsFontRest(Rs485State& z) { return z.fontRestAwaited.count(FontRestPort(z)) != 0; }

void Rs485MarkFontRest(Rs485State& z) { z.fontRestAwaited.insert(FontRestPort(z)); }

void Rs485ForgetFontRest(Rs485State& z) { z.fontRestAwaited.erase(FontRestPort(z)); }
