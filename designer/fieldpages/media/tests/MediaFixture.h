// The RFID and magnetic stripe pages' fixture: the real field property sheet over real
// fields, on a label whose printer is the recording test driver answering the stripe and
// RFID functions from tables (one type of one block, one of blocks 0 to 3 of 4 bytes, an
// EPC type of blocks 2 to 7 of 2 bytes; track 2 written in ISO format only; a service panel
// the test gives).
#pragma once
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/framework/dialogs/DriverWindowWords.h"
#include "designer/datadialogs/tests/DatabaseAnswers.h"
#include "designer/datadialogs/tests/DialogFixture.h"
#include "designer/fieldpages/FieldSheet.h"
#include "designer/fieldpages/tests/ComboChoice.h"
#include "designer/fieldpages/tests/ShownSheet.h"
#include "engine/fields/FldMagStripe.h"
#include "engine/fields/FldRfid.h"
#include "engine/fields/FldText.h"
#include "engine/label/content/Formula.h"
#include "engine/label/content/NewDb.h"
#include "engine/label/tests/LabelTestBase.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TextConvert.h"
#include "ui/sheet/ControlIds.h"

namespace mediatest {

using fieldpagestest::Choose;

using designer::CPrpFldGeneralSheet;

constexpr int kSingle = 1, kFour = 2, kEpcType = 48;

struct Fixture {
  Fixture() {
    RegisterMagStripeFieldType();
    RegisterRfidFieldType();
    auto& drv = labels.driver;
    drv.answers[subcode::MagStripeSupport] = 16;  // track 2 in ISO format only
    drv.handlers[subcode::CardTypeList] = [](char16_t*, std::intptr_t p) {
      if (auto* list = DriverWindowOf<IDriverList>(static_cast<PrnWord>(p))) {
        list->Add(u"One block", kSingle);
        list->Add(u"Four blocks", kFour);
        list->Add(u"EPC Gen 2", kEpcType);
      }
      return 0;
    };
    drv.handlers[subcode::RfidBlockSize] = [](char16_t*, std::intptr_t type) {
      return type == kFour ? 4 : type == kEpcType ? 2 : 32;
    };
    drv.handlers[subcode::RfidLimits] = [](char16_t*, std::intptr_t type) {
      return type == kFour ? 0x30000 : type == kEpcType ? 0x70002 : 0;
    };
    drv.handlers[subcode::RfidPrePass] = [this](char16_t*, std::intptr_t p) {
      const auto* words = reinterpret_cast<const PrnWord*>(p);
      const auto* record = reinterpret_cast<const PRNIO_RFIDENCODE*>(words[0]);
      switch (words[1]) {
        case 2: return power;
        case 3: return flags;
        case 4:
        case 5: return 1;
        case 7: return panel ? panel(*const_cast<PRNIO_RFIDENCODE*>(record)) : 0;
        case 8: return record->tagType == kEpcType ? 1 : 0;
        default: return 0;
      }
    };
  }
  // Runs the sheet; `act` works on the shown sheet and presses OK or Cancel.
  int Edit(CField& field, const designer::TypePageBuilder& pages, const std::function<void(CPrpFldGeneralSheet&)>& act) {
    return fieldpagestest::EditShown(field, false, *d.host, pages, act);
  }
  CFldMagStripe* Stripe() {
    auto* f = new CFldMagStripe(labels.label.get());
    f->SetFieldName(u"Stripe");
    labels.label->AddFieldEx(f, 0, 0);
    return f;
  }
  // A text field of the label with its data.
  void Text(const char16_t* name, const char16_t* data) {
    RegisterTextFieldTypes();
    auto* f = new CFldText(labels.label.get());
    f->SetFieldName(name);
    f->SetFieldContent(data, nullptr);
    labels.label->AddFieldEx(f, 0, 0);
  }
  CFldRfID* Tag(int type, std::u16string content = u"") {
    auto* f = new CFldRfID(labels.label.get());
    f->SetFieldName(u"Tag");
    f->Rf().transponderType = static_cast<std::uint8_t>(type);
    f->SetContent(content);
    labels.label->AddFieldEx(f, 0, 0);
    return f;
  }
  // The label's own database: the table "stock" (id, lot) of an SQLite file, opened through
  // DbLink's connection file, at its first record.
  void OpenStock(const std::string& rows) {
    stock = std::make_unique<dialogtest::SqliteConnections>(
        "CREATE TABLE stock(id INTEGER, lot TEXT); INSERT INTO stock VALUES" + rows + ";",
        std::vector<std::string>{"id", "lot"});
    stock->Init(*labels.label);
    ASSERT_NE(labels.label->Db_OpenConnection(u"Stock"), 0);
  }
  int power = 0, flags = 0;
  // query 7, the driver's service panel over the field's record; its answer
  std::function<int(PRNIO_RFIDENCODE&)> panel;
  std::unique_ptr<dialogtest::SqliteConnections> stock;
  dialogtest::Designer d;
  labeltest::LabelFixture labels;
};

// The label's formulas: TOTAL=QTY*2, of a field QTY ("$TOTAL" in a source gives twice its data).
struct Formulas {
  Formulas() {
    const auto file = tmp.Write("constant.ini", "[Formula]\r\nTOTAL=QTY*2\r\n");
    formula.Formula_Init(testsupport::text::W(file.string()).c_str(), testsupport::text::W(tmp.path().string()).c_str());
  }
  testsupport::TempFolder tmp;
  CFormula formula;
};

template <class W = QWidget>
W* C(QWidget& s, int id) {
  W* w = ui::Control<W>(&s, id);
  EXPECT_NE(w, nullptr) << id;
  return w;
}

inline void Type(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  edit->del();
  QTest::keyClicks(edit, text);
}

}  // namespace mediatest
