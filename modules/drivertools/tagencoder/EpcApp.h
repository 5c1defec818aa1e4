// One EPC session: the text callback, what the last activation gave, and the panel while it
// is shown.
#pragma once
#include <QPointer>

#include <cstdint>
#include <string_view>

#include "modules/drivertools/tagencoder/EpcDialog.h"
#include "modules/drivertools/tagencoder/TagEncoder.h"

class QWidget;

class CEpcApp {
 public:
  CEpcApp(EPC_TEXTCALLBACK callback, std::intptr_t user) : callback_(callback), user_(user) {}
  ~CEpcApp();
  CEpcApp(const CEpcApp&) = delete;
  CEpcApp& operator=(const CEpcApp&) = delete;

  int Activate(QWidget* parent, int capacityBits, int placeholderId, EPC_HOSTDATA* host, std::intptr_t unused);
  int Deactivate();
  int GetSettingFromControls(EPC_HOSTDATA* host);
  int ScreenMerge(std::u16string_view text);
  bool IsActive() const { return active_; }

 private:
  EPC_TEXTCALLBACK callback_;
  std::intptr_t user_;
  QPointer<QWidget> parent_;
  QPointer<QWidget> placeholder_;
  int placeholderId_ = 0;
  int capacityBits_ = kEpcMaxBits;
  std::intptr_t unused_ = 0;  // kept as the host gives it; nothing reads it
  EPC_HOSTDATA* host_ = nullptr;
  bool active_ = false;
  QPointer<CEpcDlg> dialog_;
};

// The host page's control with that number in its "controlId" property, or null.
QWidget* FindHostControl(QWidget* parent, int controlId);
