// A started designer and a label on the recording test driver, for the content pages:
// the pages run through the registry as the designer opens them, the sheet shown and
// answered by the test.
#pragma once
#include <QDialog>
#include <QTabWidget>

#include <functional>
#include <vector>

#include "designer/fieldpages/tests/ShownSheet.h"
#include "designer/datadialogs/tests/DialogFixture.h"
#include "designer/fieldpages/FieldEditorRegistry.h"
#include "designer/fieldpages/FieldSheet.h"
#include "designer/fieldpages/content/ContentCommon.h"
#include "designer/fieldpages/content/ContentPages.h"
#include "designer/fieldpages/content/MultiLinePage.h"
#include "engine/label/model/FieldEditors.h"
#include "engine/label/tests/LabelTestBase.h"

namespace contenttest {

using designer::CPrpFldGeneralSheet;

inline std::vector<LONG> Box(const CField& f) {
  const RECT& b = f.Record().box;
  return {b.left, b.top, b.right, b.bottom};
}

struct Fixture {
  Fixture() {
    designer::RegisterContentPages(*d.host);
    designer::RegisterFieldEditors(*d.host, nullptr, [this](CPrpFldGeneralSheet& sheet) {
      return fieldtest::RunShownSheet(sheet, [this](CPrpFldGeneralSheet& s) {
        if (act) act(s);
      });
    });
  }
  ~Fixture() {
    designer::UnregisterFieldEditors();
    designer::Dialogs() = {};
    designer::SetMultiLineFontPage({});
  }
  void Metric(bool on) { d.state->setup.Data().Metric = on ? 1 : 0; }
  // Colours as red, green, blue triples: n colours, black first.
  void Colours(int n) {
    std::vector<BYTE> triples;
    for (int i = 0; i < n; ++i)
      triples.insert(triples.end(), {BYTE(i * 15), BYTE(255 - i * 15), BYTE(i == 1 ? 255 : 0)});
    if (n > 0) triples[0] = triples[1] = triples[2] = 0;
    labels.driver.SetColors(triples);
  }
  CLabel& Label() { return *labels.label; }
  // Opens the field's sheet through the registered editor; `act` ends with OK or Cancel.
  int Edit(CField& field, std::function<void(CPrpFldGeneralSheet&)> what, bool newField = false) {
    act = std::move(what);
    const int result = EditFieldProperties(field, newField ? 1 : 0);
    act = nullptr;
    return result;
  }

  dialogtest::Designer d;
  labeltest::LabelFixture labels;
  std::function<void(CPrpFldGeneralSheet&)> act;
};

}  // namespace contenttest
