// The data-file set-up: the data folder and file (a pattern allowed), the encoding, and
// either separated fields or fixed lengths, with a preview of the file's lines cut by the
// settings shown, as a print would cut them. The dialog edits a copy; OK stores it in the
// set-up with the data field records for the new number of fields and writes sections
// "FileSetup" and "FieldSetup" of the set-up file.
#pragma once
#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

#include "asciisrv/core/DataFileSetupRules.h"
#include "asciisrv/core/DialogServices.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {
class CListCtrlAuto;
}

namespace asciisrv {

class DataFileSetupDialog : public QDialog {
 public:
  DataFileSetupDialog(ServerSetup& setup, std::u16string setupFile, const TextSource& text, QWidget* parent = nullptr);

  QLineEdit* Folder() const { return folder_; }
  QLineEdit* File() const { return file_; }
  QComboBox* Encoding() const { return encoding_; }
  QRadioButton* SeparatorMode() const { return separatorMode_; }
  QRadioButton* FixedMode() const { return fixedMode_; }
  QComboBox* Separator() const { return separator_; }
  QLineEdit* CustomSeparator() const { return custom_; }
  QCheckBox* QuoteIsNormal() const { return quote_; }
  QLineEdit* FieldCount() const { return count_; }
  QPushButton* LengthsButton() const { return lengthsButton_; }
  QPushButton* OkButton() const { return ok_; }
  // The preview; a new list each time its columns are made anew.
  ui::CListCtrlAuto* PreviewList() const { return preview_; }
  QLineEdit* RawLine() const { return rawLine_; }
  // How often the file was read for the preview.
  int Reads() const { return reads_; }

  // The fixed lengths being edited; the lengths dialog changes them live.
  std::vector<std::uint16_t>& Lengths() { return lengths_; }
  void RebuildPreview();
  // Runs the lengths dialog; its Cancel puts the lengths back.
  void EditLengths();

 private:
  PreviewSettings Settings() const;
  void FreshPreview();
  bool Validate();
  bool ReadFile(bool always);
  void Store();

  ServerSetup& setup_;
  std::u16string setupFile_;
  TextSource text_;
  std::vector<std::u16string> encodings_;
  std::vector<std::uint16_t> lengths_;
  std::vector<std::u16string> lines_;
  std::u16string lastPath_;
  int fields_ = 0, reads_ = 0;
  bool initialising_ = true;
  QLineEdit *folder_ = nullptr, *file_ = nullptr, *custom_ = nullptr, *count_ = nullptr, *rawLine_ = nullptr;
  QComboBox *encoding_ = nullptr, *separator_ = nullptr;
  QRadioButton *separatorMode_ = nullptr, *fixedMode_ = nullptr;
  QCheckBox* quote_ = nullptr;
  QLabel *separatorCaption_ = nullptr, *customCaption_ = nullptr, *countCaption_ = nullptr;
  QPushButton *lengthsButton_ = nullptr, *ok_ = nullptr;
  ui::CListCtrlAuto* preview_ = nullptr;
};

}  // namespace asciisrv
