// "MaxiCode Country Code": the countries of the engine's postal country table in its order,
// one to choose for the MaxiCode page's "Select Country". The row handed in is selected; OK
// hands back the row chosen (-1 when none is), Cancel changes nothing.
#pragma once
#include <QDialog>

#include <functional>

#include "designer/datadialogs/BarcodeDialogHooks.h"

class QListWidget;

namespace designer {

class DialogHost;

class CDlgGetPostCountry : public QDialog {
 public:
  static constexpr int kDialogId = 390;
  static constexpr int kList = 8264;
  // `host`: captions and help; null keeps the built-in captions.
  CDlgGetPostCountry(int row, const DialogHost* host, QWidget* parent = nullptr);
  // The list's row, -1 when none is selected.
  int Row() const;

 private:
  QListWidget* list_;
};

// The dialog over `parent` on `countryRow`; true and the row chosen after OK.
bool GetPostCountry(QWidget* parent, int& countryRow);
// The same with the designer's captions and help, as the pages' dialog call.
std::function<bool(QWidget* parent, int& countryRow)> PostCountryDialog(const DialogHost& host);
// Fills the country call; the host outlives it.
void AddPostCountryDialog(BarcodeDialogs& dialogs, const DialogHost& host);

}  // namespace designer
