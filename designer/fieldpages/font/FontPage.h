// The "Font" page of the text fields that draw one font (single-line, counter and
// multi-line texts): a TrueType face with its character set, or one of the printer's own
// fonts; sizes in points, in the label's unit or as printer multipliers; style, alignment,
// fitting into the box with an automatic size; strikethrough, inverse, mirror and the
// underline of a lone 6 or 9. The page writes the sheet's copy of the field at once; the
// field kind's type page hands over the fit settings before the page fills and runs
// `Commit` when it applies (the page itself has no apply of its own).
//
// Every driver question goes through the label (`FontDriver`); the hidden style menu that
// the page and the driver both grey, check and fill is a widgetless driver menu.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "designer/fieldpages/font/FontFields.h"
#include "ui/sheet/OvnPage.h"

class QString;

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class CLabel;
class DriverMenuValues;

namespace ui {
class CTTfontComboBox;
}

namespace designer {

class DialogHost;
class FieldEditSession;
class FontDriver;

// The page's controls by number (reached with ui::Control).
namespace fontctl {
inline constexpr int kFontGroup = 1209, kUsePrinterFonts = 1047, kNameLabel = 1480, kFaceList = 1044;
inline constexpr int kHeightLabel = 2689, kPoints = 1041, kHeight = 2681, kWidthLabel = 2688, kWidth = 2680;
inline constexpr int kSpacingLabel = 2685, kSpacing = 2682, kSizeInPoints = 1049, kPointSizes = 1203;
inline constexpr int kCustomSize = 1048, kRadioPoints = 2686, kRadioMm = 2687, kAlignGroup = 1464;
inline constexpr int kAlignLeft = 9804, kAlignCentre = 9805, kAlignRight = 9806, kNoAutosize = 1214;
inline constexpr int kBold = 9801, kItalic = 9802, kUnderline = 9803, kStrikethrough = 1246, kInverse = 1457;
inline constexpr int kUnderline69 = 1452, kMirror = 1453, kFit = 1463, kAutoSize = 1115, kHeightMaxFont = 1185;
inline constexpr int kVAlignLabel = 1021, kVAlign = 1163, kCharsetLabel = 1269, kCharset = 1270;
inline constexpr int kCharsetCollection = 1271, kSample = 3001;
// The content control of the type page that takes the face.
inline constexpr int kContent = 1461;
}  // namespace fontctl

// Items of the hidden style menu, and the style words they stand for.
inline constexpr int kOtherFontItem = 100, kPlaceholderItem = 105;
inline constexpr int kStyleNormal = 4096, kStyleBoldItem = 4098, kStyleItalicItem = 4100, kStyleUnderlineItem = 4104;
inline constexpr int kStyleProportionalItem = 4354, kStyleFixedItem = 4352;
inline constexpr int kExpansionItem = 32773, kTrueTypeItem = 32774;
inline constexpr std::uint16_t kStyleBase = 0x1000, kStyleBoldBits = 0x1002, kStyleItalicBits = 0x1004,
                               kStyleUnderlineBits = 0x1008;

class CDlgXFont : public ui::OvnPage {
 public:
  static constexpr int kDialogId = 380;
  // `newField`: the field first takes the label's default font.
  CDlgXFont(FieldEditSession& session, const DialogHost& host, bool newField);
  ~CDlgXFont() override;

  // --- What the type page uses ---
  // The fit flags and largest automatic size, handed over before the page fills.
  void SetFitSettings(std::uint8_t fitFlags, std::uint8_t maxFont);
  // The fit flags as the controls set them: vertical alignment (1163) in bits 0-1,
  // automatic size (1115) in bit 2, field height for the maximum (1185) in bit 3.
  std::uint8_t FitFlags() const;
  std::uint8_t MaxFont() const { return maxFont_; }
  // The field's data type changed on the type page.
  void DataTypeChanged();
  // The page whose content control (1461) takes the face; by default the sheet's first page.
  void SetTypePage(QWidget* page) { typePage_ = page; }
  // Writes the size entries, the points height, the point size of a printer font, fit,
  // the fit flags and maximum, inverse, "No Autosize", strikethrough and the character set
  // into the field. A size that reads 0 (or not as a length) stays as it was and is
  // refused, beside its entry.
  std::optional<ui::Refusal> Commit();

  // A face named by its text (as typed or handed over) rather than picked from the list;
  // a printer font name the list lacks is refused with a beep and a note beside the list.
  void ChooseFace(const QString& text);

  // --- State for the sheet's other pages and for tests ---
  bool PrinterFontMode() const { return printerMode_; }
  int Charset() const { return charset_; }
  const FontFields& Fields() const { return fields_; }
  DriverMenuValues& StyleMenu() { return *menu_; }
  // The sound of a refused input (MessageBeep by default).
  std::function<void()> beep;

  void Fill() override;
  void AfterFill() override;

 private:
  // --- the TrueType and face half ---
  void FillTrueTypeFaces();
  void OnSelchangeFontName();
  void ApplyFontFace();
  void OnUsePrinterFonts();
  void RefreshAlignment();
  void RefreshFitControls();
  void OnChangeMaxFont();
  void OnFitText();
  void OnFieldHeightMaxFont();
  void OnStyleButton(std::uint16_t bit);
  void OnAlign(int alignment);
  void OnSelchangeCharSet();
  void FillCharacterSets();
  void UpdateSample(const QString& face);
  void SetContentFont(const QString& face, std::uint16_t style);
  void RedrawButtons();
  void RefreshStrikethrough();
  bool IsMultiLine() const { return fields_.Kind() == TextKind::MultiLine; }

  // --- the printer font and size half ---
  void LoadPrinterFonts(int select);
  bool CacheFontAnswers(int font);
  void SetupFixedPrinterFont(int font);
  void SetupScalablePrinterFont(int font, int previous);
  void RefreshSizeControls();
  void RefreshPrinterFontSizes();
  void OnSizeInPoints();
  void SizeInPointsFollowUp();
  void RefreshSpacingDisplay();
  void FillSpacingList(int s, const std::vector<std::uint8_t>& list);
  void FillPointSizes(QComboBox* combo, int smallest);
  void SetSizeLabels(int mode);
  void LayoutSizeColumns(bool shifted);
  void RefreshStyleMenu();
  void SelectSpacingStyle(std::uint16_t style, int font);
  std::uint16_t SetStyleChecks(std::uint16_t style);
  void SetTrueTypeStyleMenu();
  bool RefreshStyleButtons();
  void EnableStyleButtons(bool any);
  void SetMenuTexts();
  QString UnitText(int tenths) const;
  bool Metric() const;
  void Beep();

  FieldEditSession& session_;
  const DialogHost& host_;
  CLabel& label_;
  FontFields fields_;
  std::unique_ptr<FontDriver> driver_;
  std::unique_ptr<DriverMenuValues> menu_;
  bool newField_;
  QWidget* typePage_ = nullptr;

  QString rememberedFace_, currentFace_;
  std::u16string storedPrefix_;  // the "::" and two digits as read, written back unchanged
  int storedCharset_ = -1;
  int charset_ = 0;
  bool printerMode_ = false, sizeInPoints_ = false, inverse_ = false, underline69_ = false;
  bool bold_ = false, italic_ = false, underline_ = false;
  bool canBold_ = true, canItalic_ = true, canUnderline_ = true;
  bool strikeImpossible_ = true, switchUsed_ = false, initialising_ = false, busy_ = false;
  std::uint8_t fitFlags_ = 0, maxFont_ = 0;
  int printerPopup_ = 0;  // position of the "Printer Font" popup; -1 without printer fonts

  // Cached driver answers for the current printer font (48, 86, 134, 130, 55, 78, and 10:
  // a change between a multiplier font and a scalable one must set the sizes up anew).
  std::array<int, 7> cached_{-1, -1, -1, -1, -1, -1, -1};
  int widthMultipliers_ = 12, heightMultipliers_ = 12, largestSpacing_ = 15, smallestSpacing_ = 0;
  bool plainSpacing_ = false, pointListLoaded_ = false, shifted_ = false;

  // Controls.
  QGroupBox *fontGroup_, *customSize_, *alignGroup_;
  QCheckBox *usePrinterFonts_, *sizeInPointsBox_, *noAutosize_, *strike_, *inverseBox_, *underline69Box_, *mirror_,
      *fit_, *autoSize_, *heightMaxFont_;
  QLabel *nameLabel_, *heightLabel_, *widthLabel_, *spacingLabel_, *vAlignLabel_, *charsetLabel_;
  ui::CTTfontComboBox* faces_;
  QComboBox *points_, *height_, *width_, *spacing_, *pointSizes_, *vAlign_, *charsets_, *charsetCollection_;
  QRadioButton *radioPoints_, *radioMm_;
  QToolButton *boldButton_, *italicButton_, *underlineButton_, *alignButtons_[3];
  QLineEdit* sample_;
};

}  // namespace designer
