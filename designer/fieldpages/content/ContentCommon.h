// What the content pages share: the outside dialogs they open (answered by tests), the
// unit caption, the colour of a palette index for a swatch, the printer's palette in the
// field's colour context, and a whole-number box with arrows.
#pragma once
#include <QAbstractSpinBox>
#include <QColor>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "designer/datadialogs/LabelPrinter.h"
#include "platform/memory/GlobalMem.h"

class CField;
class CLabel;
class QDialog;
class QGridLayout;
class QPlainTextEdit;
class QWidget;

namespace ui {
class CCmbDataType;
class SwatchButton;
}  // namespace ui

namespace designer {

class DialogHost;
class FieldEditSession;

// The dialogs and file choices the pages open. Empty members open the real ones.
struct ContentDialogs {
  // A modal child dialog (colour, dithering, "More Bitmap"): its result.
  std::function<int(QDialog&)> run;
  // A picture file; empty when none was chosen.
  std::function<QString(QWidget* owner, const QString& current)> choosePicture;
  // An RTF file to import; empty when none was chosen.
  std::function<QString(QWidget* owner)> chooseRtfFile;
  // A text file to import; empty when none was chosen.
  std::function<QString(QWidget* owner)> chooseTextFile;
  // The current record's value of a database column (kind 1 or 2); false when it cannot be had.
  std::function<bool(int kind, const std::u16string& column, std::u16string& value)> databaseValue;
  // The column names of a database, as the name combo box takes them.
  std::function<bool(int kind, bool first, std::u16string& name)> databaseNames;
};
ContentDialogs& Dialogs();
int RunDialog(QDialog& dialog);
// The current record's value of a column and the columns of a label's database (kind 1 the
// server program, 2 the label's own): the members above when set, else the label's records.
bool DatabaseValue(CLabel& label, int kind, const std::u16string& column, std::u16string& value);
std::function<bool(int kind, bool first, std::u16string& name)> DatabaseNames(CLabel& label);

// The data text file choice: "*.TXT" files (text IDS_TEXTFILES) or all files (text IDS_ALLFILES), default
// extension "TXT", an existing file only; empty when none was chosen (the chooser of
// `Dialogs()` answers when set).
QString SelectDataTextFile(QWidget* owner, const DialogHost& host);
// "Import Textfile...": the text of a chosen "*.TXT" file, every line whole (UTF-8, else
// Latin-1; carriage returns dropped); nothing when none was chosen or it cannot be read
// (said in a message).
std::optional<QString> ImportTextFile(QWidget* owner, const DialogHost& host);

// How the multi-line data reader takes a value: option 16 says the value is the text itself,
// else it names a text file; the field's paragraph and line settings; UTF-8 files.
struct MultiLineReading {
  static constexpr int kValueIsText = 16;
  int option = 0;
  int paragraphsToSkip = 0, paragraphsToInclude = 0, limitLineChars = 0, ignoreFormat = 0, maxLineChars = 0;
  bool utf8 = false;
  // The paragraph and line settings of a field's multi-line data record.
  template <class Settings>
  static MultiLineReading Of(const Settings& m, int option) {
    MultiLineReading r;
    r.option = option;
    r.paragraphsToSkip = m.paragraphsToSkip;
    r.paragraphsToInclude = m.paragraphsToInclude;
    r.limitLineChars = m.limitLineChars;
    r.ignoreFormat = m.ignoreFormat;
    r.maxLineChars = m.maxLineChars;
    return r;
  }
};
// The content edit filled with what the label's multi-line data reader makes of the value (as
// the field will print it, carriage returns dropped); false, the edit as it was, when nothing
// was read.
bool ShowMultiLineData(QPlainTextEdit* edit, CLabel& label, const std::u16string& value, const MultiLineReading& reading);
// A block of wide text as an edit shows it (no carriage returns); the block is freed.
QString BlockTextForEdit(plat::HGLOBAL block);

// Text 566 (millimetres) or 461 (inches), at most 10 characters; "mm" or "inch" without a language.
QString UnitCaption(const DialogHost& host);

// The colour of a palette index as a swatch shows it.
QColor IndexColour(CField& field, int index, bool background);
QColor FromColorRef(unsigned colorRef);

// The label's full-palette flag from the field's preprinted flag and the driver told the
// field's colour context (sub-code 117), both through the session; then the palette.
std::vector<Rgb> FieldPalette(FieldEditSession& session, std::intptr_t context);

// The colour dialog on an index of the field copy: the chosen index (0 or more), -1 when cancelled.
int ChooseColourIndex(QWidget* owner, CField& field, int current, bool background, const DialogHost& host);

// The rows every content page starts with: the name (1480, 1451) and, when asked, the
// data source combo (1068); the next free row of the grid.
int AddNameRows(QGridLayout* grid, QWidget* page, const DialogHost& host, ui::CCmbDataType** source, int span = 3);
// The colour group (3800) with the foreground (3801) and background (1792) swatches.
struct ColourGroup {
  QWidget* group;
  ui::SwatchButton *foreground, *background;
};
ColourGroup AddColourGroup(QWidget* page, const DialogHost& host);

// A whole number with arrows that step by one and stop at the floor; a text that is not a
// number reads as nothing.
class IntStepper : public QAbstractSpinBox {
 public:
  explicit IntStepper(QWidget* parent = nullptr);
  void SetValue(int value);
  std::optional<int> Value() const;
  // The value when it is a number within the range, else nothing.
  std::optional<int> ValueInRange() const;
  void SetRange(int floor, int ceiling) {
    floor_ = floor;
    ceiling_ = ceiling;
  }
  int Floor() const { return floor_; }
  int Ceiling() const { return ceiling_; }
  void stepBy(int steps) override;
  using QAbstractSpinBox::lineEdit;

 protected:
  StepEnabled stepEnabled() const override;

 private:
  int floor_ = 0, ceiling_ = 0x7FFFFFFF;
};

}  // namespace designer
