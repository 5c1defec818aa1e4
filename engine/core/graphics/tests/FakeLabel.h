// A label for the graphics classes: answers from fields the test sets.
#pragma once
#include <map>

#include "engine/core/graphics/GraphicsLabel.h"
#include "testsupport/TestPaths.h"

struct FakeLabel : IGraphicsLabel {
  std::map<PrinterQuery, long> printer;  // the printer's answers
  COLORREF paper = 0;
  bool rgb = true;
  std::filesystem::path modules = testsupport::BinDir();
  std::filesystem::path graphics;
  std::u16string lastError;
  int errors = 0;
  SIZE label{1000, 500};
  bool charsets = true;

  long AskPrinter(PrinterQuery query) override {
    auto it = printer.find(query);
    return it == printer.end() ? 0 : it->second;
  }
  COLORREF PaperColor() override { return paper; }
  bool RgbColorFlag() override { return rgb; }
  COLORREF MakeColorVisibleIfSameAsPaperColor(COLORREF c) override { return c; }
  std::filesystem::path ModuleFolder() override { return modules; }
  std::filesystem::path GraphicsFolder() override { return graphics; }
  void DisplayErrorMessage(const std::u16string& text) override {
    lastError = text;
    ++errors;
  }
  SIZE LabelSize() override { return label; }
  SIZE ActualToPrinter(SIZE s) override { return SIZE{s.cx * 8 / 10, s.cy * 8 / 10}; }  // 203 dpi
  bool AllowFontCharsets() override { return charsets; }
};
