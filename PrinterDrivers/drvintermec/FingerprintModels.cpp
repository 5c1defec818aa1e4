// The printer models: the 68 Fingerprint printers and the 4 AutoLabel ones, in the order of
// the keyword tables' model words.
#include "PrinterDrivers/drvintermec/FingerprintDriver.h"

namespace {

constexpr int kFpDarkLow = 1, kFpDarkHigh = 11, kFpFunction91 = 0x20000000, kFpFontLimit = 144, kFpDefaultFont = 139;
constexpr int kAlDotsPerCm = 118, kAlLength = 2832, kAlSpeedLow = 2, kAlSpeedHigh = 50, kAlSpeedDefault = 20;
constexpr int kAlDarkLow = 10, kAlDarkHigh = 60, kAlCapabilities = 4, kAlFunction91 = 16, kAlFontLimit = 147,
              kAlDefaultFont = 144;

FpModel Fingerprint(const char* name, int number, int dotsPerCm, int width, int length, int speedLow, int speedHigh,
                    int speedDefault, int capabilities, bool thermalTransfer, bool ram) {
  FpModel m;
  m.name = name;
  m.number = number;
  m.dotsPerCm = dotsPerCm;
  m.maxWidth = width;
  m.maxLength = length;
  m.speedLow = speedLow;
  m.speedHigh = speedHigh;
  m.speedDefault = speedDefault;
  m.darkLow = kFpDarkLow;
  m.darkHigh = kFpDarkHigh;
  m.capabilities = capabilities;
  m.function91 = kFpFunction91;
  m.thermalTransfer = thermalTransfer;
  m.fontLimit = kFpFontLimit;
  m.defaultFont = kFpDefaultFont;
  m.ram = ram;
  return m;
}

FpModel AutoLabel(const char* name, int number, int width, bool thermalTransfer) {
  FpModel m = Fingerprint(name, number, kAlDotsPerCm, width, kAlLength, kAlSpeedLow, kAlSpeedHigh, kAlSpeedDefault,
                          kAlCapabilities, thermalTransfer, false);
  m.autoLabel = true;
  m.darkLow = kAlDarkLow;
  m.darkHigh = kAlDarkHigh;
  m.function91 = kAlFunction91;
  m.fontLimit = kAlFontLimit;
  m.defaultFont = kAlDefaultFont;
  return m;
}

}  // namespace

const std::vector<FpModel>& FpModels() {
  static const std::vector<FpModel> models = {
    Fingerprint("501_8", 100, 80, 853, 32000, 100, 300, 100, 0, true, false),
    Fingerprint("501_12", 101, 118, 1258, 32000, 100, 300, 100, 4, true, false),
    Fingerprint("501XP", 102, 118, 1258, 32000, 100, 300, 150, 4, true, false),
    Fingerprint("601XP", 103, 118, 1954, 32000, 100, 300, 150, 4, true, false),
    Fingerprint("E4", 110, 80, 832, 32000, 50, 150, 100, 4, true, true),
    Fingerprint("F2", 111, 80, 448, 32000, 100, 200, 150, 4, true, false),
    Fingerprint("F4", 112, 80, 832, 32000, 100, 200, 150, 4, true, false),
    Fingerprint("PA30_8", 120, 80, 896, 32760, 100, 300, 100, 4, true, false),
    Fingerprint("PA30_12", 121, 118, 1320, 32745, 50, 300, 100, 4, true, false),
    Fingerprint("PB22", 150, 80, 447, 26009, 100, 100, 100, 4, true, false),
    Fingerprint("PB32", 151, 80, 670, 26009, 100, 100, 100, 4, true, false),
    Fingerprint("PB50", 152, 80, 892, 26009, 100, 100, 100, 4, true, false),
    Fingerprint("PC23_8", 200, 80, 432, 13816, 50, 200, 100, 4, false, false),
    Fingerprint("PC23_12", 201, 118, 661, 10620, 50, 150, 100, 4, false, false),
    Fingerprint("PC43_8", 202, 80, 832, 13816, 50, 200, 100, 4, false, false),
    Fingerprint("PC43_12", 203, 118, 1250, 10620, 50, 150, 100, 4, false, false),
    Fingerprint("PC43t_8", 204, 80, 832, 13816, 50, 200, 100, 4, true, false),
    Fingerprint("PC43t_12", 205, 118, 1250, 10620, 50, 150, 100, 4, true, false),
    Fingerprint("PD41_8", 251, 80, 832, 12160, 50, 150, 100, 4, true, false),
    Fingerprint("PD41_12", 252, 118, 1247, 12130, 50, 100, 100, 4, true, false),
    Fingerprint("PD42_8", 253, 80, 832, 12160, 50, 150, 100, 4, true, false),
    Fingerprint("PD42_12", 254, 118, 1247, 12130, 50, 100, 100, 4, true, false),
    Fingerprint("PF4_8", 301, 80, 832, 7992, 100, 200, 100, 4, true, false),
    Fingerprint("PF2i", 300, 80, 448, 32760, 100, 200, 100, 4, true, false),
    Fingerprint("PF4_12", 302, 118, 1247, 11788, 100, 150, 100, 4, true, false),
    Fingerprint("PF4i_8", 303, 80, 832, 32760, 100, 200, 100, 4, true, false),
    Fingerprint("PF4i_12", 304, 118, 1247, 32214, 100, 150, 100, 4, true, false),
    Fingerprint("PF4ci_8", 305, 80, 832, 32760, 100, 200, 100, 4, true, false),
    Fingerprint("PF4ci_12", 306, 118, 1247, 11788, 100, 200, 100, 4, true, false),
    Fingerprint("PM4i_8", 351, 80, 832, 32760, 100, 200, 120, 4, true, false),
    Fingerprint("PM4i_12", 352, 118, 1247, 32214, 100, 150, 120, 4, true, false),
    Fingerprint("PM4i_16", 353, 160, 1664, 16256, 100, 150, 120, 4, true, false),
    Fingerprint("PM23_8", 400, 80, 448, 26008, 100, 300, 100, 4, true, false),
    Fingerprint("PM23_12", 401, 118, 660, 38361, 100, 300, 100, 4, true, false),
    Fingerprint("PM23_16", 402, 160, 1024, 52016, 100, 250, 100, 4, true, false),
    Fingerprint("PM43_8", 403, 80, 864, 38400, 100, 300, 100, 4, true, false),
    Fingerprint("PM43_12", 404, 118, 1250, 38361, 100, 300, 100, 4, true, false),
    Fingerprint("PM43_16", 405, 160, 1664, 19200, 100, 250, 100, 4, true, false),
    Fingerprint("PX4i_8", 451, 80, 912, 32760, 100, 300, 120, 4, true, false),
    Fingerprint("PX4i_12", 452, 118, 1345, 32745, 100, 300, 120, 4, true, false),
    Fingerprint("PX4i_16", 453, 160, 1824, 16256, 100, 250, 100, 4, true, false),
    Fingerprint("PX6i_8", 454, 80, 1339, 32760, 100, 225, 120, 4, true, false),
    Fingerprint("PX6i_12", 455, 118, 1975, 32745, 100, 225, 120, 4, true, false),
    Fingerprint("PC42_8DT", 457, 80, 832, 7920, 50, 100, 100, 4, false, false),
    Fingerprint("PC42_8TT", 456, 80, 832, 7920, 50, 100, 100, 4, true, false),
    Fingerprint("PX4ie_8", 458, 80, 896, 32760, 100, 300, 120, 4, true, false),
    Fingerprint("PX4ie_12", 459, 118, 1322, 32745, 100, 300, 120, 4, true, false),
    Fingerprint("PX4ie_16", 460, 160, 1792, 16256, 100, 250, 120, 4, true, false),
    Fingerprint("PX6ie_8", 461, 80, 1674, 32760, 100, 225, 120, 4, true, false),
    Fingerprint("PX6ie_12", 462, 118, 1674, 32745, 100, 225, 120, 4, true, false),
    Fingerprint("PD45_8", 463, 80, 864, 38400, 50, 200, 100, 4, true, false),
    Fingerprint("PD45_12", 464, 118, 1247, 25960, 50, 100, 100, 4, true, false),
    Fingerprint("PD45S_8", 465, 80, 864, 38400, 50, 250, 100, 4, true, false),
    Fingerprint("PD45S_12", 466, 118, 1247, 25960, 50, 200, 100, 4, true, false),
    Fingerprint("PM45_8", 467, 80, 886, 38400, 50, 300, 100, 4, true, false),
    Fingerprint("PM45_12", 468, 118, 1247, 25960, 50, 300, 100, 4, true, false),
    Fingerprint("PM45_16", 469, 160, 1664, 19200, 50, 250, 100, 4, true, false),
    Fingerprint("PM45_24", 470, 236, 2492, 12980, 50, 150, 100, 4, true, false),
    Fingerprint("PM65_8", 471, 80, 1339, 38400, 50, 300, 100, 4, true, false),
    Fingerprint("PM65_12", 472, 118, 1975, 25960, 50, 250, 100, 4, true, false),
    Fingerprint("PX45_8", 473, 80, 896, 38400, 100, 300, 100, 4, true, false),
    Fingerprint("PX45_12", 474, 118, 1322, 25960, 100, 300, 100, 4, true, false),
    Fingerprint("PX45_16", 475, 160, 1792, 19200, 100, 250, 100, 4, true, false),
    Fingerprint("PX65_8", 476, 80, 1339, 38400, 100, 225, 100, 4, true, false),
    Fingerprint("PX65_12", 477, 118, 1975, 25960, 100, 225, 100, 4, true, false),
    Fingerprint("PX940_8", 478, 80, 864, 38400, 50, 300, 100, 4, true, false),
    Fingerprint("PX940_12", 479, 118, 1247, 25960, 50, 300, 100, 4, true, false),
    Fingerprint("PX940_24", 480, 236, 2492, 12980, 25, 150, 100, 4, true, false),
    AutoLabel("AutoL4TT", 600, 1198, true),
    AutoLabel("AutoL4DT", 601, 1198, false),
    AutoLabel("AutoL6TT", 602, 1798, true),
    AutoLabel("AutoL6DT", 603, 1798, false),
  };
  return models;
}
