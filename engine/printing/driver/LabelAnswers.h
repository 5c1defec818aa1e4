// The questions a label answers or prepares itself before its binding hears them: the
// driver's name without its extension, the capability word with the main window, the
// colour table of pre-printed fields or of a driver without colours, the colour and field
// name questions a label may answer for the driver, the page side it notes, and the barcode
// record it keeps and hands on in the old form. The label implements what they read of it.
#pragma once
#include <array>
#include <cstdint>

#include "PrinterDrivers/framework/codes/DriverCodes.h"

#include "engine/printing/driver/LabelDriver.h"

class CPrinter;
struct tagOLD_LABEL_BARCODE;

class ILabelOwnAnswers {
 public:
  virtual ~ILabelOwnAnswers() = default;
  virtual std::intptr_t MainWindowWord() = 0;
  // the full colour table while pre-printed colours are on; null otherwise
  virtual const unsigned char* PrePrintedColours() = 0;
  // A driver that gave no colours: the label's own one-colour table (white on black paper).
  virtual const unsigned char* NoDriverColours() = 0;
  virtual bool FieldNamesBlocked() = 0;
  virtual void PageSideAsked(int side) = 0;
  // Keeps the barcode record the buffer or parameter points to and fills its old form;
  // false when there is none.
  virtual bool KeepBarcodeRecord(char16_t* buffer, std::intptr_t parameter, tagOLD_LABEL_BARCODE& old) = 0;
};

namespace labelanswers {

// Found in one step: about a hundred questions a label pass here (the table reaches past the
// highest sub-code).
inline constexpr auto kAnswered = [] {
  std::array<bool, 272> t{};
  for (int s : {subcode::PrinterName, subcode::Capabilities, subcode::Palette, subcode::ColourPrinter,
                subcode::FieldName, subcode::PageSide, subcode::BarcodeRecord})
    t[std::size_t(s)] = true;
  return t;
}();

// Whether the answer to a question asked as a word may be kept: the label adds nothing of its
// own to the host's, or (a page side) only notes the parameter.
inline constexpr bool Keepable(int subCode) {
  return unsigned(subCode) < kAnswered.size() &&
         (!kAnswered[std::size_t(subCode)] || subCode == subcode::Capabilities || subCode == subcode::PageSide);
}

// The answers of the questions asked as words (no buffer) that hold until the host lets its
// kept answers go: its once-for-all answers and the sub-codes its driver never hears. About
// a hundred questions a label are answered here without reaching the host.
class KeptAnswers {
 public:
  struct Held {
    int answer = 0;
    bool found = false;
    bool notesSide = false;  // a page side: the label notes the parameter, as its own answer does
  };
  // The kept answer of this question (whatever its parameter), when one holds for the host
  // of the binding last kept for.
  Held Find(int subCode) const {
    if (!stamp_ || unsigned(subCode) >= entries_.size()) return {};
    const Entry& e = entries_[std::size_t(subCode)];
    return e.stamp == *stamp_ ? Held{e.answer, true, e.notesSide} : Held{};
  }
  // After the binding answered it: keeps the answer when its host says it holds.
  void Keep(ILabelDriver& driver, int subCode) {
    if (Keepable(subCode)) KeepHeld(driver, subCode);
  }
  // The label's binding changed: nothing kept holds.
  void Forget() {
    host_ = nullptr;
    stamp_ = nullptr;
  }

 private:
  void KeepHeld(ILabelDriver& driver, int subCode);
  struct Entry {
    std::uint64_t stamp = 0;  // the host's kept stamp; 0: nothing kept
    int answer = 0;
    bool notesSide = false;
  };
  const CPrinter* host_ = nullptr;
  const std::uint64_t* stamp_ = nullptr;  // the host's kept stamp, where it changes
  std::array<Entry, kAnswered.size()> entries_{};
};

// Whether the label answers or prepares this question itself.
inline bool Answers(int subCode) { return unsigned(subCode) < kAnswered.size() && kAnswered[std::size_t(subCode)]; }
// The answer to a question `Answers` took, the binding asked where the label only prepares.
int Answer(ILabelOwnAnswers& label, ILabelDriver& driver, char16_t* buffer, int subCode, std::intptr_t parameter);
// The colour table the binding's driver gives, past the label's stand-ins.
int DriverPalette(ILabelDriver& driver, const unsigned char** table);

}  // namespace labelanswers
