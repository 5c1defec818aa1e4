// The two-dimensional pages' fixture: a started designer, a label whose printer is the
// recording test driver answering from a table (the printer's own symbols, printer
// variables, two colours), the encoder modules bound from the build, and two text fields
// "A" and "B" to take data from.
#pragma once
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <string>

#include "designer/datadialogs/tests/DialogFixture.h"
#include "designer/fieldpages/FieldEditSession.h"
#include "designer/fieldpages/FieldSheet.h"
#include "designer/fieldpages/tests/ShownSheet.h"
#include "engine/label/barcode/SymbolModules.h"
#include "engine/label/tests/LabelTestBase.h"
#include "testsupport/TestPaths.h"
#include "testsupport/barcode/DcImage.h"
#include "testsupport/barcode/Decoders.h"
#include "ui/sheet/ControlIds.h"

namespace twodtest {

using designer::CPrpFldGeneralSheet;

struct Fixture {
  Fixture() {
    symbols::BindEncoderModules(testsupport::BinDir());
    auto& drv = labels.driver;
    drv.answers[subcode::NativeDataMatrix] = 1;
    drv.answers[subcode::NativeQrCode] = 1;
    drv.answers[subcode::NativePdf417] = 1;
    drv.answers[subcode::PrinterVariablesFor] = 1;
    drv.SetColors({0, 0, 0, 255, 0, 0});
    for (const auto& [name, content] : {std::pair{u"A", u"12"}, std::pair{u"B", u"34"}})
      labels.label->AddFieldEx(new testsupport::TestTextField(labels.label.get(), name, u"", content), 0, 0);
  }
  ~Fixture() { symbols::BindEncoderModules({}); }

  // A field of the kind with its designer defaults, the name and content, on the label.
  template <class F>
  F* Add(const char16_t* name, const std::u16string& content) {
    auto* f = new F(labels.label.get());
    f->AddGeneralIntoEditField(0, nullptr);
    f->SetFieldName(name);
    f->Record().box = RECT{100, 100, 300, 300};
    f->SetContent(content);
    labels.label->AddFieldEx(f, 0, 0);
    return f;
  }
  // Runs the sheet; `act` works on the shown sheet and presses OK or Cancel. 1 when the
  // field changed.
  int Edit(CField& field, const designer::TypePageBuilder& pages, const std::function<void(CPrpFldGeneralSheet&)>& act,
           bool newField = false) {
    return fieldpagestest::EditShown(field, newField, *d.host, pages, act);
  }
  // The field drawn on a white view of the label, one pixel a tenth of a millimetre.
  testsupport::GreyImage View(CField& f, int width = 800, int height = 600) {
    testsupport::DcImage view(width, height);
    f.Draw(view.dc(), f.Record().prePrinted);
    return view.Grey();
  }

  dialogtest::Designer d;
  labeltest::LabelFixture labels;
};

template <class W = QWidget>
W* C(QWidget& s, int id) {
  W* w = ui::Control<W>(&s, id);
  EXPECT_NE(w, nullptr) << id;
  return w;
}

// The part of a view around a box, with a white margin.
inline testsupport::GreyImage Around(const testsupport::GreyImage& g, const RECT& box, int margin) {
  return g.Cut(int(box.left), int(box.top), int(box.right), int(box.bottom), margin);
}

inline void Type(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  edit->del();
  QTest::keyClicks(edit, text);
}

inline std::string Latin1(std::u16string_view s) { return std::string(s.begin(), s.end()); }

}  // namespace twodtest
