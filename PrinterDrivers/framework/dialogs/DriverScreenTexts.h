// A driver's screen words for Qt: its texts (util/DriverTexts.h) from the folder of the
// module the screens are built in, loaded once at the first word asked for.
//   QString ZplText(int id) { static const DriverScreenTexts t("DrvZpl", kZplTextIds, kZplTextIds);
//                             return t.Text(id); }
#pragma once
#include <QString>
#include <QStringList>
#include <initializer_list>

#include "PrinterDrivers/framework/util/DriverTexts.h"

class DriverScreenTexts {
 public:
  // `inModule`: any address of the module whose folder holds the file.
  DriverScreenTexts(const char* driver, const tagTEXTTABLE* ids, const void* inModule);
  QString Text(int number) const;
  QStringList List(std::initializer_list<int> numbers) const;
  bool Loaded() const { return texts_.Loaded(); }

 private:
  drvutil::DriverTexts texts_;
};
