// The LM1 maker's dialog: 16 job lines of a label file and a counter start value each, the
// label and LM1 folders, and the buttons that make the files.
#pragma once
#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>

#include "PrinterDrivers/drvlm1/Lm1Maker.h"

class QLineEdit;
class QPushButton;
class QLabel;
class Lm1Link;

// The caller's texts: (text number, buffer, buffer size in characters, user value).
using Lm1TextCallback = int (*)(int number, char16_t* buffer, int size, std::intptr_t user);

struct Lm1DialogSetup {
  Lm1TextCallback texts = nullptr;
  std::intptr_t user = 0;
  bool counters = false, makeOnly = false;
  std::filesystem::path settings;  // "Ovn.ini"
  std::string labelFolder, lm1Folder;  // UTF-8
};

class Lm1Dialog : public QDialog {
 public:
  enum Id : int {
    kFirstFile = 1000,
    kFirstButton = 1016,
    kFirstCounter = 1032,
    kLineHeader = 1048,
    kFileHeader = 1049,
    kCounterHeader = 1051,
    kLabelFolderLabel = 1052,
    kLabelFolder = 1053,
    kLm1FolderLabel = 1054,
    kLm1Folder = 1055,
    kBrowse = 1056,
    kMakeOnly = 1057,
    kClear = 1058,
    kSave = 1059,
    kMakeAndUpload = 1,
    kCancel = 2,
  };

  Lm1Dialog(QWidget* parent, Lm1Link& link, const Lm1DialogSetup& setup);

  bool Upload() const { return upload_; }
  // A line of the last run could not be made.
  bool SomeMissing() const { return missing_; }
  std::string Lm1Folder() const;

 private:
  QString Caller(int number, int size, const QString& fallback) const;
  void ApplyTexts();
  void UpdateStates();
  Lm1Lines Lines() const;
  void ChooseLabel(int line);
  void ChooseLm1Folder();
  void Make(bool upload);

  Lm1Link& link_;
  Lm1DialogSetup setup_;
  std::array<QLineEdit*, kLm1Lines> files_{}, counters_{};
  std::array<QPushButton*, kLm1Lines> buttons_{};
  QLineEdit *labelFolder_, *lm1Folder_;
  QPushButton *makeAndUpload_, *makeOnly_, *cancel_, *clear_, *save_, *browse_;
  QLabel *lineHeader_, *fileHeader_, *counterHeader_, *labelFolderLabel_, *lm1FolderLabel_;
  QString lastFolder_;
  bool upload_ = false, missing_ = false;
};
