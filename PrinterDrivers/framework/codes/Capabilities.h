// Capability bits: the answer of sub-code 1 and the second capability word of sub-code 91.
// A set bit means the printer does it. A bit that two uses read differently has a second
// name for the second reading.
#pragma once
#include <cstdint>

namespace prncap {

// sub-code 1
inline constexpr std::uint32_t kFreeRotation = 0x1;  // printer-font text turned or resized by degrees
inline constexpr std::uint32_t kConvertSpecial = kFreeRotation;  // as text output reads it: sub-code 2 first
inline constexpr std::uint32_t kCutter = 0x2;                     // has a cutter: the print dialog's cut options
inline constexpr std::uint32_t kDateFields = 0x4;                // fills date fields itself (sub-code 143)
inline constexpr std::uint32_t kInverse = 0x8;                   // white on black
inline constexpr std::uint32_t kBanding = 0x10;                  // prints in bands (sub-code 7)
inline constexpr std::uint32_t kMultiLineText = 0x20;            // with sub-code 9: its OCR fonts print upper case only
inline constexpr std::uint32_t kPrinterSerial = 0x40;  // numbers labels itself
inline constexpr std::uint32_t kBarcodeDateFields = 0x80;  // fills the date fields of barcode data itself
inline constexpr std::uint32_t kDateFieldsWithDateSettings = 0x100;
inline constexpr std::uint32_t kBarcodeSerial = 0x200;
inline constexpr std::uint32_t kSetCounting = kBarcodeSerial;  // as the counters read it: printer-side set counting
// bits 10 and 11: set by the drivers, read by no engine path
inline constexpr std::uint32_t kDriverBit10 = 0x400;
inline constexpr std::uint32_t kDriverBit11 = 0x800;
inline constexpr std::uint32_t kContinuousOption = 0x1000;
inline constexpr std::uint32_t kItf = 0x2000;  // has ITF; else sent as Interleaved 2 of 5
inline constexpr std::uint32_t kApplySettings = 0x4000;  // the label format's "Apply Settings..." button
inline constexpr std::uint32_t kWindowsPrinter = 0x8000;
inline constexpr std::uint32_t kKeepVerticalPitch = kWindowsPrinter;  // as the label size page reads it
inline constexpr std::uint32_t kFreeSizes = kWindowsPrinter;  // as fields read it: any font size, any EAN width
inline constexpr std::uint32_t kIntelligentMail = 0x10000;  // draws the Intelligent Mail barcode itself
inline constexpr std::uint32_t kBarcodeEditCheck = 0x20000;
inline constexpr std::uint32_t kNoFixedDataFormat = 0x40000;  // takes no field format for fixed data
inline constexpr std::uint32_t kOwnParameterDialog = 0x80000;  // sub-code 162 in the set-up page
inline constexpr std::uint32_t kRgbColours = 0x100000;
inline constexpr std::uint32_t kPrinterFontDefaults = 0x200000;
inline constexpr std::uint32_t kFieldIds = 0x800000;  // sub-codes 247, 248 per field
inline constexpr std::uint32_t kKeepFontOrder = 0x4000000;

// sub-code 91
inline constexpr std::uint32_t k2LeftMarginOffset = 0x2;
inline constexpr std::uint32_t k2SerialCheck = 0x8;  // one group size for all counters
inline constexpr std::uint32_t k2FlipLabel = 0x10;
inline constexpr std::uint32_t k2Gap = 0x20;
inline constexpr std::uint32_t k2GapOffset = 0x40;
inline constexpr std::uint32_t k2SkipLabel = 0x80;
inline constexpr std::uint32_t k2LabelLength = 0x100;  // with k2Adjust: sub-code 147 after set-up
inline constexpr std::uint32_t k2OffsetsFirstMode = k2LabelLength;  // as the extra information page reads it
inline constexpr std::uint32_t k2NoExtraDataFile = 0x200;
inline constexpr std::uint32_t k2NoBitmaps = 0x400;
inline constexpr std::uint32_t k2NoLinearBarcodes = 0x800;  // together with 0x400
inline constexpr std::uint32_t k2ShapesAsBitmaps = 0x1000;
inline constexpr std::uint32_t k2Pharmacode = 0x2000;  // draws Pharmacode itself
inline constexpr std::uint32_t k2Circles = 0x4000;
inline constexpr std::uint32_t k2IgnoreTimeDefault = 0x8000;  // new labels ignore date/time fields
inline constexpr std::uint32_t k2XorLines = 0x10000;     // a line may invert what lies under it
inline constexpr std::uint32_t k2Backgrounds = 0x40000;  // background colours behind printer-font text
inline constexpr std::uint32_t k2DriverBit19 = 0x80000;  // set by drivers, read by no engine path
inline constexpr std::uint32_t k2DriverBit22 = 0x400000;    // set by drivers, read by no engine path
inline constexpr std::uint32_t k2DriverBit30 = 0x40000000;  // set by drivers, read by no engine path
inline constexpr std::uint32_t k2Adjust = 0x20000000;    // start and stop adjustment
inline constexpr std::uint32_t k2OffsetsSecondMode = k2Adjust;  // as the extra information page reads it
inline constexpr std::uint32_t k2DriverBit31 = 0x80000000;  // set by the SLCS driver, read by no engine path

}  // namespace prncap
