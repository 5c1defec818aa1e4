// A label of a workspace whose printer slot 0 is the ZPL driver sending to a loopback port,
// for tests that print what a dialog or page set up; its driver host expands date codes
// through the label, as the designer's does.
#pragma once
#include <string>

#include "engine/fields/FldText.h"
#include "engine/label/tests/BoundLabel.h"
#include "engine/label/tests/LabelSetupFolder.h"
#include "testsupport/TestPaths.h"

namespace dialogtest {

struct ZplTestLabel {
  explicit ZplTestLabel(int port) : setup({{0, u"DrvZpl"}}), bound(&setup.ws, &setup.setup) {
    RegisterTextFieldTypes();
    const std::string target = "IP:127.0.0.1:" + std::to_string(port);
    setup.Slot(0)->SetPort(std::u16string(target.begin(), target.end()));
    bound.host.printer.SetDriverFolder(testsupport::BinDir());
    CLabel& label = *bound.label;
    label.Record().width = 1000;
    label.Record().height = 600;
    std::char_traits<char16_t>::copy(label.Record().printerName, u"DrvZpl", 7);
    label.Record().printerNumber = 0;
    bound.host.expand = [&label](char16_t* text, int capacity, tagLABEL_PRINTER&) {
      return label.Filler_ExpandSpecialFields(text, capacity, 0);
    };
    loaded = setup.opened && label.LoadPrinterDriverIfNeeded(nullptr, u"DrvZpl", u"", nullptr, 0) == 1;
  }
  CLabel& Label() { return *bound.label; }
  // A field of the printer's font 102 (its data goes into the format as text).
  template <class F = CFldText>
  F* PrinterFontText(const char16_t* name, const char16_t* content) {
    auto* field = new F(&Label());
    field->SetFieldName(name);
    field->SetFieldContent(content, u"");
    field->Record().box = RECT{100, 100, 900, 250};
    field->Text().fontId = 102;
    field->Text().sizeWidth = 302;
    field->Text().sizeHeight = 352;
    Label().AddFieldEx(field, 0, 0);
    return field;
  }
  void Print(int quantity) {
    Label().Data().job.quantity = quantity;
    Label().DoPrintCommand(0, nullptr, nullptr, 1);
  }
  labeltest::SetupFolder setup;
  labeltest::BoundLabel bound;
  bool loaded = false;
};

}  // namespace dialogtest
