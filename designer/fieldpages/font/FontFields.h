// The font properties of the three text field kinds that draw one font, reached alike: the
// page works on these accessors and the kind decides where each value sits in its record
// (single-line and counter texts share one block, the multi-line text has its own, without
// fitting, the underline of 6 and 9 or the printer font point size).
#pragma once
#include <cstdint>
#include <string>

class CField;
class CFldMultiLineText;
class CFldSingleLineText;

namespace designer {

enum class TextKind { SingleLine, Counter, MultiLine };

class FontFields {
 public:
  // Null-safe: a field of another kind gives an adapter that is not valid.
  explicit FontFields(CField& field);
  bool Valid() const { return single_ || multi_; }
  TextKind Kind() const { return kind_; }
  CField& Field() { return field_; }

  int FontId() const;
  void SetFontId(int id);
  std::u16string TrueTypeName() const;
  void SetTrueTypeName(const std::u16string& name);
  std::uint16_t Height() const;
  void SetHeight(std::uint16_t word);
  std::uint16_t Width() const;
  void SetWidth(std::uint16_t word);
  std::uint16_t Spacing() const;
  void SetSpacing(std::uint16_t word);
  std::uint16_t Style() const;
  void SetStyle(std::uint16_t style);
  int Alignment() const;
  void SetAlignment(int alignment);

  bool SizeInPoints() const;
  void SetSizeInPoints(bool on);
  bool Inverse() const;
  void SetInverse(bool on);
  bool Fit() const;  // "Fit text into field"
  void SetFit(bool on);
  bool NoAutoSize() const;
  void SetNoAutoSize(bool on);
  bool Underline69() const;
  void SetUnderline69(bool on);
  bool Mirror() const;
  void SetMirror(bool on);
  std::uint8_t FitFlags() const;
  void SetFitFlags(std::uint8_t flags);
  std::uint8_t MaxFont() const;
  void SetMaxFont(std::uint8_t points);
  int PrinterFontPoints() const;
  void SetPrinterFontPoints(int points);
  // The data source character; " " is fixed data.
  char DataType() const;

 private:
  CField& field_;
  CFldSingleLineText* single_ = nullptr;
  CFldMultiLineText* multi_ = nullptr;
  TextKind kind_ = TextKind::SingleLine;
};

}  // namespace designer
