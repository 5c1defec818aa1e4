// The MaxiCode and Codablock F pages' fixture: the two-dimensional pages' own (a started
// designer, the real field property sheet, a label whose printer is the test driver
// answering from a table, the encoder modules bound), with the two kinds registered and
// the pages' dialogs handed as stand-ins.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "designer/datadialogs/BarcodeDialogHooks.h"
#include "designer/fieldpages/content/ContentCommon.h"
#include "designer/fieldpages/twod/tests/TwoDFixture.h"
#include "engine/barcodefields/FldCodablock.h"
#include "engine/barcodefields/FldMaxiCode.h"
#include "engine/core/util/FixedText.h"
#include "ui/sheet/Refusal.h"

namespace mctest {

using designer::CPrpFldGeneralSheet;
using twodtest::C;
using twodtest::Type;

struct Fixture : twodtest::Fixture {
  Fixture() {
    RegisterMaxiCodeField();
    RegisterCodablockFieldType();
  }
  ~Fixture() { designer::Dialogs() = {}; }
  CFldMaxiCode* Maxi(const char16_t* postcode = u"152382802", int country = 840, int serviceClass = 1,
                     const char16_t* message = u"Orvane parcel") {
    auto* f = Add<CFldMaxiCode>(u"Maxi", message);
    fixedtext::Store(f->Maxi().postcode, postcode);
    f->SetCountry(country);
    f->Maxi().serviceClass = static_cast<std::uint16_t>(serviceClass);
    return f;
  }
  CFldCodablock* Codablock(const char16_t* content = u"CODABLOCK F PAGE") {
    return Add<CFldCodablock>(u"Block", content);
  }
  void Metric(bool on) { d.state->setup.Data().Metric = on ? 1 : 0; }
  designer::BarcodeDialogs dialogs;
};

// The note shown beside a control.
inline std::string Note(QWidget& s, int id) { return ui::RefusalOf(ui::Control(&s, id)).toStdString(); }

}  // namespace mctest
