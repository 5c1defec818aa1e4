// The model table: eight rows as measured from their printers, the others taken from the
// nearest of those rows in their family, with their own resolution, width and kind.
#include "PrinterDrivers/drvesclabel/SatoDriver.h"
#include "PrinterDrivers/framework/codes/Capabilities.h"

namespace {

using namespace prncap;
constexpr int kLegacyCaps = kBarcodeSerial | kDateFields;
constexpr int kBaseCaps = kFreeRotation | kCutter | kDateFields | kInverse;
constexpr int kECaps = kBaseCaps | kDateFieldsWithDateSettings;
constexpr int kCx200Caps = kApplySettings | kInverse | kFreeRotation;
constexpr int kPlainCaps = kInverse | kFreeRotation;
static_assert(kLegacyCaps == 0x204 && kBaseCaps == 0xF && kECaps == 0x10F && kCx200Caps == 0x4009 && kPlainCaps == 0x9);

// name, factor, width, length, extra, speed, speed kind, darkness, caps, 91, fonts, highest,
// default, vector, centred, sends size, print mode, backfeed, sensor, #F, rotation, cut,
// reset, kind, family
constexpr SatoModel k4600Row{"4600", 80, 1216, 1888, -1, 1, 4, 0, 1, 5, kLegacyCaps, 0, kStandardFonts, 104, 101, 512,
                          false, false, false, false, false, false, 1, 2, 0, 0, 1};
constexpr SatoModel k8400SRow{"8400S", 80, 840, 1424, 2848, 1, 4, 0, 1, 5, kBaseCaps, 0, kStandardFonts, 119, 106, 512,
                           false, false, false, false, false, false, 0, 1, 1, 0, 3};
constexpr SatoModel k8485SeRow{"8485Se", 80, 1024, 1424, 2848, 1, 5, 0, 1, 3, kECaps, 0, kStandardFonts, 119, 106, 999,
                            false, true, true, true, true, false, 0, 1, 1, 1, 5};
constexpr SatoModel kCL408eRow{"CL408e", 80, 832, 9999, -1, 1, 5, 0, 1, 5, kECaps, 0, kStandardFonts, 119, 106, 999,
                            false, true, true, true, true, false, 0, 1, 1, 1, 10};
constexpr SatoModel kCX200Row{"CX200", 80, 840, 2848, -1, 1, 3, 0, 1, 4, kCx200Caps, 0, kCx200Fonts, 112, 101, 999,
                           false, true, true, false, true, false, 0, 3, 0, 4, 14};
constexpr SatoModel kM5900Row{"M5900", 80, 896, 9999, -1, 1, 4, 0, 0, 0, kBaseCaps, 0, kM5900Fonts, 119, 101, 512,
                           true, true, false, false, false, false, 0, 4, 0, 0, 16};
constexpr SatoModel kGT424eRow{"GT424e", 240, 2496, 9998, -1, 1, 5, 0, 1, 5, kECaps, 0, kStandardFonts, 119, 106, 999,
                            false, true, true, true, true, false, 0, 1, 1, 1, 0};
constexpr SatoModel kWS212Row{"WS212", 118, 708, 14986, -1, 1, 4, 0, 1, 5, kPlainCaps, 0, kStandardFonts, 119, 106, 999,
                           false, true, true, true, true, true, 0, 0, 2, 5, 0};

// A row taken from a given one: its name, resolution, width and kind; kind 1 models have
// the set-up choices, kind 0 ones none.
SatoModel From(const SatoModel& base, const char* name, int factor, int width, int kind) {
  SatoModel m = base;
  m.name = name;
  m.factor = factor;
  m.maxWidth = width;
  m.kind = kind;
  if (base.kind != kind && (kind == 0 || kind == 1)) {
    const bool choices = kind == 1;
    m.printModeChoice = m.backfeedChoice = m.sensorChoice = choices;
    m.capabilities = kind == 1 ? (base.capabilities | int(kDateFieldsWithDateSettings))
                               : (base.capabilities & ~int(kDateFieldsWithDateSettings));
  }
  if (kind == 2) {
    m.darknessF = true;
    m.resetKind = 2;
    m.cutKind = 0;
  }
  if (kind == 3) {
    // darkness in steps of six letters a level
    m.cutKind = 2;
    m.darkHigh = 12;
  }
  return m;
}

std::vector<SatoModel> Build() {
  return {
      k4600Row,
      From(k4600Row, "4760", 80, 1216, 0),
      k8400SRow,
      From(k8400SRow, "8400", 80, 840, 0),
      From(k8400SRow, "8450", 80, 840, 0),
      k8485SeRow,
      From(k8485SeRow, "8485S", 80, 1024, 0),
      From(k8485SeRow, "8490Se", 120, 1536, 1),
      From(k8485SeRow, "8490S", 120, 1536, 0),
      kCL408eRow,
      From(kCL408eRow, "CL408", 80, 832, 0),
      From(kCL408eRow, "CL412e", 120, 1248, 1),
      From(kCL408eRow, "CL412", 120, 1248, 0),
      From(kCL408eRow, "CL608e", 80, 1216, 1),
      From(kCL408eRow, "CL608", 80, 1216, 0),
      From(kCL408eRow, "CL612e", 120, 1984, 1),
      From(kCL408eRow, "CL612", 120, 1984, 0),
      From(kWS212Row, "CT4LX8", 80, 832, 2),
      From(kWS212Row, "CT4LX12", 118, 1248, 2),
      From(k8400SRow, "CT400", 80, 832, 3),
      From(k8400SRow, "CT410", 120, 1248, 3),
      kCX200Row,
      From(kCX200Row, "CX400", 80, 832, 4),
      From(kGT424eRow, "GL408e", 80, 832, 1),
      From(kGT424eRow, "GL412e", 120, 1248, 1),
      From(kGT424eRow, "GT408e", 80, 832, 1),
      From(kGT424eRow, "GT412e", 120, 1248, 1),
      kGT424eRow,
      From(kM5900Row, "M5900RVe", 80, 896, 1),
      From(kM5900Row, "M5900RV", 80, 896, 0),
      kM5900Row,
      From(kWS212Row, "CG208", 80, 448, 2),
      From(kWS212Row, "CG212", 118, 672, 2),
      From(kWS212Row, "CG408", 80, 832, 2),
      From(kWS212Row, "CG412", 118, 1248, 2),
      From(kWS212Row, "CT408", 80, 832, 2),
      From(kWS212Row, "CT412", 118, 1248, 2),
      From(kWS212Row, "CT424", 240, 2496, 2),
      From(kGT424eRow, "M10e", 80, 832, 1),
      From(kGT424eRow, "M84PRO8", 80, 832, 1),
      From(kGT424eRow, "M84PRO12", 120, 1248, 1),
      From(kGT424eRow, "M84PRO24", 240, 2496, 1),
      From(kWS212Row, "CL4NX8P", 80, 832, 2),
      From(kWS212Row, "CL4NX8", 80, 832, 2),
      From(kWS212Row, "CL4NX12P", 118, 1248, 2),
      From(kWS212Row, "CL4NX12", 118, 1248, 2),
      From(kWS212Row, "CL4NX24P", 240, 2496, 2),
      From(kWS212Row, "CL4NX24", 240, 2496, 2),
      From(kWS212Row, "CL6NX8P", 80, 1344, 2),
      From(kWS212Row, "CL6NX8", 80, 1344, 2),
      From(kWS212Row, "CL6NX12P", 118, 1984, 2),
      From(kWS212Row, "CL6NX12", 118, 1984, 2),
      From(kWS212Row, "HR212", 118, 708, 5),
      From(kWS212Row, "HR224", 240, 1416, 5),
      From(kWS212Row, "LT408", 80, 832, 2),
      From(kWS212Row, "S84EX8", 80, 832, 2),
      From(kWS212Row, "S84EX12", 118, 1248, 2),
      From(kWS212Row, "S84EX24", 240, 2496, 2),
      From(kWS212Row, "S86EX8", 80, 1280, 2),
      From(kWS212Row, "S86EX12", 118, 1984, 2),
      From(kWS212Row, "S84NX8", 80, 832, 2),
      From(kWS212Row, "S84NX12", 118, 1248, 2),
      From(kWS212Row, "S84NX24", 240, 2496, 2),
      From(kWS212Row, "S86NX8", 80, 1280, 2),
      From(kWS212Row, "S86NX12", 118, 1984, 2),
      From(kWS212Row, "SG112EX12", 118, 1248, 2),
      From(kWS212Row, "WS208", 80, 448, 5),
      kWS212Row,
      From(kWS212Row, "WS408", 80, 832, 5),
      From(kWS212Row, "WS412", 118, 1248, 5),
  };
}

}  // namespace

const std::vector<SatoModel>& SatoModels() {
  static const std::vector<SatoModel> models = Build();
  return models;
}
