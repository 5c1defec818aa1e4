// The MaxiCode and Codablock F pages' fixture: the real field property sheet over the real
// fields, on a label whose printer is the test driver answering from a table, the encoder
// modules of the program folder bound, and the pages' dialogs handed as stand-ins.
#pragma once
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include <functional>

#include "designer/datadialogs/BarcodeDialogHooks.h"
#include "designer/datadialogs/tests/DialogFixture.h"
#include "designer/fieldpages/FieldSheet.h"
#include "designer/fieldpages/content/ContentCommon.h"
#include "engine/barcodefields/FldCodablock.h"
#include "engine/barcodefields/FldMaxiCode.h"
#include "engine/core/util/FixedText.h"
#include "engine/label/barcode/SymbolModules.h"
#include "engine/label/tests/LabelTestBase.h"
#include "testsupport/TestPaths.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/Refusal.h"

namespace mctest {

using designer::CPrpFldGeneralSheet;

struct Fixture {
  Fixture() {
    symbols::BindEncoderModules(testsupport::BinDir());
    RegisterMaxiCodeField();
    RegisterCodablockFieldType();
    labels.driver.SetColors({0, 0, 0});
  }
  ~Fixture() {
    designer::Dialogs() = {};
    symbols::BindEncoderModules({});
  }
  // Runs the sheet; `act` works on the shown sheet and presses OK or Cancel.
  int Edit(CField& field, const designer::TypePageBuilder& pages, const std::function<void(CPrpFldGeneralSheet&)>& act,
           bool newField = false) {
    return designer::EditFieldProperties(field, newField, *d.host, pages, nullptr, [&](CPrpFldGeneralSheet& sheet) {
      sheet.show();
      act(sheet);
      const int result = sheet.isVisible() ? QDialog::Rejected : sheet.result();
      sheet.hide();
      return result;
    });
  }
  CFldMaxiCode* Maxi(const char16_t* postcode = u"152382802", int country = 840, int serviceClass = 1,
                     const char16_t* message = u"Orvane parcel") {
    auto* f = new CFldMaxiCode(labels.label.get());
    f->AddGeneralIntoEditField(0, nullptr);
    f->SetFieldName(u"Maxi");
    f->Record().box = RECT{100, 100, 400, 400};
    fixedtext::Store(f->Maxi().postcode, postcode);
    f->SetCountry(country);
    f->Maxi().serviceClass = static_cast<std::uint16_t>(serviceClass);
    f->SetContent(message);
    labels.label->AddFieldEx(f, 0, 0);
    return f;
  }
  CFldCodablock* Codablock(const char16_t* content = u"CODABLOCK F PAGE") {
    auto* f = new CFldCodablock(labels.label.get());
    f->AddGeneralIntoEditField(1, nullptr);
    f->SetFieldName(u"Block");
    f->Record().box = RECT{100, 100, 200, 200};
    f->SetContent(content);
    labels.label->AddFieldEx(f, 0, 0);
    return f;
  }
  void Metric(bool on) { d.state->setup.Data().Metric = on ? 1 : 0; }
  dialogtest::Designer d;
  labeltest::LabelFixture labels;
  designer::BarcodeDialogs dialogs;
};

template <class W = QWidget>
W* C(QWidget& s, int id) {
  W* w = ui::Control<W>(&s, id);
  EXPECT_NE(w, nullptr) << id;
  return w;
}

// The note shown beside a control.
inline std::string Note(QWidget& s, int id) { return ui::RefusalOf(ui::Control(&s, id)).toStdString(); }

inline void Type(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  edit->del();
  QTest::keyClicks(edit, text);
}

}  // namespace mctest
