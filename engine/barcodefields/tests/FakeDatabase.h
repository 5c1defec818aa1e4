// A database server for barcode field tests: one value per column, or an error code.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/label/content/LabelDbValues.h"

namespace barcodetest {

class FakeDatabase : public IDatabaseValues {
 public:
  int RequestDataFromDBserver(CLabel&, int database, const char16_t* column, std::u16string& value) override {
    requests.emplace_back(database, column);
    if (code < 0) return code;
    value = values[column];
    return int(value.size());
  }
  void DisplayDatabaseError(CLabel&, void*, int database, int code, const char16_t* column) override {
    shown.push_back({database, code, column});
  }
  struct Shown {
    int database, code;
    std::u16string column;
  };
  std::map<std::u16string, std::u16string> values;
  int code = 0;
  std::vector<std::pair<int, std::u16string>> requests;
  std::vector<Shown> shown;
};

}  // namespace barcodetest
