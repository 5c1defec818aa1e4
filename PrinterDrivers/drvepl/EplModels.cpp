#include "PrinterDrivers/drvepl/EplModels.h"

namespace {

using enum EplClock;
using enum EplSpeedMap;

// The speed and darkness columns follow the model families; the first columns follow the
// model number.
constexpr EplModelRow kOther{80, On, 0, 0, 1010, 6000, 0, 3, 0, 15, 0, 7, AsIs};

constexpr EplModelRow kRows[kEplModelCount] = {
    /* 0 */ kOther,
    /* 1 */ {80, On, 0, 0, 1040, 6090, 0, 3, 0, 15, 0, 7, LessOne},
    /* 2 */ {118, On, 0, 0, 1040, 2760, 0, 3, 0, 15, 0, 7, LessOne},
    /* 3 */ {118, On, 0, 0, 1040, 2760, 0, 3, 0, 15, 0, 7, LessOne},
    /* 4 */ {80, On, 0, 0, 560, 5610, 0, 3, 0, 15, 0, 7, LessOne},
    /* 5 */ {80, On, 0, 0, 560, 1016, 0, 3, 0, 7, 0, 7, LessOne},
    /* 6 */ {80, On, 0, 0, 1040, 5080, 0, 3, 0, 7, 0, 7, LessOne},
    /* 7 */ {80, Unchanged, 0, 0, 1040, 6000, 0, 3, 0, 15, 0, 7, LessOne},
    /* 8 */ {80, On, 0, 0, 1040, 6000, 0, 3, 0, 15, 0, 7, LessOne},
    /* 9 */ {80, On, 0, 0, 1040, 6090, 0, 3, 0, 15, 0, 7, LessOne},
    /* 10 */ {80, On, 0, 0, 1040, 6000, 0, 3, 0, 15, 0, 7, LessOne},
    /* 11 */ {80, On, 0, 0, 1040, 6000, 2, 6, 0, 15, 2, 7, AsIs},
    /* 12 */ {80, On, 2, 482, 1040, 8890, 0, 3, 0, 15, 1, 7, Mobile440},
    /* 13 */ {120, On, 2, 1000, 1270, 9950, 0, 3, 0, 20, 1, 10, Mobile450},
    /* 14 */ {120, On, 2, 1000, 1270, 9950, 0, 3, 0, 20, 6, 10, Mobile450},
    /* 15 */ {118, On, 2, 2000, 2030, 6613, 0, 3, 0, 20, 4, 10, Mobile450},
    /* 16 */ kOther,
    /* 17 */ {80, On, 2, 482, 1040, 8890, 0, 3, 0, 15, 1, 7, Mobile440},
    /* 18 */ {80, On, 0, 0, 1040, 6000, 0, 2, 0, 15, 2, 7, Eclipse},
    /* 19 */ {80, Unchanged, 0, 0, 2160, 2790, 0, 3, 0, 15, 0, 7, AsIs},
    /* 20 */ {80, Off, 0, 0, 1040, 1520, 1, 4, 1, 21, 0, 11, AsIs},
    /* 21 */ {80, On, 0, 0, 1010, 6000, 0, 3, 0, 15, 0, 7, LessOne},
    /* 22 */ {80, On, 0, 0, 1010, 6000, 0, 3, 0, 15, 0, 7, LessOne},
};

constexpr std::uint32_t kDesktop2844 = kEplSubtractLeftOffset | kEplDirectGraphics | kEplSpeedTable | kEplStoredFormatOff;

constexpr EplModelWord kWords[] = {
    {"TLP-2642", "__TLP-2642", 1, 0, 0},
    {"ZEBRA-TLP2844", "__Zebra-TLP2844", 1, kDesktop2844, 225},
    {"TLP-2844", "__TLP-2844", 1, kDesktop2844, 225},
    {"GK420", "__GK420", 1, kDesktop2844, 225},
    {"TLP-3642", "__TLP-3642", 2, 0, 225},
    {"TLP-3842", "__TLP-3842", 2, kEplSubtractLeftOffset | kEplDirectGraphics | kEplStoredFormatOff, 480},
    {"GX430", "__GX430", 2, kEplSubtractLeftOffset | kEplDirectGraphics | kEplStoredFormatOff, 480},
    {"LP-3842", "__LP-3842", 3, kEplSubtractLeftOffset | kEplDirectThermalOnly, 480},
    {"LP-3642", "__LP-3642", 3, kEplDirectThermalOnly, 0},
    {"LP-2622", "__LP-2622", 4, kEplDirectThermalOnly, 0},
    {"LP-2122", "__LP-2122", 5, kEplDirectThermalOnly, 0},
    {"LP-2142", "__LP-2142", 6, kEplDirectThermalOnly, 0},
    {"P-2242", "__P-2242", 7, kEplIgnoreMemoryWords, 0},
    {"TRANSPORT", "__Transport", 7, kEplIgnoreMemoryWords, 0},
    {"LP-2242", "__LP-2242", 8, kEplDirectThermalOnly, 0},
    {"LP-2642", "__LP-2642", 9, kEplDirectThermalOnly, 0},
    {"ZEBRA-LP2844", "__Zebra-LP2844", 9, kEplDirectThermalOnly | kEplSubtractLeftOffset | kEplSpeedTable, 212},
    {"LP-2844", "__LP-2844", 9, kEplDirectThermalOnly | kEplSubtractLeftOffset | kEplSpeedTable, 212},
    {"TLP-2242", "__TLP-2242", 10, 0, 0},
    {"TLP-2046", "__TLP-2046", 11, 0, 0},
    {"ECLIPSE", "__Eclipse", 18, 0, 0},
    {"QB-440", "__QB-440", 12, 0, 0},
    {"QB-440V", "__QB-440V", 17, 0, 0},
    {"QB-450", "__QB-450", 13, 0, 0},
    {"QB-450V", "__QB-450V", 14, 0, 0},
    {"QB-485", "__QB-485", 15, 0, 0},
    {"STRATA", "__Strata", 19, 0, 482},
    {"SRP-770", "__SRP-770", 20, 0, 0},
    {"AP3.4", "__AP3.4", 21, 0, 0},
    {"AP2.4", "__AP2.4", 22, 0, 0},
};

}  // namespace

const EplModelRow& EplModel(int model) { return model >= 0 && model < kEplModelCount ? kRows[model] : kOther; }

std::span<const EplModelWord> EplModelWords() { return kWords; }
