// The page of a multi-line text field: where the text comes from, the text itself with tab
// stops set on a ruler, the line spacing, "Text size never changes", colours and
// transparency. On OK it stores the text (each line whole, an empty inner line as one blank)
// and sizes the box to the text block measured as the label view lays it out, keeping the
// box's left and top.
//
// The sheet's font page and the shared data-source model come with the text field pages:
// until they are registered (`SetMultiLineFontPage`) the page keeps its own source list and
// the sheet has no font page.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/sheet/OvnPage.h"

class CFldMultiLineText;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace ui {
class CCmbDataType;
class SwatchButton;
}  // namespace ui

namespace designer {

class CPrpFldGeneralSheet;
class DialogHost;
class FieldEditSession;
class IntStepper;
class TabRuler;

// The font page of the multi-line sheet, when the font pages exist: `add` puts it after
// the multi-line page (its "Inverse" box is control 1457); `writeBack` stores its sizes
// before the multi-line page stores the text; `dataChanged` tells it the source changed.
struct MultiLineFontPageHook {
  std::function<ui::OvnPage*(CPrpFldGeneralSheet&, FieldEditSession&, const DialogHost&)> add;
  std::function<std::optional<ui::Refusal>(ui::OvnPage& fontPage)> writeBack;
  std::function<void(ui::OvnPage& fontPage)> dataChanged;
};
void SetMultiLineFontPage(MultiLineFontPageHook hook);
const MultiLineFontPageHook& MultiLineFontPage();

// The text of the edit as the field stores it: lines joined by CR LF, each whole, an empty
// line a single blank unless it is the last, no line breaks at the end.
std::u16string MultiLineContentFromEdit(const std::u16string& edit);

class CPrpFldMultiLineTextPage : public ui::OvnPage {
 public:
  static constexpr int kDialogId = 378;
  static constexpr int kSourceNameChars = 300;
  CPrpFldMultiLineTextPage(FieldEditSession& session, const DialogHost& host);

  void SetFontPage(ui::OvnPage* page) { fontPage_ = page; }
  void Fill() override;
  void AfterFill() override;
  std::optional<ui::Refusal> Apply() override;

  TabRuler* Ruler() const { return ruler_; }
  QPlainTextEdit* TextEdit() const { return text_; }
  // The tab positions the edit has, in pixels.
  std::vector<double> EditTabStops() const;
  // With a tab stop on the ruler "Inverse" of the font page is hidden and cleared, and so
  // is the field's inverse bit.
  void InverseRule();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  CFldMultiLineText& Copy() const;
  void ApplyTabStops();
  void ColourRefresh();
  void SourceChanged(int item);
  void SourceNameChanged(const QString& text);
  void ImportTextFile();
  // "Database setup..." (the current record's value) and "Format data" (the edit's text):
  // the multi-line set-up, then the text laid out by its paragraph settings.
  void MultiTextSetup(bool database);
  void ChooseColour(bool background);

  FieldEditSession& session_;
  const DialogHost& host_;
  ui::OvnPage* fontPage_ = nullptr;
  std::uint32_t savedMask_ = 0;  // the field's mask until the ruler changes
  ui::CCmbDataType* source_;
  QComboBox* sourceName_;
  QPlainTextEdit* text_;
  TabRuler* ruler_;
  IntStepper* spacing_;
  QCheckBox *neverChanges_, *transparent_;
  QWidget* colourGroup_;
  ui::SwatchButton *foreground_, *background_;
};

}  // namespace designer
