// The TTFONTS dialog: the TrueType files here that the labeller can take, the fonts it holds,
// and sending files to it or deleting them, on the session's print port. A download shows
// its progress and can be stopped between pieces with Cancel. The labeller has no command
// that ends a file early: after a Cancel inside a file it takes whatever comes next as the
// file's rest, so the dialog sends nothing more and tells the user to switch it off and on;
// the driver remembers it for the port (a short read or a failed write inside a file too).
#pragma once
#include <vector>

#include "PrinterDrivers/drvrs485/Rs485InfoDialogs.h"
#include "PrinterDrivers/drvrs485/Rs485TrueType.h"

class Rs485FontsDialog : public DriverDialog {
 public:
  enum Id : int {
    kQuit = 1,
    kAvailable = 1030,
    kInPrinter = 1031,
    kAvailableLabel = 1032,
    kInPrinterLabel = 1033,
    kPortLabel = 1034,
    kSend = 1035,
    kDelete = 1036,
    kPort = 1038,
    kAttributesLabel = 1039,
    kProgress = 1040,
    kDeleteAll = 1041,
    kCancelDownload = 1042,
  };
  Rs485FontsDialog(QWidget* parent, Rs485Words words, Rs485State& z, const Rs485FontOps& ops);
  ~Rs485FontsDialog() override;

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  void ReadPrinterList();
  void UpdateButtons();
  std::vector<int> Selected(int list) const;
  void Send();
  void Delete(bool all);
  bool Ask(const char* id, const QString& text);
  bool OpenPort();
  void TellFileCutShort();
  // False while the labeller on the port waits for a font file's rest and the user does not
  // say it was switched off and on since.
  bool LabellerTakesCommands();
  Rs485Words words_;
  Rs485State& z_;
  const Rs485FontOps& ops_;
  std::vector<Rs485AvailableFont> available_;
  bool busy_ = false, cancelled_ = false;
  bool waitsForRest_ = false;  // a file cut short: the labeller needs switching off and on
};
