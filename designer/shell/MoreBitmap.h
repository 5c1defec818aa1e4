// The "More Bitmap" dialog of a graphic field whose picture is embedded in the label: shows
// the picture, its pixel and memory size and the field's size in printer pixels, and
// restores the picture's aspect in the field, stretches the picture to the printed size or
// converts a colour picture to black and white at a threshold. The label's field shows the
// changes while the dialog is open; OK gives them to the field the property sheet edits,
// Cancel puts the label's field back exactly as it was.
#pragma once
#include <QDialog>
#include <functional>
#include <string>

#include "platform/gdi/GdiTypes.h"

class CFldGraphic;
class CLabel;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QGroupBox;

class CMoreBitmap final : public QDialog {
 public:
  using TextOf = std::function<std::u16string(int number)>;
  // Called with a label area (label units) to redraw; may be empty.
  using Invalidate = std::function<void(const RECT&)>;

  CMoreBitmap(CFldGraphic* edited, CFldGraphic* labelField, CLabel* label, TextOf textOf,
              Invalidate invalidate = {}, QWidget* parent = nullptr);
  ~CMoreBitmap() override;

  HBITMAP Working() const { return working_; }
  RECT Printed() const { return printed_; }
  bool Converting() const { return converting_; }

  // Control ids of the dialog, as their objects are named.
  enum Control {
    kOk = 1, kCancel = 2, kPreview = 1250, kSizeLabel = 1251, kSizeLine = 1105, kPrintedLabel = 1253,
    kPrintedSize = 1176, kRestoreRatio = 1116, kFieldGroup = 1254, kBitmapGroup = 1255, kConvert = 1256,
    kThreshold = 1257, kThresholdText = 1258, kAdjust = 1216, kZero = 1259, kFull = 1260, kSave = 1223, kStop = 1224,
  };

  void accept() override;
  void reject() override;

 private:
  class Preview;
  void SetTexts();
  void SetThresholdText(int value);
  void ShowBitmapSize();
  void ShowPrintedSize();
  void UpdateFlags();
  void UpdateControls();
  void SetFieldSizeFromPrinted(CFldGraphic* field);
  void RestoreLabelField();
  void ShowOnLabel(HBITMAP picture);
  void RestoreRatio();
  void AdjustToPrinted();
  void Convert();
  void ThresholdMoved(int value);
  void Save();
  void Stop();
  void Redraw(const RECT& area);
  SIZE PictureSize(HBITMAP picture) const;

  CFldGraphic* edited_;
  CFldGraphic* labelField_;
  CLabel* label_;
  TextOf textOf_;
  Invalidate invalidate_;
  RECT labelBox_{};             // the label field's box at the start
  HBITMAP labelPicture_ = nullptr;  // a copy of its picture at the start
  bool labelPictureChanged_ = false;
  HBITMAP startPicture_ = nullptr;  // a copy of the edited field's picture at the start
  HBITMAP working_ = nullptr;
  HBITMAP kept_ = nullptr;          // the picture a conversion started from
  RECT printed_{};
  bool colour_ = false, converting_ = false, ratioKept_ = true, sizeDiffers_ = false;

  Preview* preview_;
  QLineEdit* sizeLine_;
  QLineEdit* printedSize_;
  QLabel* thresholdText_;
  QLabel* zero_;
  QLabel* full_;
  QSlider* threshold_;
  QPushButton *ok_, *cancel_, *restore_, *convert_, *adjust_, *save_, *stop_;
  QString thresholdBase_;
};
