// How a multi-line text or two-dimensional symbol field takes a long text from a database
// column (the data itself, or the name of a text file) with paragraph selection and a
// line-length limit; opened without a database ("Format data") only the paragraph part
// shows, and the layout closes the gap of the hidden database part.
#pragma once
#include <QDialog>

#include <filesystem>
#include <string>

class CField;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace designer {

class DialogHost;
class RecordSource;

inline constexpr int kMaxLineChars = 250;

// A text file name without an extension: the file of that name with an extension "txt" in
// any case when one lies in `folder`, else the name with ".TXT"; a name with an extension
// stays as it is.
std::u16string CompleteTextFileName(const std::u16string& name, const std::filesystem::path& folder);

class CDlgDBMultiTextSetup : public QDialog {
 public:
  static constexpr int kDialogId = 379;
  // Control numbers of the parts the Parts do not number (kept apart from the numbered ones).
  static constexpr int kDatabaseGroup = 1598, kTextData = 1599, kTextDataLabel = 1600, kUtf8 = 1601, kAnsi = 1602,
                       kParagraphGroup = 1603, kLimit = 1604, kLineChars = 1605, kLineCharsLabel = 1606,
                       kWholeParagraph = 1607, kParagraphs = 1608, kSkip = 1609;
  // `field`: the copy whose multi-line set-up is edited; `database`: 0 for the format-only use.
  CDlgDBMultiTextSetup(CField& field, int database, const DialogHost& host, RecordSource& source,
                       std::filesystem::path textFolder = {}, QWidget* owner = nullptr);

  void accept() override;

 private:
  void FetchColumnValue();
  void ShowDataLabel();
  void ShowLimitControls();
  void GetData();

  CField& field_;
  int database_;
  const DialogHost& host_;
  RecordSource& source_;
  std::filesystem::path textFolder_;
  std::u16string fileName_;
  bool filling_ = false;
  QGroupBox *databaseGroup_, *paragraphGroup_;
  QComboBox *type_, *columns_;
  QLineEdit* textData_;
  QLabel* textDataLabel_;
  QCheckBox *isData_, *ansi_, *limit_, *wholeParagraph_;
  QSpinBox *paragraphs_, *skip_, *lineChars_;
};

}  // namespace designer
