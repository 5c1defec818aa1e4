// The printer whose driver call is in progress on this thread: a driver's requests
// (`CPrinter::pServer`) reach it. Every call into a driver marks it for its length.
#pragma once

class CPrinter;

namespace drvhost {

// __thread: no dynamic initialisation, so the slot is reached without a wrapper call.
extern __thread CPrinter* t_currentPrinter;

class CurrentPrinter {
 public:
  explicit CurrentPrinter(CPrinter* p) : slot_(Slot()), previous_(slot_) { slot_ = p; }
  ~CurrentPrinter() { slot_ = previous_; }
  CurrentPrinter(const CurrentPrinter&) = delete;
  CurrentPrinter& operator=(const CurrentPrinter&) = delete;

 private:
  // the slot's address once for the mark and its undoing: the compiler would ask for it
  // again after the call
  static CPrinter*& Slot() {
    CPrinter** slot = &t_currentPrinter;
    asm("" : "+r"(slot));
    return *slot;
  }
  CPrinter*& slot_;
  CPrinter* previous_;
};

}  // namespace drvhost
