// The labeller's information dialogs, built in code with the controls' numbers as their
// names: MODELINFO (the models against the labeller that answered), DRIVERINFO (the settings
// words explained) and COUNTRYINFO (the driver's languages). Their words come from the
// session's language.
#pragma once
#include <QString>
#include <functional>

#include "PrinterDrivers/framework/dialogs/DriverDialog.h"

using Rs485Words = std::function<QString(int number)>;

class Rs485ModelInfoDialog : public DriverDialog {
 public:
  enum Id : int {
    kConnected = 1000,
    kConfigured = 1001,
    kModels = 1002,
    kAvailable = 1070,
    kConnectedLabel = 1071,
    kConfiguredLabel = 1072
  };
  // `connected` '?' when the labeller's model is unknown; `configured` 0 when none is set up.
  Rs485ModelInfoDialog(QWidget* parent, Rs485Words words, char connected, char configured);

 protected:
  bool OnInitDialog() override;

 private:
  Rs485Words words_;
  char connected_, configured_;
};

class Rs485DriverInfoDialog : public DriverDialog {
 public:
  enum Id : int {
    kModels = 1002,
    kLanguages = 1003,
    kExamples = 1060,
    kOptional = 1061,
    kHelp = 1062,
    kModelsLabel = 1063
  };
  Rs485DriverInfoDialog(QWidget* parent, Rs485Words words);

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  Rs485Words words_;
};

class Rs485CountryInfoDialog : public DriverDialog {
 public:
  enum Id : int { kList = 1002 };
  explicit Rs485CountryInfoDialog(QWidget* parent);

 protected:
  bool OnInitDialog() override;
};

// The labeller's control panel: the utility program and the service commands.
class Rs485ControlPanel : public DriverDialog {
 public:
  enum Id : int {
    kUtility = 1004,
    kStopPrint = 1005,
    kPhotocell = 1006,
    kMeasure = 1007,
    kReset = 1008,
    kTrueType = 1010
  };
  // `trueType`: the labeller answers and holds TrueType fonts; `startUtility` runs the
  // labeller's utility program.
  Rs485ControlPanel(QWidget* parent, Rs485Words words, bool trueType, std::function<void()> startUtility);
  // The service buttons' work (stop, photocell, label length, reset, TrueType fonts) by id.
  void SetServiceButtons(std::function<void(int id)> pressed) { service_ = std::move(pressed); }

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  Rs485Words words_;
  bool trueType_;
  std::function<void()> startUtility_;
  std::function<void(int id)> service_;
};

// The lines of the models' list: the default model's, then one per model of the table.
QStringList Rs485ModelLines(const Rs485Words& words);
