// A driver's screen words for Qt: its texts (util/DriverTexts.h) from the folder of the
// module the screens are built in, loaded once at the first word asked for. A driver makes
// its two lookups from its list of texts in one line of a source file:
//   DRIVER_SCREEN_TEXTS(ZplText, ZplTextList, "DrvZpl", ZPL_TEXTS)
// for the declarations QString ZplText(int) and QStringList ZplTextList({ids}); a file that
// carries another program name than the driver's is read with DRIVER_SCREEN_TEXTS_OF.
#pragma once
#include <QString>
#include <QStringList>
#include <initializer_list>

#include "PrinterDrivers/framework/util/DriverTexts.h"

class DriverScreenTexts {
 public:
  // `inModule`: any address of the module whose folder holds the file; `language` as for
  // drvutil::DriverTexts.
  DriverScreenTexts(const char* driver, const tagTEXTTABLE* ids, const void* inModule, const char* program = "",
                    const char* language = "");
  QString Text(int number) const;
  QStringList List(std::initializer_list<int> numbers) const;
  bool Loaded() const { return texts_.Loaded(); }

 private:
  drvutil::DriverTexts texts_;
};

#define DRIVER_SCREEN_TEXTS(TextFn, ListFn, driver, LIST) DRIVER_SCREEN_TEXTS_OF(TextFn, ListFn, driver, "", LIST)

#define DRIVER_SCREEN_TEXTS_OF(TextFn, ListFn, driver, program, LIST)                             \
  namespace {                                                                                    \
  constexpr tagTEXTTABLE k##TextFn##Ids[] = {LIST(DRIVER_TEXT_ROW) drvutil::kDriverTextsEnd};    \
  const DriverScreenTexts& TextFn##Table() {                                                     \
    static const DriverScreenTexts texts(driver, k##TextFn##Ids, k##TextFn##Ids, program);       \
    return texts;                                                                                \
  }                                                                                              \
  }                                                                                              \
  QString TextFn(int id) { return TextFn##Table().Text(id); }                                    \
  QStringList ListFn(std::initializer_list<int> ids) { return TextFn##Table().List(ids); }
