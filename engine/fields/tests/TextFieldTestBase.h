// A label with plain text fields for the text field tests.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/fields/FldText.h"
#include "engine/label/tests/LabelTestBase.h"

namespace texttest {

// A record's bytes as they stand, to see that a call left it exactly as it was.
template <class Record>
std::vector<unsigned char> BytesOf(const Record& r) {
  const auto* p = reinterpret_cast<const unsigned char*>(&r);
  return std::vector<unsigned char>(p, p + sizeof r);
}

struct TextLabel : labeltest::LabelFixture {
  explicit TextLabel(int width = 800, int height = 600) : labeltest::LabelFixture(width, height) {
    RegisterTextFieldTypes();
  }
  CFldText* Add(const std::u16string& name, const std::u16string& content = u"") {
    auto* f = new CFldText(label.get());
    f->SetFieldName(name.c_str());
    f->SetFieldContent(content.c_str(), nullptr);
    f->Record().box = RECT{100, 100, 400, 160};
    label->AddFieldEx(f, 0, 0);
    return f;
  }
};

}  // namespace texttest
