// The driver's requests to the engine (driver server codes).
#include <algorithm>
#include <cstring>
#include <string>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/GuiIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/labelif/ILabel.h"
#include "engine/core/language/Language.h"
#include "engine/core/setup/SetupBlock.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/printing/driver/DriverText.h"
#include "engine/printing/driver/Printer.h"
#include "engine/core/workspace/Stores.h"
#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"
#include "platform/ini/Profile.h"
#include "platform/text/Codepage.h"

namespace {

// The 8-bit text of a server code parameter, at most `max` bytes.
std::string Text8(PrnWord parameter, std::size_t max) {
  const char* s = FromPrnWord<const char>(parameter);
  return s ? std::string(s, strnlen(s, max)) : std::string();
}

// Writes a text over a parameter of `size` bytes (terminator included).
void Put8(PrnWord parameter, std::string_view text, std::size_t size) {
  char* out = FromPrnWord<char>(parameter);
  if (!out || size == 0) return;
  std::size_t n = std::min(text.size(), size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = 0;
}

// ANSI for the driver; a character the code page lacks becomes its default character, as
// the driver asked for the engine's text and gets the nearest it can carry.
std::string Ansi(std::u16string_view text) { return plat::FromUtf16(text, plat::CP_ACP); }

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }

std::u16string UpperCut(std::u16string_view s, std::size_t n) {
  std::u16string out(s.substr(0, n));
  for (auto& c : out) c = Upper(c);
  return out;
}

// A server code and the printer's answer to it (CPrinter::PrinterServer).
struct ServerRow {
  int code;
  int (*handler)(CPrinter& printer, int code, PrnWord parameter);
};

template <std::size_t N>
constexpr bool InServerCodeOrder(const ServerRow (&rows)[N]) {
  for (std::size_t i = 1; i < N; ++i)
    if (rows[i - 1].code >= rows[i].code) return false;
  return true;
}

// Takes a table in code order.
template <std::size_t N>
constexpr const ServerRow* FindServerCode(const ServerRow (&rows)[N], int code) {
  const auto* end = rows + N;
  const auto* at = std::lower_bound(rows, end, code, [](const ServerRow& r, int c) { return r.code < c; });
  return at != end && at->code == code ? at : nullptr;
}

using DrawFn = int (*)(HDC, RECT*, int, const char*, int, int, int, int, COLORREF, int, int);

struct BarDrawer {
  char letter;
  unsigned family;
  DrawFn draw;
  enum Options { kNone, kWord, kCode128, kEan128, kVariant16 } options;
};

constexpr BarDrawer kDrawers[] = {
    {'d', OVBAR_CODABAR, OVBar_DrawCodabar, BarDrawer::kNone},
    {'e', OVBAR_CODE39, OVBar_DrawCode39, BarDrawer::kNone},
    {'v', OVBAR_CODE39, OVBar_DrawCode39, BarDrawer::kNone},
    {'f', OVBAR_INTERLEAVED25, OVBar_DrawInterleave2_5, BarDrawer::kNone},
    {'s', OVBAR_ITF, OVBar_DrawInterleave2_5, BarDrawer::kNone},
    {'g', OVBAR_EAN13, OVBar_DrawEAN13, BarDrawer::kWord},
    {'h', OVBAR_EAN8, OVBar_DrawEAN8, BarDrawer::kWord},
    {'i', OVBAR_INDUSTRIAL25, OVBar_DrawIndustrial2_5, BarDrawer::kNone},
    {'|', OVBAR_INDUSTRIAL25_WIDE, OVBar_DrawIndustrial2_5, BarDrawer::kVariant16},
    {'j', OVBAR_MATRIX25, OVBar_DrawMatrix2_5, BarDrawer::kNone},
    {'l', OVBAR_CODE128, OVBar_DrawCode128, BarDrawer::kCode128},
    {'q', OVBAR_EAN128, OVBar_DrawCode128, BarDrawer::kEan128},
    {'m', OVBAR_UPCA, OVBar_DrawUPCA, BarDrawer::kWord},
    {'n', OVBAR_UPCE, OVBar_DrawUPCE, BarDrawer::kWord},
    {'o', OVBAR_ADDON2, OVBar_DrawAddOn2, BarDrawer::kNone},
    {'p', OVBAR_ADDON5, OVBar_DrawAddOn5, BarDrawer::kNone},
    {'r', OVBAR_CODE93, OVBar_DrawCode93, BarDrawer::kNone},
    {'t', OVBAR_CODE32, OVBar_DrawCode32, BarDrawer::kNone},
    {'u', OVBAR_MSI, OVBar_DrawMSI, BarDrawer::kWord},
    {'w', OVBAR_MS7, nullptr, BarDrawer::kNone},
};

const BarDrawer* DrawerFor(int letter) {
  for (const auto& d : kDrawers)
    if (d.letter == letter) return &d;
  return nullptr;
}

}  // namespace

int CPrinter::GetQuietZones(int typeLetter, int value, int enabled, int engineOnly) {
  if (!enabled) return 0;
  if (!engineOnly) {
    PrnWord answer =
        IO_GetPrinterName(PrnWord(typeLetter & 0xFFFF) | (PrnWord(value - 150) << 16), subcode::QuietZones, 0);
    if (answer != 0) return int(answer);
  }
  if (typeLetter == 'z') return 0;
  const BarDrawer* d = DrawerFor(typeLetter);
  return d ? OVBar_GetQuietZoneLgForBarcode(d->family) & 0xFFFF : 0;
}

int CPrinter::pSrvBarcode(const tagBARCODEINFO* request) {
  if (!request) return 0;
  tagBARCODEINFO info = *request;
  info.colour = pendingColour_;
  pendingColour_ = 0;
  int letter = info.type;
  if (letter == 's' && !(IO_GetPrinterName(0, subcode::Capabilities, 0) & prncap::kItf)) letter = 'f';
  if (letter == 'x') letter = 'q';
  const BarDrawer* drawer = DrawerFor(letter);
  if (!drawer || !info.data) return 0;

  IPrinterLabel::BarcodeDrawing settings = label_ ? label_->CurrentBarcode() : IPrinterLabel::BarcodeDrawing{};
  int quiet = GetQuietZones(letter, settings.quietValue, settings.quietEnabled, settings.engineOnly);
  std::string text(info.data, strnlen(info.data, 5000));
  int flags = info.flags;
  if (!settings.engineOnly) {
    std::string prefix = Ansi(settings.prefix).substr(0, 400);
    text = prefix + "," + text;
    flags |= int(0x80000000u);
  }
  int options = 0;
  switch (drawer->options) {
    case BarDrawer::kNone:
      break;
    case BarDrawer::kWord:
      options = info.options;
      break;
    case BarDrawer::kCode128:
      options = info.options & 4;
      break;
    case BarDrawer::kEan128:
      options = ((info.options & ~3) & 15) + ((info.options & 2) ? 3 : 1);
      break;
    case BarDrawer::kVariant16:
      options = 16;
      break;
  }
  HDC dc = reinterpret_cast<HDC>(info.dc);
  if (letter == 'w')
    return OVBar_DrawMS7(dc, info.rect, info.rotation, text.c_str(), info.height, info.ratio, flags, 0, 8, info.colour);
  return drawer->draw(dc, info.rect, info.rotation, text.c_str(), info.height, info.ratio, flags, options, info.colour,
                      quiet & 0xFF, (quiet >> 8) & 0xFF);
}

int CPrinter::CheckDataCharAgainstFormatChar(int ch, char16_t format) {
  CWorkspace* ws = label_ ? label_->PrinterWorkspace() : nullptr;
  const tagINIFILE_SETUPDATA* setup = ws ? ws->SetupBlock() : nullptr;
  const char16_t any = setup ? setup->FORMCHAR_ACCEPTALL : u'_';
  const char16_t alnum = setup ? setup->FORMCHAR_ALPHANUM : u'\\';
  const char16_t upper = setup ? setup->FORMCHAR_UPPERCASE : u'|';
  const char16_t signedDigit = setup ? setup->FORMCHAR_SIGNEDDECDIGIT : u'~';
  const char16_t digit = setup ? setup->FORMCHAR_DECDIGIT : u'^';
  const bool isDigit = ch >= '0' && ch <= '9';
  const bool isLetter = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
  if (format == digit) return isDigit;
  if (format == any) return 1;
  if (format == alnum) return isDigit || isLetter;
  if (format == upper) return ch >= 'A' && ch <= 'Z';
  if (format == signedDigit) return isDigit || ch == '-' || ch == '+';
  return ch == format;
}

int CPrinter::MakeDateTimeFromLabelFormat(TIMEDATE_struc* out, const char* text) {
  if (!label_ || !text) return 0;
  std::u16string wide = plat::AnsiToUtf16(std::string(text, strnlen(text, kServerTextBytes)));
  wide.resize(kServerTextBytes + 1, u'\0');
  tagLABEL_PRINTER& state = State();
  state.year = 0;
  label_->ExpandSpecialFields(wide.data(), kServerTextBytes + 1);
  if (state.year == 0) return 0;
  *out = TIMEDATE_struc{state.year,
                        std::uint8_t(state.month),
                        std::uint8_t(state.day),
                        std::int8_t(state.dayOfWeek),
                        std::uint8_t(state.hour),
                        std::uint8_t(state.minute),
                        std::int8_t(state.second),
                        0};
  IO_GetPrinterName(ToPrnWord(out), subcode::DateTime, 0);
  return 1;
}

int CPrinter::PrinterPorts(PrnWord parameter) {
  const char* in = FromPrnWord<const char>(parameter);
  CWorkspace* ws = label_ ? label_->PrinterWorkspace() : nullptr;
  IPrinterStore* printers = ws ? ws->Printers() : nullptr;
  if (!in) return 0;
  // the driver names, each terminated, an empty one ends the list
  bool withParameters = false;
  std::vector<std::u16string> names;
  std::size_t at = 0;
  if (in[0] == '?') {
    withParameters = true;
    at = 1;
  }
  while (at < kPrinterPortsBytes && in[at]) {
    std::size_t n = strnlen(in + at, kPrinterPortsBytes - at);
    names.push_back(UpperCut(plat::AnsiToUtf16(std::string_view(in + at, n)), 80));
    at += n + 1;
  }
  std::string out;
  int count = 0;
  for (int slot = 0; printers && slot < IPrinterStore::kSlots; ++slot) {
    PrinterSlotTexts p;
    if (!printers->GetSlotTexts(slot, p)) continue;
    bool counts;
    if (!printerFilter_.empty()) {
      counts = std::find(printerFilter_.begin(), printerFilter_.end(), slot) != printerFilter_.end();
    } else if (p.driverName.empty()) {
      counts = false;
    } else {
      counts = names.empty() || std::find(names.begin(), names.end(), UpperCut(p.driverName, 80)) != names.end();
    }
    if (!counts || p.port.empty()) continue;
    std::string entry = Ansi(p.port);
    if (withParameters) entry += "[" + Ansi(p.driverParameters) + "]";
    // the list and its final empty text must fit the driver's buffer
    if (out.size() + entry.size() + 2 > kPrinterPortsBytes) break;
    out += entry;
    out.push_back('\0');
    ++count;
  }
  out.push_back('\0');
  std::memcpy(FromPrnWord<char>(parameter), out.data(), out.size());
  return count;
}

int CPrinter::PrinterServer(int code, PrnWord parameter) {
  // a local class of the member: its handlers reach the printer as the member does
  struct Serve {
    static CGuiIf* Gui(CPrinter& p) { return p.label_ ? p.label_->PrinterGuiIf() : nullptr; }
    static CWorkspace* Workspace(CPrinter& p) { return p.label_ ? p.label_->PrinterWorkspace() : nullptr; }

    static int DrawBarcode(CPrinter& p, int, PrnWord parameter) {
      return p.pSrvBarcode(FromPrnWord<const tagBARCODEINFO>(parameter));
    }
    static int BarcodeLength(CPrinter& p, int, PrnWord parameter) {
      auto* request = FromPrnWord<const tagBCLENGTH>(parameter);
      if (!request || !p.label_) return 0;
      std::u16string data =
          plat::AnsiToUtf16(request->data ? std::string(request->data, strnlen(request->data, 5000)) : std::string());
      return p.label_->BarcodeLength(request->type, request->moduleWidth, request->value, request->option1,
                                     request->option2, data);
    }
    static int UpcECheckDigit(CPrinter&, int, PrnWord parameter) {
      return parameter ? OVBar_CalcUPCEcheckDigit(Text8(parameter, kServerTextBytes).c_str()) : 0;
    }
    static int ExpandText(CPrinter& p, int, PrnWord parameter) {
      if (!p.label_ || !parameter) return 0;
      // a terminated ASCII text without a special field would come back as it went
      const std::string_view given(FromPrnWord<const char>(parameter),
                                   strnlen(FromPrnWord<const char>(parameter), kServerTextBytes));
      if (given.size() < std::size_t(kServerTextBytes) && !ILabel::HasSpecialFields(given) &&
          plat::PlainAsciiIn(given, plat::CP_ACP))
        return 1;
      std::u16string wide = plat::AnsiToUtf16(Text8(parameter, kServerTextBytes));
      wide.resize(kServerTextBytes + 1, u'\0');
      p.label_->ExpandSpecialFields(wide.data(), kServerTextBytes + 1);
      Put8(parameter, Ansi(drvhost::WideAt(wide.c_str())), kServerTextBytes + 1);
      return 1;
    }
    static int Code128(CPrinter&, int, PrnWord parameter) {
      if (!parameter) return 0;
      const char* p = FromPrnWord<const char>(parameter);
      unsigned char symbols[OVBAR_CODE128_BUFFER] = {};
      OVBar_EncodeShortestCode128FromAscii(symbols, Text8(parameter + 1, kServerTextBytes).c_str(), p[0]);
      std::size_t n = 0;
      while (n < sizeof symbols && symbols[n] != 255) ++n;
      std::memcpy(FromPrnWord<char>(parameter), symbols, std::min(n + 1, sizeof symbols));
      return 0;
    }
    static int Code93(CPrinter&, int, PrnWord parameter) {
      if (!parameter) return 0;
      char internal[OVBAR_CODE93_BUFFER] = {};
      int ok = 0;
      OVBar_MakeInternalCode93(internal, Text8(parameter, kServerTextBytes).c_str(), &ok);
      Put8(parameter, std::string_view(internal, strnlen(internal, sizeof internal)), kServerTextBytes + 1);
      return 1;
    }
    static int DateTimeText(CPrinter& p, int, PrnWord parameter) {
      TIMEDATE_struc date{};
      return p.MakeDateTimeFromLabelFormat(&date, FromPrnWord<const char>(parameter));
    }
    static int BarcodeColour(CPrinter& p, int, PrnWord parameter) {
      p.pendingColour_ = std::uint32_t(parameter);
      return 1;
    }
    static int StartBitmapStatus(CPrinter& p, int, PrnWord parameter) {
      if (CGuiIf* gui = Gui(p)) gui->StartBitmapPrintStatus(parameter);
      return 1;
    }
    static int UpdateBitmapStatus(CPrinter& p, int, PrnWord parameter) {
      if (CGuiIf* gui = Gui(p)) gui->UpdateBitmapPrintStatus(parameter);
      return 1;
    }
    static int EndBitmapStatus(CPrinter& p, int, PrnWord) {
      if (CGuiIf* gui = Gui(p)) gui->Send(guiif::kEndBitmapPrintStatus, nullptr);
      return 1;
    }
    static int FormatValues(CPrinter& p, int, PrnWord) {
      return p.label_ ? p.label_->FormatValue(0) + (p.label_->FormatValue(1) << 8) : 0;
    }
    static int PrintError(CPrinter& p, int, PrnWord parameter) { return p.PrintError(int(parameter)); }
    static int DateBuffer(CPrinter& p, int code, PrnWord parameter) {
      return p.label_ && parameter ? p.label_->FillDateBuffer(code, parameter) : 0;
    }
    static int DayCodes(CPrinter& p, int, PrnWord parameter) { return p.DayCodes(parameter); }
    static int VariableBitmaps(CPrinter& p, int, PrnWord) { return p.label_ && p.label_->HasVariableBitmaps() ? 2 : 1; }
    static int PrinterPorts(CPrinter& p, int, PrnWord parameter) { return p.PrinterPorts(parameter); }
    static int HostRequest(CPrinter& p, int, PrnWord parameter) {
      CWorkspace* ws = Workspace(p);
      CWorkspace::DriverRequestFunction handler = ws ? ws->DriverRequestHandler() : nullptr;
      return handler ? int(handler(&p, std::intptr_t(parameter))) : 0;
    }
    static int ClearStop(CPrinter& p, int, PrnWord) {
      if (p.label_) p.label_->ClearJobStop();
      return 1;
    }
    static int CheckFormatChar(CPrinter& p, int, PrnWord parameter) {
      return p.CheckDataCharAgainstFormatChar(int(parameter & 0xFFFF), char16_t((parameter >> 16) & 0xFFFF));
    }
    static int DigitFormatChar(CPrinter& p, int, PrnWord) {
      CWorkspace* ws = Workspace(p);
      return ws && ws->SetupBlock() ? ws->SetupBlock()->FORMCHAR_DECDIGIT : u'^';
    }
    static int FieldRequest(CPrinter& p, int, PrnWord parameter) {
      auto* request = FromPrnWord<PRNIO_FIELDREQUEST>(parameter);
      if (!request || request->size != kFieldRequestSize || !p.label_) return 0;
      std::u16string name, text;
      if (!p.label_->FieldNameAndText(request->index, name, text)) return 0;
      Put8(ToPrnWord(request->name), Ansi(name), sizeof request->name);
      Put8(ToPrnWord(request->text), Ansi(text), sizeof request->text);
      return 1;
    }
    static int DbFieldRequest(CPrinter& p, int, PrnWord parameter) {
      return p.DatabaseFieldRequest(FromPrnWord<PRNIO_DBFIELDREQUEST>(parameter));
    }
    static int SetModified(CPrinter& p, int, PrnWord) {
      if (p.label_) p.label_->SetLabelModified();
      return 1;
    }
    static int WorkspaceFlag(CPrinter&, int, PrnWord) { return 1; }
    static int ChangeStamp(CPrinter& p, int, PrnWord parameter) {
      auto* value = FromPrnWord<std::uint32_t>(parameter);
      if (!value || !p.label_) return 0;
      std::uint32_t stamp = p.label_->ChangeStamp();
      if (*value == stamp) return 0;
      *value = stamp;
      return 1;
    }
    static int FormatWord17(CPrinter& p, int, PrnWord) { return p.label_ && p.label_->FormatWord17() ? 0 : 1; }
    static int Ean128Readable(CPrinter&, int, PrnWord parameter) {
      if (!parameter) return 0;
      char readable[OVBAR_HUMAN_READABLE_BUFFER] = {};
      OVBar_MakeHumanReadableEAN128(readable, Text8(parameter, kServerEan128Bytes).c_str(), 1, 0);
      Put8(parameter, std::string_view(readable, strnlen(readable, sizeof readable)), kServerEan128Bytes + 1);
      return 1;
    }
    static int DriverLanguage(CPrinter& p, int, PrnWord parameter) {
      return p.DriverLanguageFunction(FromPrnWord<tagDRIVER_LANGUAGE_PARAMETERS>(parameter));
    }
    static int PrinterNotReading(CPrinter& p, int, PrnWord parameter) { return p.PrinterNotReading(parameter != 0); }
  };
  // one row per server code the engine answers, in code order; any other code answers 0
  static constexpr ServerRow kServerCodes[] = {
      {SRV_DrawBarcode, Serve::DrawBarcode},
      {SRV_BarcodeLength, Serve::BarcodeLength},
      {SRV_UpcECheckDigit, Serve::UpcECheckDigit},
      {SRV_ExpandText, Serve::ExpandText},
      {SRV_Code128, Serve::Code128},
      {SRV_Code93, Serve::Code93},
      {SRV_DateTimeText, Serve::DateTimeText},
      {SRV_BarcodeColour, Serve::BarcodeColour},
      {SRV_StartBitmapStatus, Serve::StartBitmapStatus},
      {SRV_UpdateBitmapStatus, Serve::UpdateBitmapStatus},
      {SRV_EndBitmapStatus, Serve::EndBitmapStatus},
      {SRV_FormatValues, Serve::FormatValues},
      {SRV_PrintError, Serve::PrintError},
      {SRV_RollOver, Serve::DateBuffer},
      {SRV_ShiftCodes, Serve::DateBuffer},
      {SRV_SpecialNames, Serve::DateBuffer},
      {SRV_DayCodes, Serve::DayCodes},
      {SRV_VariableBitmaps, Serve::VariableBitmaps},
      {SRV_PrinterPorts, Serve::PrinterPorts},
      {SRV_HostRequest, Serve::HostRequest},
      {SRV_ClearStop, Serve::ClearStop},
      {SRV_CheckFormatChar, Serve::CheckFormatChar},
      {SRV_DigitFormatChar, Serve::DigitFormatChar},
      {SRV_FieldRequest, Serve::FieldRequest},
      {SRV_DbFieldRequest, Serve::DbFieldRequest},
      {SRV_SetModified, Serve::SetModified},
      {SRV_WorkspaceFlag, Serve::WorkspaceFlag},
      {SRV_ChangeStamp, Serve::ChangeStamp},
      {SRV_FormatWord17, Serve::FormatWord17},
      {SRV_Ean128Readable, Serve::Ean128Readable},
      {SRV_DriverLanguage, Serve::DriverLanguage},
      {SRV_PrinterNotReading, Serve::PrinterNotReading},
  };
  static_assert(InServerCodeOrder(kServerCodes));
  const ServerRow* row = FindServerCode(kServerCodes, code);
  return row ? row->handler(*this, code, parameter) : 0;
}

int CPrinter::DatabaseFieldRequest(PRNIO_DBFIELDREQUEST* request) {
  if (!request || !label_) return 0;
  const bool byName = request->mode == 1;
  // the name is read within its own 100 bytes, never on into the value after it
  std::u16string name =
      byName ? plat::AnsiToUtf16(std::string(request->name, strnlen(request->name, sizeof request->name))) : u"";
  std::u16string value;
  if (!label_->DatabaseColumn(byName, request->column, name, value)) return 0;
  if (!byName) Put8(ToPrnWord(request->name), Ansi(name), sizeof request->name);
  Put8(ToPrnWord(request->value), Ansi(value), sizeof request->value);
  return 1;
}

int CPrinter::DriverLanguageFunction(tagDRIVER_LANGUAGE_PARAMETERS* request) {
  if (!request) return 0;
  switch (request->operation) {
    case 0: {
      driverLanguage_.reset();
      request->result = 0;
      CWorkspace* ws = label_ ? label_->PrinterWorkspace() : nullptr;
      char16_t code[8] = {};
      if (!ws || !ws->Language().GetCurrentLanguage(code, 3)) return 1;
      std::u16string name = plat::AnsiToUtf16(std::string(request->name, strnlen(request->name, sizeof request->name)));
      // the name picks a file in the driver folder, nothing outside it
      if (name.empty() || name.find_first_of(u"/\\") != std::u16string::npos ||
          name.find(u"..") != std::u16string::npos)
        return 1;
      auto language = std::make_unique<CLanguage>();
      language->Init(name.c_str(), (name + u"???.lng").c_str(), &ws->SqlEngine());
      std::u16string file = plat::Utf8ToUtf16((DriverFolder() / "").string()) + name + code + u".lng";
      if (language->LoadLanguage(file.c_str(), request->table) == 1) {
        driverLanguage_ = std::move(language);
        request->result = 1;
      }
      return 1;
    }
    case 1:
      request->result = driverLanguage_ ? 1 : 0;
      driverLanguage_.reset();
      return 1;
    case 2:
      request->result = driverLanguage_ && request->buffer && request->size > 0 &&
                                driverLanguage_->LoadStringW(request->textId, request->buffer, request->size - 1)
                            ? 1
                            : 0;
      return 1;
    default:
      return 0;
  }
}

int CPrinter::DayCodes(PrnWord parameter) {
  char* out = FromPrnWord<char>(parameter);
  if (!out) return 0;
  std::u16string file = label_ ? plat::Utf8ToUtf16(label_->DateSettingsFile().string()) : std::u16string();
  std::u16string codes;
  for (int day = 1; day <= 7; ++day) {
    char16_t def[2] = {char16_t(u'A' + day - 1), 0};
    char16_t value[64] = {};
    std::u16string key = u"Day" + plat::Utf8ToUtf16(std::to_string(day));
    if (!file.empty()) plat::GetPrivateProfileStringW(u"Daycodes", key.c_str(), def, value, 64, file.c_str());
    // an empty value would end the text early: the day keeps its default letter
    codes.push_back(value[0] ? value[0] : def[0]);
  }
  std::string bytes = Ansi(codes);
  bytes.resize(7, '?');
  std::memcpy(out, bytes.c_str(), 8);
  return 1;
}

// The slot is the one told first, also when the label has moved to another since.
int CPrinter::PrinterNotReading(bool notReading) {
  CWorkspace* ws = label_ ? label_->PrinterWorkspace() : nullptr;
  if (!ws || notReading == (notReadingSlot_ >= 0)) return 1;
  if (notReading) {
    notReadingSlot_ = label_->PrinterSlot();
    ws->SetPrinterNotReading(notReadingSlot_, true);
  } else {
    ws->SetPrinterNotReading(notReadingSlot_, false);
    notReadingSlot_ = -1;
  }
  return 1;
}

int CPrinter::PrintError(int stop) {
  if (label_ && label_->PrintErrorGoesToHost(stop)) {
    if (CAppIf* app = label_->PrinterAppIf()) {
      tagHOSTBLOCK block;
      block.w[0] = reinterpret_cast<HostWord>(this);
      app->Send(appif::kPrintError, &block);
    }
    return 1;
  }
  CWorkspace* ws = label_ ? label_->PrinterWorkspace() : nullptr;
  CGuiIf* gui = label_ ? label_->PrinterGuiIf() : nullptr;
  if (!gui) return 1;
  char16_t first[256] = {}, second[256] = {};
  if (ws) {
    ws->Language().LoadStringW(662, first, 255);
    ws->Language().LoadStringW(2173, second, 255);
  }
  std::u16string message = std::u16string(first) + u": " + second;
  gui->DisplayErrorMessage(message.c_str());
  return 1;
}
