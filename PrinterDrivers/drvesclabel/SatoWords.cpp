// The printer parameter words of the Sato driver: the model word and the option words of
// a printer's configuration, read by the shared word matcher from the keyword table.
#include <cctype>
#include <optional>

#include "PrinterDrivers/drvesclabel/SatoDriver.h"
#include "platform/WinMath.h"

// The models in table order, then the options. The first entry a word begins with wins, so
// "mc" takes "mc1000" to "mc3000" before their own entries.
const char* const kSatoKeywords[] = {
    "__4600", "__4760", "__8400S", "__8400", "__8450", "__8485Se", "__8485S", "__8490Se", "__8490S", "__CL408e",
    "__CL408", "__CL412e", "__CL412", "__CL608e", "__CL608", "__CL612e", "__CL612", "__CT4LX8", "__CT4LX12",
    "__CT400", "__CT410", "__CX200", "__CX400", "__GL408e", "__GL412e", "__GT408e", "__GT412e", "__GT424e",
    "__M5900RVe", "__M5900RV", "__M5900", "__CG208", "__CG212", "__CG408", "__CG412", "__CT408", "__CT412",
    "__CT424", "__M10e", "__M84PRO8", "__M84PRO12", "__M84PRO24", "__CL4NX8P", "__CL4NX8", "__CL4NX12P",
    "__CL4NX12", "__CL4NX24P", "__CL4NX24", "__CL6NX8P", "__CL6NX8", "__CL6NX12P", "__CL6NX12", "__HR212",
    "__HR224", "__LT408", "__S84EX8", "__S84EX12", "__S84EX24", "__S86EX8", "__S86EX12", "__S84NX8", "__S84NX12",
    "__S84NX24", "__S86NX8", "__S86NX12", "__SG112EX12", "__WS208", "__WS212", "__WS408", "__WS412",
    // options
    "e", "nv", "mc", "m", "d2", "x0", "y0", "old", "cl", "rs", "mc1000", "mc2000", "mc3000", "nls", "f", "v", ""};

namespace {

constexpr int kModelWords = 70;
enum Option : int {
  kE = kModelWords, kNv, kMc, kM, kD2, kX0, kY0, kOld, kCl, kRs, kMc1000, kMc2000, kMc3000, kNls, kF, kV
};
static_assert(sizeof kSatoKeywords / sizeof kSatoKeywords[0] == kV + 2);

// An optional minus sign and digits, nothing else.
std::optional<int> Number(std::string_view text) {
  std::size_t i = text.starts_with('-') ? 1 : 0;
  if (i == text.size() || text.size() - i > 9) return std::nullopt;
  int value = 0;
  for (std::size_t j = i; j < text.size(); ++j) {
    if (!std::isdigit(static_cast<unsigned char>(text[j]))) return std::nullopt;
    value = value * 10 + (text[j] - '0');
  }
  return i ? -value : value;
}

void ClearMemory(SatoState& z, int delay) {
  z.clearWithDelay = true;
  z.clearDelay = delay;
  z.clearBeforeFormat = true;
}

void Start(PRNIO_SESSION* s) {
  SatoState* z = SatoOf(s);
  if (!z) return;
  z->lastModelWord = -1;
  z->xAdjustOn = z->yAdjustOn = false;
  z->xAdjust = z->yAdjust = 0;
  z->clearWithDelay = z->clearBeforeFormat = false;
  z->clearDelay = 0;
  z->delayBetweenLabels = false;
  z->labelDelay = 0;
  z->oldLabelType = z->optimisationOff = z->wordsOptimisationOff = z->eModel = z->oldScaling = z->noLabelSize = false;
  z->flip = z->realTimeClock = z->rightJustified = z->extraMemory = false;
}

// A word of no entry: "D5", "X-15", "MC1500", "OLD" as the upper-cased word reads.
void OtherWord(SatoState& z, std::string word) {
  for (char& c : word) c = char(std::toupper(static_cast<unsigned char>(c)));
  if (word == "OLD") {
    z.oldScaling = true;
  } else if (word.starts_with("MC")) {
    if (auto n = Number(std::string_view(word).substr(2))) ClearMemory(z, *n);
  } else if (word.starts_with('D')) {
    if (auto n = Number(std::string_view(word).substr(1))) {
      z.delayBetweenLabels = true;
      z.labelDelay = *n * 1000;
    }
  } else if (word.starts_with('X')) {
    if (auto n = Number(std::string_view(word).substr(1))) {
      z.xAdjustOn = true;
      z.xAdjust = *n;
    }
  } else if (word.starts_with('Y')) {
    if (auto n = Number(std::string_view(word).substr(1))) {
      z.yAdjustOn = true;
      z.yAdjust = *n;
    }
  }
}

void Word(int index, const std::string& argument, PRNIO_SESSION* s) {
  SatoState* z = SatoOf(s);
  if (!z) return;
  if (index >= 0 && index < kModelWords) {
    z->lastModelWord = index;
    z->selectedModel = index;
    if (SatoModels()[std::size_t(index)].kind == 1) z->eModel = true;
    return;
  }
  switch (index) {
    case kE: z->eModel = true; break;
    case kNv: z->optimisationOff = z->wordsOptimisationOff = true; break;
    case kMc:
      // a word matched whole comes with itself as its argument
      if (auto n = Number(argument)) {
        ClearMemory(*z, *n);
      } else {
        z->clearBeforeFormat = true;
        z->clearDelay = 0;
      }
      break;
    case kM: z->extraMemory = true; break;
    case kD2:
      z->delayBetweenLabels = true;
      z->labelDelay = 2000;
      break;
    case kX0:
      z->xAdjustOn = true;
      z->xAdjust = 0;
      break;
    case kY0:
      z->yAdjustOn = true;
      z->yAdjust = 0;
      break;
    case kOld: z->oldLabelType = z->oldScaling = true; break;
    case kCl: z->realTimeClock = true; break;
    case kRs: z->rightJustified = true; break;
    case kMc1000: ClearMemory(*z, 1000); break;
    case kMc2000: ClearMemory(*z, 2000); break;
    case kMc3000: ClearMemory(*z, 3000); break;
    case kNls: z->noLabelSize = true; break;
    case kF: z->flip = true; break;
    case kV: z->optimisationOff = z->wordsOptimisationOff = false; break;
    default: OtherWord(*z, argument); break;
  }
}

void End(PRNIO_SESSION* s) {
  SatoState* z = SatoOf(s);
  if (!z) return;
  z->selectedModel = z->lastModelWord >= 0 ? z->lastModelWord : 0;
  const SatoModel& m = SatoModels()[std::size_t(z->selectedModel)];
  s->factor = m.factor;
  z->xTenths = z->xAdjust;
  z->yTenths = z->yAdjust;
  z->xAdjust = plat::MulDiv(z->xAdjust, m.factor, 100);
  z->yAdjust = plat::MulDiv(z->yAdjust, m.factor, 100);
  z->maxWidth = m.maxWidth;
  z->maxLength = z->extraMemory && m.extraLength > m.maxLength ? m.extraLength : m.maxLength;
}

}  // namespace

ParameterWordHooks SatoWordHooks() { return {&Start, nullptr, &Word, &End}; }

const SatoModel& SelectedSatoModel(PRNIO_SESSION* s) {
  SatoState* z = SatoOf(s);
  if (!z) return SatoModels().front();
  if (z->selectedModel < 0) {
    z->selectedModel = z->lastModelWord >= 0 ? z->lastModelWord : 0;
    const SatoModel& m = SatoModels()[std::size_t(z->selectedModel)];
    s->factor = m.factor;
    z->maxWidth = m.maxWidth;
    z->maxLength = m.maxLength;
  }
  return SatoModels()[std::size_t(z->selectedModel)];
}

const SatoModel& SatoModelOf(TextPrinterSession* s) { return SelectedSatoModel(&s->base); }
