#include "tools/etipackutil/core/SetupFile.h"

#include <functional>

#include "platform/ini/Profile.h"

namespace etipack {
namespace {

constexpr const char* kConfig = "CONFIG";

std::string Value(const std::filesystem::path& file, const char* section, const char* key, bool* present = nullptr) {
  // a value no default could be, to tell a missing key from an empty one
  constexpr const char* kMissing = "\x01";
  char buf[1024] = {};
  plat::GetPrivateProfileStringA(section, key, kMissing, buf, sizeof buf, file.string().c_str());
  const std::string v = buf;
  if (present) *present = v != kMissing;
  return v == kMissing ? std::string() : v;
}

bool AllDigits(const std::string& t) { return t.find_first_not_of("0123456789") == std::string::npos; }

void Timing(const std::filesystem::path& file, const char* key, unsigned missing, unsigned* keepOnBad,
            unsigned& out) {
  bool present = false;
  const std::string v = Value(file, kConfig, key, &present);
  if (!present) {
    out = missing;
  } else if (AllDigits(v) && v.size() <= 9) {
    out = v.empty() ? 0 : unsigned(std::stoul(v));
  } else if (keepOnBad) {
    out = *keepOnBad;
  }
}

std::string Named(int value, std::initializer_list<std::pair<int, const char*>> names) {
  for (const auto& [v, n] : names)
    if (v == value) return n;
  return {};
}

std::string Enabled(bool on) { return on ? "ENABLED" : "DISABLED"; }

struct Key {
  const char* name;
  std::function<std::string(const PrinterRecord&)> value;
};

const std::vector<Key>& Keys() {
  static const std::vector<Key> keys = [] {
    std::vector<Key> k = {
        {"PRINTERNUMBER", [](const PrinterRecord& r) { return std::to_string(r.printerNumber); }},
        {"PRINTERNAME", [](const PrinterRecord& r) { return r.name; }},
        {"FIRMWAREREVISION", [](const PrinterRecord& r) { return r.firmware; }},
        {"SERIALPORT",
         [](const PrinterRecord& r) { return Named(r.serialPortIndex, {{0, "COM1"}, {1, "COM2"}, {2, "COM3"}, {3, "COM4"}}); }},
        {"TRANSPAR", [](const PrinterRecord& r) { return FormatLineParameters(r.lineParameters); }},
        {"OPERATIONMODE",
         [](const PrinterRecord& r) {
           return Named(r.operationMode, {{0, "CONTINUOUS"}, {1, "LABEL"}, {7, "PRINTGROUP"}, {6, "CODIPACK"}});
         }},
        {"FOILSAVER", [](const PrinterRecord& r) { return Named(r.foilSaver, {{0, "NO"}, {1, "YES"}}); }},
        {"STOPMODE",
         [](const PrinterRecord& r) {
           return Named(r.stopMode, {{0, "STOPSTANDARD"}, {1, "STOPDOUBLE"}, {2, "TAGREADING"}});
         }},
        {"CONSENT",
         [](const PrinterRecord& r) {
           return Named(r.consent, {{0, "NOCONSENT"}, {1, "LABDISPENSING"}, {2, "CARD1023"}, {3, "CARD0821"},
                                    {4, "CARD0922"}, {5, "FROMSWITCH"}, {6, "CONSENTADVANCED"}});
         }},
        {"GUILLOTINE",
         [](const PrinterRecord& r) {
           return Named(r.guillotine, {{0, "NOGUILL"}, {1, "MOBILEGUILL"}, {2, "FIXEDGUILL"}, {3, "GOBACK"},
                                       {4, "TIMERGOBACK"}, {5, "STXGOBACK"}});
         }},
        {"BATCHMODE",
         [](const PrinterRecord& r) {
           return Named(r.batchMode, {{0, "BATCHSTANDARD"}, {1, "BATCH2SWITCHES"}, {2, "BATCH1SWITCH"}});
         }},
        {"APPLICATORMODE",
         [](const PrinterRecord& r) {
           return Named(r.applicatorMode, {{0, "APPLNONE"}, {1, "APPLMODE1"}, {2, "APPLMODE2"}, {3, "APPLMODE3"}});
         }},
    };
    static const char* const kTimers[] = {"TIMER0VALUE", "TIMER1VALUE", "TIMER2VALUE", "TIMER3VALUE",
                                          "TIMER4VALUE", "TIMER5VALUE", "TIMER6VALUE", "TIMER7VALUE"};
    for (std::size_t i = 0; i < 8; ++i)
      k.push_back({kTimers[i], [i](const PrinterRecord& r) { return std::to_string(r.timer[i]); }});
    static const char* const kTriggers[] = {"LABDISPENSERTRIGMODE", "CARD1023TRIGMODE", "CARD0821TRIGMODE",
                                            "CARD0922TRIGMODE", "SWITCHTRIGMODE"};
    for (std::size_t i = 0; i < 5; ++i)
      k.push_back({kTriggers[i], [i](const PrinterRecord& r) {
                     return Named(r.triggerMode[i], {{0, "LOW"}, {1, "HIGH"}, {2, "HIGHLOW"}, {3, "LOWHIGH"}});
                   }});
    static const char* const kEnergies[] = {"TOTALENERGY", "SINGLEDOTENERGY", "MULTIDOTENERGY", "ADJACENTENERGY"};
    for (std::size_t i = 0; i < 4; ++i)
      k.push_back({kEnergies[i], [i](const PrinterRecord& r) { return std::to_string(r.energy[i]); }});
    const std::pair<const char*, int PrinterRecord::*> values[] = {
        {"SPEED", &PrinterRecord::speed},         {"CONTINUOUSLENGTH", &PrinterRecord::continuousLength},
        {"PAPERLENGTH", &PrinterRecord::paperLength}, {"PRINTLENGTH", &PrinterRecord::printLength},
        {"XOFFSET", &PrinterRecord::xOffset},     {"YOFFSET", &PrinterRecord::yOffset},
        {"GAP", &PrinterRecord::gap}};
    for (const auto& [name, field] : values)
      k.push_back({name, [field](const PrinterRecord& r) { return std::to_string(r.*field); }});
    static const char* const kAlarms[] = {"AL_LENGTHMESSUREMENT", "AL_LABELSLIPPAGE", "AL_MISSINGLABEL", "AL_ENDMATERIAL",
                                          "AL_FOILBREAK",         "AL_ENDFOIL",       "AL_OPENROLLER",   "AL_OPENHEAD",
                                          "AL_APPLTIMEOUT",       "AL_EE2RAMERROR",   "AL_GUILLOTINEERROR",
                                          "AL_OVERHEAT",          "AL_UNKNOWN",       "AL_UNKNOWN2",     "AL_PREENDFOIL",
                                          "AL_PREENDMATERIAL"};
    for (std::size_t i = 0; i < 16; ++i)
      k.push_back({kAlarms[i], [i](const PrinterRecord& r) { return Enabled(r.alarmEnable[i] != 0); }});
    k.push_back({"LABBETWEENCUT", [](const PrinterRecord& r) { return std::to_string(r.labelsBetweenCut); }});
    k.push_back({"TIMERENABLED", [](const PrinterRecord& r) { return Enabled(r.clockEnabled); }});
    k.push_back({"CONTINUOUSMONITOR", [](const PrinterRecord& r) { return Enabled(r.continuousMonitor); }});
    return k;
  }();
  return keys;
}

std::string Section(int index) { return "PRINTER" + std::to_string(index + 1); }

}  // namespace

const std::vector<std::string>& PrinterSectionKeys() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const Key& k : Keys()) n.push_back(k.name);
    return n;
  }();
  return names;
}

PanelConfig ReadPanelConfig(const std::filesystem::path& file) {
  PanelConfig c;
  LinkTimings& t = c.timings;
  unsigned zero = 0, response = 6000;
  // the last three keep what they held (nothing yet) when their text is not a number
  t.dataTimeout = t.statusDataTimeout = t.retry = 0;
  Timing(file, "DelayBetweenCommands", 0, &zero, t.delayBetweenCommands);
  Timing(file, "ResponseTimeout", 6000, &response, t.responseTimeout);
  Timing(file, "DataTimeout", 500, nullptr, t.dataTimeout);
  Timing(file, "StatusDataTimeout", 3000, nullptr, t.statusDataTimeout);
  Timing(file, "Retry", 3, nullptr, t.retry);
  bool present = false;
  const std::string run = Value(file, kConfig, "RunConfig", &present);
  if (present) c.runConfig = run;
  return c;
}

std::string ReadUserPasswordHash(const std::filesystem::path& file) { return Value(file, kConfig, "PASSWORD"); }

bool LoadSetupRecord(const std::filesystem::path& file, int index, PrinterRecord& r) {
  const std::string section = Section(index);
  const std::string number = Value(file, section.c_str(), "PRINTERNUMBER");
  if (!number.empty()) {
    if (!AllDigits(number) || number.size() > 9) return false;
    r.printerNumber = std::stoi(number);
  }
  const std::string name = Value(file, section.c_str(), "PRINTERNAME");
  if (!name.empty()) r.name = name.substr(0, 79);
  return true;
}

bool SaveSetupFile(const std::filesystem::path& file, const std::vector<PrinterRecord>& records,
                   const std::string& userPasswordHash) {
  std::vector<plat::ProfileEntryA> entries = {{kConfig, "PASSWORD", userPasswordHash}};
  const PrinterRecord unused;
  for (int i = 0; i < kSavedPrinters; ++i) {
    const PrinterRecord& r = std::size_t(i) < records.size() ? records[std::size_t(i)] : unused;
    for (const Key& k : Keys()) entries.push_back({Section(i), k.name, k.value(r)});
  }
  std::vector<bool> accepted;
  if (!plat::WritePrivateProfileStringsA(entries, file.string().c_str(), &accepted)) return false;
  for (bool a : accepted)
    if (!a) return false;
  return true;
}

}  // namespace etipack
