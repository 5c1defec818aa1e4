// The printer-function call (code 30): answer cache and the text conversions by sub-code.
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>

#include "engine/printing/driver/CurrentPrinter.h"
#include "engine/printing/driver/DriverText.h"
#include "engine/printing/driver/Printer.h"
#include "platform/text/Codepage.h"

namespace {

// Every printer-function call looks up its sub-code twice: the table, built at compile
// time, answers in one step what a scan of the sub-code list answered per call.
struct SubCodeSlot {
  const SubCodeInfo* info = nullptr;
  int cacheIndex = -1;  // the place among the cached sub-codes
  bool once = false;    // cached whatever the parameter
  bool plain = true;    // its word goes as it is and nothing comes back (also: not in the list)
  bool textIn = false;  // a text goes in, nothing comes back and nothing is kept
};
constexpr int kSlotCount = 1024;

// The sub-codes with a place among the kept word answers (a text answer is kept apart).
constexpr bool KeptByWord(SubCache c) { return c == SubCache::Once || c == SubCache::PerValue; }

constexpr auto kSlots = [] {
  std::array<SubCodeSlot, kSlotCount> t{};
  int index = 0;
  for (const auto& s : kSubCodes) {
    if (s.code >= 0 && s.code < kSlotCount && !t[std::size_t(s.code)].info)
      t[std::size_t(s.code)] =
          SubCodeSlot{&s, KeptByWord(s.cache) ? index : -1, s.cache == SubCache::Once,
                      s.arg == SubArg::Word && !s.convertsBack,
                      s.arg != SubArg::Word && s.arg != SubArg::OutBuffer && !s.convertsBack &&
                          !KeptByWord(s.cache) && s.code != subcode::DriverParameters};
    if (KeptByWord(s.cache)) ++index;
  }
  return t;
}();

constexpr std::size_t kCachedCount = [] {
  std::size_t n = 0;
  for (const auto& s : kSubCodes) n += KeptByWord(s.cache);
  return n;
}();

const SubCodeSlot* SlotFor(int subCode) {
  return subCode >= 0 && subCode < kSlotCount ? &kSlots[std::size_t(subCode)] : nullptr;
}

// Nearly every text is plain ASCII, one byte a character in a page that writes ASCII as
// itself: its length (at most the longest text read) when it is, found by one scan for its
// end (a character of 1 to 0x7F passes one test).
std::optional<std::size_t> PlainAsciiLength(const char16_t* from) {
  std::size_t n = 0;
  while (n < drvhost::kWideTextMax && char16_t(from[n] - 1) < 0x7F) ++n;
  if (n == drvhost::kWideTextMax || from[n] == 0) return n;
  return std::nullopt;
}

// the name a refused text is reported under
std::string QuestionName(int subCode) { return "printer function " + std::to_string(subCode); }

// The place of a cached sub-code among the cached ones; -1 when not cached.
int CacheIndex(int subCode) {
  if (const SubCodeSlot* slot = SlotFor(subCode)) return slot->cacheIndex;
  int index = 0;
  for (const auto& s : kSubCodes) {
    if (s.code == subCode) return KeptByWord(s.cache) ? index : -1;
    if (KeptByWord(s.cache)) ++index;
  }
  return -1;
}

}  // namespace

CPrinter::CacheEntry* CPrinter::CacheFor(int subCode) {
  int index = CacheIndex(subCode);
  return index >= 0 && index < int(cache_.size()) ? &cache_[index] : nullptr;
}

bool CPrinter::Utf8ForFont(int font) { return IO_GetPrinterName(font, subcode::Utf8Font, 0) != 0; }

unsigned CPrinter::TextCodePage(int font) {
  if (Utf8ForFont(font)) return plat::CP_UTF8;
  return State().codePage;
}

std::optional<std::string> CPrinter::TextFor(const char16_t* text, unsigned codePage, std::size_t maxBytes,
                                             const char* what) {
  auto converted = drvhost::ToDriverText(drvhost::WideAt(text), codePage, maxBytes);
  if (!converted) RefuseText(what, codePage);
  return converted;
}

void CPrinter::RefuseText(const std::string& what, unsigned codePage) {
  Refuse(what + ": the text holds a character that code page " +
         std::to_string(codePage ? codePage : plat::AnsiCodePage()) + " cannot carry");
}

// The printer-function call itself: two argument words, about two hundred times a label,
// so kept in its callers (this file alone calls it).
[[gnu::always_inline]] inline PrnWord CPrinter::CallPrinterFunction(PrnWord parameter, int subCode) {
  if (!session_ || !prnIO_) return CallDriver(PRNIO_GetPrinterName, parameter, subCode);
  // what the driver would answer without doing anything
  if (answered_.bits && !answered_.Answers(subCode)) return 0;
  return BlockPrinterFunction(parameter, subCode);
}

// Out of line, so that the questions answered without the driver need no frame of their own.
[[gnu::noinline]] PrnWord CPrinter::BlockPrinterFunction(PrnWord parameter, int subCode) {
  PRNIO_BLOCK block;
  block.session = session_;
  block.code = PRNIO_GetPrinterName;
  block.arg[0] = parameter;
  block.arg[1] = subCode;
  drvhost::CurrentPrinter mark(this);
  return prnIO_(&block);
}

bool CPrinter::StoredAnswer(int subCode, PrnWord parameter, PrnWord& answer) const {
  const SubCodeSlot* slot = SlotFor(subCode);
  if (!slot || slot->cacheIndex < 0) return false;
  const CacheEntry& entry = cache_[std::size_t(slot->cacheIndex)];
  if (!entry.Holds(slot->once, parameter)) return false;
  answer = entry.answer;
  return true;
}

bool CPrinter::HeldAnswer(int subCode, PrnWord& answer) const {
  const SubCodeSlot* slot = SlotFor(subCode);
  if (!slot || !session_ || !prnIO_) return false;
  if (slot->cacheIndex >= 0 && slot->once) {
    const CacheEntry& entry = cache_[std::size_t(slot->cacheIndex)];
    if (!entry.valid) return false;
    answer = entry.answer;
    return true;
  }
  // a word going as it is to a driver that leaves the sub-code alone: nothing is converted,
  // refused or heard, and the answer is 0
  const bool word = slot->plain || (slot->info && slot->info->arg == SubArg::Word && !slot->info->convertsBack &&
                                    slot->info->cache != SubCache::SameText);
  if (!word || !answered_.bits || answered_.Answers(subCode)) return false;
  answer = 0;
  return true;
}

// Most questions are answered here: from the cache, or as 0 for a sub-code the driver says
// it leaves alone; the rest, and every first answer of a cached sub-code, go on.
PrnWord CPrinter::IO_GetPrinterName(PrnWord parameter, int subCode, int extra) {
  if (unsigned(subCode) < unsigned(kSlotCount)) {
    const SubCodeSlot& slot = kSlots[std::size_t(subCode)];
    if (slot.cacheIndex >= 0) {
      const CacheEntry& entry = cache_[std::size_t(slot.cacheIndex)];
      if (entry.Holds(slot.once, parameter)) return entry.answer;
    } else if (session_ && prnIO_) {
      if (slot.plain) return CallPrinterFunction(parameter, subCode);
      if (slot.textIn && answered_.bits && !answered_.Answers(subCode))
        return UnheardText(*slot.info, parameter, subCode, extra);
    }
  }
  return AskPrinterFunction(parameter, subCode, extra);
}

[[gnu::noinline]] PrnWord CPrinter::AskPrinterFunction(PrnWord parameter, int subCode, int extra) {
  static_assert(kCachedCount == kCachedSubCodes, "one cache entry for each cached sub-code");
  const SubCodeSlot* slot = SlotFor(subCode);
  const SubCodeInfo* info = slot ? slot->info : (subCode >= kSlotCount ? FindSubCode(subCode) : nullptr);
  CacheEntry* cached = slot ? (slot->cacheIndex >= 0 ? &cache_[std::size_t(slot->cacheIndex)] : nullptr)
                            : CacheFor(subCode);
  if (cached && cached->Holds(info->cache == SubCache::Once, parameter)) return cached->answer;
  if (!HasEntry(PRNIO_GetPrinterName)) return 0;

  // Most sub-codes pass a word and take nothing back: they go to the driver as they are; so
  // does a text sub-code's null (a buffer to be filled excepted), with nothing to convert.
  if (!info || (info->arg == SubArg::Word && !info->convertsBack) ||
      (parameter == 0 && info->arg != SubArg::OutBuffer && subCode != subcode::DriverParameters)) {
    if (info && info->cache == SubCache::SameText) keptText_.valid = false;  // the driver hears another
    const PrnWord answer = CallPrinterFunction(parameter, subCode);
    if (cached) {
      cached->valid = true;
      cached->answer = answer;
      cached->parameter = parameter;
    }
    return answer;
  }
  return ConvertedPrinterFunction(*info, parameter, subCode, extra, cached);
}

struct CPrinter::TextIn {
  char16_t* wide = nullptr;
  unsigned page = plat::CP_ACP;
  std::size_t maxBytes = kSubCodeTextBytes - 1;
  const PRNIO_TEXTRECORD* record = nullptr;  // of the record sub-codes
};

// The font's page is asked here, for a text record's font even when it holds no text.
[[gnu::always_inline]] inline CPrinter::TextIn CPrinter::TextInFor(const SubCodeInfo& info, PrnWord parameter, int extra) {
  const SubArg kind = info.arg;
  TextIn in{FromPrnWord<char16_t>(parameter)};
  switch (kind) {
    case SubArg::Word:
    case SubArg::OutBuffer:
    case SubArg::Ansi:
      break;
    case SubArg::AnsiWithValues:
      in.maxBytes = kSubCodeTextBytes - 4;
      break;
    case SubArg::Utf8OrAnsiByFont:
      if (in.wide) in.page = Utf8ForFont(extra) ? plat::CP_UTF8 : plat::CP_ACP;
      break;
    case SubArg::Utf8OrNull:
    case SubArg::Utf8:
      in.page = plat::CP_UTF8;
      break;
    case SubArg::TextRecordByFont:
    case SubArg::TextRecordLowBytes:
      in.record = FromPrnWord<PRNIO_TEXTRECORD>(parameter);
      in.wide = in.record ? FromPrnWord<char16_t>(in.record->word[PRNIO_TEXTRECORD::kTextWord]) : nullptr;
      if (in.record && kind == SubArg::TextRecordByFont)
        in.page = TextCodePage(int(in.record->word[PRNIO_TEXTRECORD::kFontWord]));
      break;
  }
  return in;
}

// A text question the driver leaves alone: 0, as the driver would answer, after what the
// way to the driver does besides: the font's page asked, a text the page cannot carry refused.
[[gnu::noinline]] PrnWord CPrinter::UnheardText(const SubCodeInfo& info, PrnWord parameter, int subCode, int extra) {
  const TextIn in = TextInFor(info, parameter, extra);
  if (!in.wide) return 0;
  if (info.arg == SubArg::TextRecordLowBytes) {
    if (!drvhost::ToLowBytes(drvhost::WideAt(in.wide), in.maxBytes))
      Refuse(QuestionName(subCode) + ": the text holds a character above U+00FF");
    return 0;
  }
  if (!(plat::WritesAsciiAsItself(in.page) && PlainAsciiLength(in.wide)) &&
      !drvhost::ToDriverText(drvhost::WideAt(in.wide), in.page, in.maxBytes))
    RefuseText(QuestionName(subCode), in.page);
  return 0;
}

PrnWord CPrinter::ConvertedPrinterFunction(const SubCodeInfo& info, PrnWord parameter, int subCode, int extra,
                                           CacheEntry* cached) {
  const SubArg kind = info.arg;
  // The text room. A driver that writes into it may leave its text unterminated, so the
  // room is cleared whole for those; a text going only in is followed by four zero bytes
  // (its terminator and the three values some sub-codes put after it).
  std::array<char, kSubCodeTextBytes + 4> area;
  const bool driverWrites = kind == SubArg::OutBuffer || info.convertsBack;
  if (driverWrites) area.fill(0);
  PRNIO_TEXTRECORD record;
  PrnWord sent = parameter;
  const TextIn in = TextInFor(info, parameter, extra);
  const unsigned codePage = in.page;
  char16_t* const wide = in.wide;
  auto finish = [&](char* end) {
    if (!driverWrites) std::fill_n(end, 4, '\0');
    sent = ToPrnWord(area.data());
  };
  auto put = [&](const std::optional<std::string>& text) {
    if (!text) return false;
    finish(std::copy(text->begin(), text->end(), area.begin()));
    return true;
  };
  auto what = [subCode] { return QuestionName(subCode); };
  // The text into the room in the code page; false (and refused) when it cannot be carried.
  auto putText = [&](const char16_t* from, unsigned page, std::size_t maxBytes) {
    if (plat::WritesAsciiAsItself(page))
      if (const auto n = PlainAsciiLength(from)) {
        // what the conversion writes
        finish(std::transform(from, from + std::min(*n, maxBytes), area.begin(), [](char16_t c) { return char(c); }));
        return true;
      }
    const std::u16string_view text = drvhost::WideAt(from);
    auto converted = drvhost::ToDriverText(text, page, maxBytes);
    if (!converted) RefuseText(what(), page);
    return put(converted);
  };

  switch (kind) {
    case SubArg::Word:
      break;
    case SubArg::OutBuffer:
      sent = ToPrnWord(area.data());
      break;
    case SubArg::AnsiWithValues: {
      if (!wide) break;
      std::u16string_view text = drvhost::WideAt(wide);
      if (!putText(wide, codePage, in.maxBytes)) {
        if (info.cache == SubCache::SameText) keptText_.valid = false;  // a refusal is not kept
        return 0;
      }
      // the three values after the terminator are read only inside the caller's buffer
      std::size_t at = std::strlen(area.data()) + 1;
      for (std::size_t i = 0; i < 3; ++i)
        if (int(text.size() + 1 + i) < extra) area[at + i] = char(wide[text.size() + 1 + i] & 0xFF);
      break;
    }
    case SubArg::Ansi:
    case SubArg::Utf8OrAnsiByFont:
    case SubArg::Utf8OrNull:
    case SubArg::Utf8:
      if (wide && !putText(wide, codePage, in.maxBytes)) return 0;
      break;
    case SubArg::TextRecordByFont:
    case SubArg::TextRecordLowBytes: {
      if (!in.record) break;
      record = *in.record;
      if (kind == SubArg::TextRecordByFont) {
        if (wide && !putText(wide, codePage, in.maxBytes)) return 0;
      } else if (wide) {
        auto bytes = drvhost::ToLowBytes(drvhost::WideAt(wide), in.maxBytes);
        if (!bytes) {
          Refuse(what() + ": the text holds a character above U+00FF");
          return 0;
        }
        put(bytes);
      }
      record.word[PRNIO_TEXTRECORD::kTextWord] = wide ? ToPrnWord(area.data()) : 0;
      sent = ToPrnWord(&record);
      break;
    }
  }

  // the room of the caller's text, for the sub-codes that write back into it (measured for
  // those alone)
  const bool readsText = kind != SubArg::Word && kind != SubArg::OutBuffer;
  const std::size_t originalLength = readsText && info.convertsBack ? drvhost::WideAt(wide).size() : 0;
  // what the driver hears: the text, its terminator and the three values after it
  const std::string_view heard =
      info.cache == SubCache::SameText && wide ? std::string_view(area.data(), std::strlen(area.data()) + 4)
                                               : std::string_view();
  if (!heard.empty() && keptText_.Holds(subCode, answersStamp_, heard)) return keptText_.answer;
  PrnWord answer = CallPrinterFunction(sent, subCode);
  if (!heard.empty()) keptText_ = {true, subCode, answersStamp_, std::string(heard), answer, NextAnswersStamp()};

  if (info.convertsBack && wide) {
    switch (kind) {
      case SubArg::OutBuffer:
        drvhost::FromDriverText(wide, extra, std::string_view(area.data(), kSubCodeTextBytes), plat::CP_ACP);
        break;
      case SubArg::AnsiWithValues:
        drvhost::FromDriverText(wide, extra, std::string_view(area.data(), kSubCodeTextBytes), plat::CP_ACP);
        break;
      case SubArg::TextRecordLowBytes: {
        std::size_t n = std::min(originalLength, std::strlen(area.data()));
        for (std::size_t i = 0; i < n; ++i) wide[i] = char16_t(static_cast<unsigned char>(area[i]));
        wide[n] = 0;
        break;
      }
      default:  // back the way it went, into the room the caller's text had
        drvhost::FromDriverText(wide, int(originalLength + 1), std::string_view(area.data(), kSubCodeTextBytes),
                                codePage);
        break;
    }
  }

  if (subCode == subcode::DriverParameters) {
    const std::u16string_view given = wide ? drvhost::WideAt(wide) : std::u16string_view();
    if (parametersStamp_ != driverStamp_ || given != parameters_) {
      // new parameters: nothing the driver said before holds
      ClearCache();
      driverStamp_ = NextAnswersStamp();
      parameters_.assign(given);
      parametersStamp_ = driverStamp_;
    }
  } else if (cached) {
    cached->valid = true;
    cached->answer = answer;
    cached->parameter = parameter;
  }
  return answer;
}

void CPrinter::ConvertSpecialCharacters(char16_t* text, int size) {
  IO_GetPrinterName(ToPrnWord(text), subcode::ConvertSpecialChars, size);
}
