// The barcode page's tests: barcode fields of a label whose printer is the recording test
// driver, edited through the registered editors and the property sheet; the page's
// messages are recorded and answered from a list.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>

#include <array>
#include <functional>
#include <vector>

#include "designer/datadialogs/MaskedText.h"
#include "designer/datadialogs/DataSourceCombo.h"
#include "designer/datadialogs/tests/DialogFixture.h"
#include "designer/datadialogs/tests/FieldControls.h"
#include "designer/fieldpages/FieldEditorRegistry.h"
#include "designer/fieldpages/FieldSheet.h"
#include "designer/fieldpages/barcode/BarcodePage.h"
#include "designer/fieldpages/barcode/BarcodePages.h"
#include "designer/fieldpages/tests/ComboChoice.h"
#include "engine/barcodefields/FldAutonumBarcode.h"
#include "engine/barcodefields/FldBarcode.h"
#include "engine/label/model/FieldEditors.h"
#include "engine/label/tests/LabelTestBase.h"
#include "ui/sheet/ControlIds.h"

namespace barcodepagetest {

using designer::CPrpFldBarcodePage;
using designer::CPrpFldGeneralSheet;
using designer::TaskMessage;

struct Fixture {
  explicit Fixture(designer::BarcodeDialogs dialogs = {}) {
    RegisterLinearBarcodeFields();
    designer::RegisterBarcodePages(*d.host, dialogs);
    designer::RegisterFieldEditors(*d.host, nullptr, [this](CPrpFldGeneralSheet& sheet) {
      sheet.show();
      QCoreApplication::processEvents();  // the page's deferred end of opening
      if (act) act(sheet);
      const int result = sheet.isVisible() ? QDialog::Rejected : sheet.result();
      sheet.hide();
      return result;
    });
    chars = d.host->FormatCharacters();
    digit = chars[4];
  }
  ~Fixture() {
    designer::UnregisterFieldEditors();
    designer::SetTypePages(kFieldBarcode, {});
    designer::SetTypePages(kFieldAutonumBarcode, {});
  }
  template <class F = CFldBarcode>
  F* Field(const char16_t* name, int type, const char16_t* content, const char16_t* format = u"") {
    auto* f = new F(labels.label.get());
    f->SetFieldName(name);
    f->SetBarType(WORD(type));
    f->Bar().moduleWidth = 302;
    f->Bar().ratio = kRatio3to1;
    f->Bar().barHeight = 100;
    f->Bar().printAsBitmap = 1;
    f->SetFieldContent(content, format);
    f->Record().box = RECT{50, 50, 60, 60};
    labels.label->AddFieldEx(f, 0, 0);
    return f;
  }
  // Runs the field's sheet; `a` works on the page and presses OK (or leaves it open).
  int Edit(CField& field, const std::function<void(CPrpFldGeneralSheet&, CPrpFldBarcodePage&)>& a,
           bool newField = false) {
    act = [&](CPrpFldGeneralSheet& sheet) {
      CPrpFldBarcodePage* page = nullptr;
      for (QWidget* w : sheet.findChildren<QWidget*>())
        if (!page) page = dynamic_cast<CPrpFldBarcodePage*>(w);
      ASSERT_NE(page, nullptr);
      page->messages = [this](const TaskMessage& m) {
        said.push_back(m);
        return answers.empty() ? designer::kResultOk : TakeAnswer();
      };
      a(sheet, *page);
    };
    const int result = EditFieldProperties(field, newField ? 1 : 0);
    act = nullptr;
    return result;
  }
  int TakeAnswer() {
    const int a = answers.front();
    answers.erase(answers.begin());
    return a;
  }
  std::u16string Text(int n) { return d.host->Text(n); }

  dialogtest::FieldControls controls;
  dialogtest::Designer d;
  labeltest::LabelFixture labels;
  std::function<void(CPrpFldGeneralSheet&)> act;
  std::vector<TaskMessage> said;
  std::vector<int> answers;
  char16_t digit = u'^';
  std::array<char16_t, 6> chars{};
};

template <class W = QWidget>
W* C(QWidget* page, int id) {
  return ui::Control<W>(page, id);
}
bool Shown(QWidget* page, int id) {
  QWidget* w = C(page, id);
  return w && !w->isHidden();
}
std::u16string ContentOf(CPrpFldBarcodePage& p) { return p.ContentText(); }
// A choice of the user in one of the three combos, by its text.
using fieldpagestest::Choose;
std::vector<QString> Entries(QComboBox* c) {
  std::vector<QString> out;
  for (int i = 0; i < c->count(); ++i) out.push_back(c->itemText(i));
  return out;
}
bool Offers(QComboBox* c, const QString& text) { return c->findText(text) >= 0; }
// Content put into the control without the notifications of typing.
void PutContent(CPrpFldBarcodePage& p, const std::u16string& text) { designer::SetMaskedEditValue(p.Content(), text); }
void Ok(CPrpFldGeneralSheet& s) { s.OkButton()->click(); }

void ChooseSource(CPrpFldBarcodePage& p, int entry) {
  p.SourceCombo()->setCurrentIndex(entry);
  emit p.SourceCombo()->activated(entry);
}

}  // namespace barcodepagetest
