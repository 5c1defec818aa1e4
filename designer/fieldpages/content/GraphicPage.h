// The page of a picture field: a picture from a file the user picks or from the file a
// database column names, dithering for printers without colours, inverse and mirror, the
// colour of one-bit pictures, a placeholder for database pictures. A picture imported here
// goes into the field copy and the sheet stays open, so the other pages' edits still go
// through OK.
#pragma once
#include <string>

#include "platform/gdi/GdiTypes.h"
#include "ui/sheet/OvnPage.h"

class CFldGraphic;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class CCmbDataType;
class SwatchButton;
}  // namespace ui

namespace designer {

class DialogHost;
class FieldEditSession;

class CPrpFldGraphicPage : public ui::OvnPage {
 public:
  static constexpr int kDialogId = 377;
  CPrpFldGraphicPage(FieldEditSession& session, const DialogHost& host);

  void Fill() override;
  std::optional<ui::Refusal> Apply() override;

  // Reads a picture file into the copy (dithered for a printer without colours, limited to
  // the label); the box takes its size unless `keepSize`. False, the copy's picture kept,
  // when the file cannot be read (text IDS_READIMAGE shown).
  bool LoadPicture(const std::u16string& path, bool keepSize);
  // "Import Image...": the chosen file into the copy, turned to the box's shape.
  void ImportImage();
  // The picture's size in tenths of a millimetre on this label.
  SIZE PictureSize() const;

 private:
  CFldGraphic& Copy() const;
  int Item() const;
  void SourceControlRule();
  void ColourRule();
  void DitherRule();
  void SourceChanged(int item);
  void ColumnChosen(const QString& column);
  void Dithering();
  void MoreBitmap();
  std::optional<ui::Refusal> LoadDatabasePicture();

  FieldEditSession& session_;
  const DialogHost& host_;
  ui::CCmbDataType* source_;
  QLineEdit* path_;
  QLabel* columnCaption_;
  QComboBox* column_;
  QPushButton *getData_, *import_, *dither_, *more_;
  QCheckBox *placeholder_, *inverse_, *mirror_;
  QWidget* colourGroup_;
  ui::SwatchButton* swatch_;
};

}  // namespace designer
