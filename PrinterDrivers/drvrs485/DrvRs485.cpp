// The labeller driver module: its operations on the driver frame, and the port exports
// through which a program holding a labeller port uses the driver as its port layer.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "PrinterDrivers/drvrs485/Rs485Driver.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "PrinterDrivers/framework/util/DriverSystem.h"
#include "PrinterDrivers/shared/DriverModule.h"

namespace {

constexpr int kDefaultStatusTimeout = 1000;

void CleanUp(PRNIO_SESSION* s) {
  Rs485State& z = State(s);
  z.utilMode = true;
  Rs485ClosePort(z);
  z.utilMode = false;
  Rs485ClosePort(z);
  SessionReleasePorts(s);
  Rs485StopNotices(z);
  Rs485DropParamsPage(z);
}

void Opened(Rs485Session& s) {
  Rs485ApplySettings(*s.state, true);
  Rs485UseLanguage(*s.state);
}
// the record the ordinal entries share starts as a fresh session does, at the default model
void BuiltinReady(Rs485State& z) { z.geometry = Rs485GeometryOf('A'); }

PrnWord MaxWidth(PRNIO_SESSION* s, const PrnWord*) { return State(s).geometry.headDots; }
PrnWord MaxHeight(PRNIO_SESSION* s, const PrnWord*) { return State(s).geometry.maxLengthDots; }

// The corner of the rectangle the rotation names; the x value out first, the y value out
// second and as the answer.
PrnWord PrintOrigin(PRNIO_SESSION*, const PrnWord* a) {
  const auto* r = FromPrnWord<const PrnRect>(a[3]);
  if (!r) return 0;
  const int rotation = int(a[2]);
  const bool right = rotation == 1 || rotation == 2, bottom = rotation == 2 || rotation == 3;
  const int x = right ? r->right : r->left, y = bottom ? r->bottom : r->top;
  if (auto* out = FromPrnWord<std::int32_t>(a[4])) *out = x;
  if (auto* out = FromPrnWord<std::int32_t>(a[5])) *out = y;
  return PrnWord(y);
}
PrnWord ToPrinter(PRNIO_SESSION* s, const PrnWord* a) {
  auto* out = FromPrnWord<PrnRect>(a[0]);
  RectActualToPrinter(s, out, FromPrnWord<const PrnRect>(a[1]));
  return PrnWord(out->bottom);
}
PrnWord ToActual(PRNIO_SESSION* s, const PrnWord* a) {
  auto* out = FromPrnWord<PrnRect>(a[0]);
  RectPrinterToActual(s, out, FromPrnWord<const PrnRect>(a[1]));
  return PrnWord(out->bottom);
}

int Attach(const std::filesystem::path& file) {
  std::string base = file.filename().string();
  base = base.substr(0, base.find('.'));
  for (char& c : base) c = char(std::toupper(static_cast<unsigned char>(c)));
  if (base != "DRVRS485") return 0;
  Rs485ReadModelIni(file.parent_path());
  return 1;
}

constexpr DriverOperation kOperations[] = {
    {PRNIO_StartPrintLabel, &Rs485StartPrintLabel},
    {PRNIO_NextLabel, &AnswerOne<Rs485NextLabel>, &Rs485NextLabel},
    {PRNIO_EndPrintLabel, &AnswerOne<Rs485EndPrintLabel>, &Rs485EndPrintLabel},
    {PRNIO_pBarCode, &Rs485BarcodeField},
    {PRNIO_pText, &Rs485TextField},
    {PRNIO_ActualToPrinter, &AnswerOne<ToPrinter>, &ToPrinter},
    {PRNIO_PrinterToActual, &AnswerOne<ToActual>, &ToActual},
    {PRNIO_GetPrintOrigin, &AnswerOne<PrintOrigin>, &PrintOrigin},
    {PRNIO_GetPrintMaxWidth, &MaxWidth},
    {PRNIO_GetPrintMaxHeight, &MaxHeight},
    {PRNIO_FieldCharStep, &AnswerOne<Rs485FieldCharStep>, &Rs485FieldCharStep},
    {PRNIO_PrinterEnumFonts, &Rs485EnumFonts},
    {PRNIO_pBitBlt, &Rs485BitBlt},
    {PRNIO_pRectangle, &Rs485Rectangle},
    {PRNIO_pLine, &Rs485Line},
    {PRNIO_pCircle, &Rs485Circle},
};

constexpr DriverModuleDef<Rs485Session> kModule{
    .builtinFactor = 76,  // the default model's dots per 10 mm
    .operations = kOperations,
    .usePrinterFunction = &UseRs485PrinterFunction,
    .opened = &Opened,
    .cleanUp = &CleanUp,
    .processAttach = &Attach,
    .builtinReady = &BuiltinReady,
};
using Rs485DriverModule = DriverModule<Rs485Session, kModule>;

// The session of an export: the one handed in, else the built-in one.
Rs485State& Of(PRNIO_SESSION* s) { return s ? State(s) : Rs485DriverModule::BuiltinState(); }

// Runs with the holder's side of the session as the current port.
template <class F>
auto OnHolderSide(Rs485State& z, F&& f) {
  z.utilMode = true;
  auto result = f();
  z.utilMode = false;
  return result;
}

template <class F>
PrnWord Guarded(const char* name, F&& f) {
  return plat::GuardEntry(drvframe::kEntryModule, name, PrnWord{0}, std::forward<F>(f));
}

}  // namespace

OVN_EXPORT PrnWord PortOpen(PrnWord owner, const char* text, PrnWord value, PRNIO_SESSION* session) {
  return Guarded("PortOpen", [&]() -> PrnWord {
    if (!owner || !text) return 0;
    Rs485State& z = Of(session);
    std::string name = text;
    std::string host;
    int tcpPort = 0;
    if (drvutil::ReadTcpIpPortSettings(text, host, &tcpPort)) name = "IP:" + host + ":" + std::to_string(tcpPort);
    z.readAheadCount = 0;
    if (z.settings.ipStatusTimeout == 0) z.settings.ipStatusTimeout = kDefaultStatusTimeout;
    // the holder hears on its own socket when a print job wants the port
    Rs485ListenForNotices(z, owner);
    Rs485ClassifyPort(z, z.util, name);
    z.util.value = int(value);
    z.util.comFlow = 0;
    const int opened = OnHolderSide(
        z, [&] { return Rs485OpenPort(z, rs485::ThisProcess(z.noticeName), unsigned(z.settings.ipStatusTimeout)); });
    return opened > 0 ? owner : 0;
  });
}

OVN_EXPORT PrnWord PortClose(PrnWord owner, PRNIO_SESSION* session) {
  return Guarded("PortClose", [&]() -> PrnWord {
    if (!owner) return 0;
    Rs485State& z = Of(session);
    return OnHolderSide(z, [&] { return Rs485ClosePort(z); }) ? 1 : 0;
  });
}

OVN_EXPORT PrnWord PortReady(PrnWord, PRNIO_SESSION* session) {
  return Guarded("PortReady", [&]() -> PrnWord {
    Rs485State& z = Of(session);
    OnHolderSide(z, [&] {
      while (z.readAheadCount < kReadAheadBytes &&
             Rs485ReadBytes(z, reinterpret_cast<char*>(z.readAhead) + z.readAheadCount, 1) == 1)
        ++z.readAheadCount;
      return 0;
    });
    return z.readAheadCount;
  });
}

OVN_EXPORT PrnWord PortRead(PrnWord, char* buffer, PrnWord length, PRNIO_SESSION* session) {
  return Guarded("PortRead", [&]() -> PrnWord {
    Rs485State& z = Of(session);
    if (!buffer || length <= 0) return 0;
    if (z.readAheadCount > 0) {
      const int n = std::min(int(length), z.readAheadCount);
      std::memcpy(buffer, z.readAhead, std::size_t(n));
      std::memmove(z.readAhead, z.readAhead + n, std::size_t(z.readAheadCount - n));
      z.readAheadCount -= n;
      return n;
    }
    return OnHolderSide(z, [&] { return Rs485ReadBytes(z, buffer, int(length)); });
  });
}

OVN_EXPORT PrnWord PortWrite(PrnWord, const char* data, PrnWord length, PRNIO_SESSION* session) {
  return plat::GuardEntry(drvframe::kEntryModule, "PortWrite", PrnWord{-1}, [&]() -> PrnWord {
    Rs485State& z = Of(session);
    if (!data || length < 0) return -1;
    const bool written = OnHolderSide(z, [&] { return Rs485WriteRaw(z, std::string_view(data, std::size_t(length))); });
    return written ? length : -1;
  });
}

// The information dialogs, for the engine and the labeller's utility.
OVN_EXPORT PrnWord fnModelInfo(PrnWord owner, PRNIO_SESSION* session) {
  return Guarded("fnModelInfo", [&]() -> PrnWord { return Rs485ShowInfo(Of(session), Rs485Info::kModel, owner); });
}
OVN_EXPORT PrnWord fnDriverInfo(PrnWord owner, PRNIO_SESSION* session) {
  return Guarded("fnDriverInfo", [&]() -> PrnWord { return Rs485ShowInfo(Of(session), Rs485Info::kDriver, owner); });
}
OVN_EXPORT PrnWord fnCountryInfo(PrnWord owner, PRNIO_SESSION* session) {
  return Guarded("fnCountryInfo", [&]() -> PrnWord { return Rs485ShowInfo(Of(session), Rs485Info::kCountry, owner); });
}

OVN_EXPORT PrnWord fnEtipack(PrnWord owner, PRNIO_SESSION* session) {
  return Guarded("fnEtipack", [&]() -> PrnWord { return Rs485ShowInfo(Of(session), Rs485Info::kPanel, owner); });
}

// The size of a character of a resident font in 0.1 mm (width, height) on the module's own
// session: the absolute size as it came, the scalable font's the magnification's number, the
// others' the cell times the magnification. The engine does not use it.
OVN_EXPORT PrnWord GetPrinterFontSize(std::int32_t* out, int font, int width, int height) {
  // the module's own record is set up once the module has started
  if (!plat::GuardEntry(drvframe::kEntryModule, "GetPrinterFontSize", 0, [] { return DriverFrameStart(); })) return 0;
  return drvframe::PrinterFontSizeEntry(out, [&](int* w, int* h) {
    Rs485PrinterFontSize(Rs485DriverModule::BuiltinState(), font, width, height, w, h);
  });
}

OVN_DRIVER_MODULE_WITH(Rs485DriverModule::Ops(), {50, reinterpret_cast<void*>(&fnModelInfo)},
                       {51, reinterpret_cast<void*>(&fnDriverInfo)}, {52, reinterpret_cast<void*>(&fnCountryInfo)},
                       {53, reinterpret_cast<void*>(&fnEtipack)}, {54, reinterpret_cast<void*>(&PortOpen)},
                       {55, reinterpret_cast<void*>(&PortClose)}, {56, reinterpret_cast<void*>(&PortReady)},
                       {57, reinterpret_cast<void*>(&PortRead)}, {58, reinterpret_cast<void*>(&PortWrite)},
                       {35, reinterpret_cast<void*>(&GetPrinterFontSize)})
