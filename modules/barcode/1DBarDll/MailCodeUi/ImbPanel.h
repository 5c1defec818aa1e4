// The module's input panel: the parts of an Intelligent Mail piece's number in their own
// edits, a picture of the symbol they make and a word on what is missing. Every edit hands
// the whole data (20 tracking digits and the routing code) to the owner's callback.
#pragma once
#include <QWidget>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;
struct ImbSession;

namespace mailcodeui {

class ImbPanel : public QWidget {
 public:
  // `encoder` checks the data and lays out the bars; it outlives the panel.
  ImbPanel(ImbSession* encoder, QWidget* parent);

  // Fills the edits from the data without calling back.
  void SetData(const std::string& data);
  // The data the edits make: barcode id, service type, mailer id, serial number, routing.
  std::string Data() const;
  // Called after each edit by the user.
  std::function<void(const std::string&)> onEdited;

  // The parts of a piece's data; a mailer id that begins with 9 has nine digits, else six.
  struct Parts {
    std::string barcodeId, serviceType, mailerId, serial, routing;
  };
  static Parts Split(const std::string& data);
  // Why the data makes no symbol, or empty when it does (and then its bar letters in
  // `bars`, when given).
  static std::string Problem(ImbSession* encoder, const std::string& data, std::string* bars = nullptr);

 private:
  void Edited();
  void Refresh();

  ImbSession* encoder_;
  QLineEdit *barcodeId_, *serviceType_, *mailerId_, *serial_, *routing_;
  QLabel* status_;
  class Bars;
  Bars* preview_;
  bool filling_ = false;
};

}  // namespace mailcodeui
