// The box in which the designer shows a database error, with the check box "Display more
// data error messages". Its state is kept under [DataErrors] ShowMoreDataErrors of the
// designer's settings file; with nothing stored the box starts checked, so that a first OK
// does not silence every later database error.
#pragma once
#include <QDialog>

#include <string>

class QCheckBox;

namespace designer {

class DialogHost;

class CDbMessageBox : public QDialog {
 public:
  static constexpr int kDialogId = 614, kMessage = 1193, kShowMore = 1115;

  CDbMessageBox(const DialogHost& host, const std::u16string& settingsFile, QWidget* parent = nullptr);
  void SetTitle(const std::u16string& title) { title_ = title; }
  void SetMessage(const std::u16string& message) { message_ = message; }
  // 1 when the box was closed with the check box set.
  int ShowMore() const { return showMore_; }
  int exec() override;

 private:
  const DialogHost& host_;
  std::u16string settingsFile_;
  std::u16string title_, message_;
  int showMore_ = 1;
  QCheckBox* check_ = nullptr;
};

// Shows the box and stores its check box state; 1 when further database errors are to be
// shown.
int ShowDatabaseError(const DialogHost& host, const std::u16string& settingsFile, const std::u16string& title,
                      const std::u16string& message, QWidget* parent);

}  // namespace designer
