// The three-answer warning of the label format sheet when a multi-up label does not fit the
// printer: "Accept" (1), "Do not accept" (0) or "Fit to printer" (-1).
#pragma once
#include <QDialog>

namespace designer {

class DialogHost;

class CDlgAskAcceptOrFit : public QDialog {
 public:
  static constexpr int kDialogId = 464;
  static constexpr int kAccept = 1, kDoNotAccept = 0, kFit = -1;
  // `textId`: the message (too wide or too high).
  CDlgAskAcceptOrFit(int textId, const DialogHost& host, QWidget* parent = nullptr);
  // kAccept, kDoNotAccept or kFit.
  int Answer() const { return answer_; }

 private:
  int answer_ = kDoNotAccept;
};

}  // namespace designer
