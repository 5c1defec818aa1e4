#include "designer/labeldialogs/PrinterModelCatalogue.h"

#include <algorithm>

#include "engine/core/sql/Sql3If.h"
#include "platform/text/WideStrings.h"

namespace designer {

std::vector<std::vector<std::u16string>> PrinterModelCatalogue::Rows(
    const std::u16string& table, const std::vector<std::u16string>& columns,
    const std::vector<std::u16string>& whereColumns, const std::vector<std::u16string>& whereValues) const {
  std::vector<std::vector<std::u16string>> rows;
  CSql3If::StringList values;
  // the layer binds every value it compares
  SQL3_SelectionHandle h = db_.SQL3_ReadFirstRecord(values, table, columns, whereColumns, whereValues, 0);
  while (h) {  // the last read releases the selection
    if (values.size() < columns.size()) values.resize(columns.size());
    rows.push_back(values);
    h = db_.SQL3_ReadNextRecord(h, values);
  }
  return rows;
}

SpoolerPrinterModel PrinterModelCatalogue::SpoolerModel() const {
  SpoolerPrinterModel m;
  const auto rows = Rows(u"PRINTERMODEL", {u"ManufacturerID", u"ModelName"}, {u"OvDriverFile"}, {kSpoolerDriverFile});
  if (rows.empty()) return m;
  m.manufacturerId = rows.front()[0];
  m.modelName = rows.front()[1];
  const auto names = Rows(u"MANUFACTURER", {u"Name"}, {u"ID"}, {m.manufacturerId});
  if (!names.empty()) m.manufacturerName = names.front()[0];
  return m;
}

std::vector<CatalogueManufacturer> PrinterModelCatalogue::Manufacturers() const {
  const std::u16string spoolerId = SpoolerModel().manufacturerId;
  std::vector<CatalogueManufacturer> list;
  for (const auto& row : Rows(u"MANUFACTURER", {u"ID", u"Name"}, {}, {})) {
    if (!spoolerId.empty() && row[0] == spoolerId) continue;
    auto it = std::find_if(list.begin(), list.end(), [&](const CatalogueManufacturer& m) { return m.name == row[1]; });
    if (it == list.end()) list.push_back({row[1], {row[0]}});
    else it->ids.push_back(row[0]);
  }
  std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return list;
}

std::vector<std::u16string> PrinterModelCatalogue::Models(const CatalogueManufacturer& manufacturer) const {
  std::vector<std::u16string> models;
  for (const auto& id : manufacturer.ids)
    for (const auto& row : Rows(u"PRINTERMODEL", {u"ModelName"}, {u"ManufacturerID"}, {id})) models.push_back(row[0]);
  std::sort(models.begin(), models.end());
  return models;
}

bool PrinterModelCatalogue::Resolve(const CatalogueManufacturer& manufacturer, const std::u16string& modelName,
                                    CatalogueModel* out) const {
  for (const auto& id : manufacturer.ids) {
    const auto rows = Rows(u"PRINTERMODEL", {u"OvDriverFile", u"OvDriverModel", u"OvDriverParams"},
                           {u"ManufacturerID", u"ModelName"}, {id, modelName});
    if (rows.empty()) continue;
    out->manufacturerId = id;
    out->driverFile = rows.front()[0];
    out->model = ovn::CompareNoCase(out->driverFile, u"DrvRs485.d32") == 0 ? std::u16string() : rows.front()[1];
    out->parameters = rows.front()[2];
    return true;
  }
  return false;
}

CatalogueModel PrinterModelCatalogue::SpoolerEntry() const {
  CatalogueModel m;
  const auto spooler = SpoolerModel();
  m.manufacturerId = spooler.manufacturerId;
  m.driverFile = kSpoolerDriverFile;
  const auto rows = Rows(u"PRINTERMODEL", {u"OvDriverParams", u"OvDriverModel"}, {u"OvDriverFile"}, {kSpoolerDriverFile});
  if (!rows.empty()) {
    m.parameters = rows.front()[0];
    m.model = rows.front()[1];
  }
  return m;
}

bool PrinterModelCatalogue::LookUpEntry(const std::u16string& driverFile, std::u16string& model,
                                        std::u16string& parameters, std::u16string* manufacturer,
                                        std::u16string* modelNickname) const {
  std::vector<std::vector<std::u16string>> rows;
  if (!model.empty())
    rows = Rows(u"PRINTERMODEL", {u"ManufacturerID", u"ModelName"}, {u"OvDriverFile", u"OvDriverModel"},
                {driverFile, model});
  if (rows.empty()) {
    if (!model.empty()) {
      // the stored model word was no catalogue model: it belongs to the parameters
      parameters = parameters.empty() ? model : model + u" " + parameters;
      model.clear();
    }
    rows = Rows(u"PRINTERMODEL", {u"ManufacturerID", u"ModelName"}, {u"OvDriverFile"}, {driverFile});
  }
  if (rows.empty()) return false;
  const auto names = Rows(u"MANUFACTURER", {u"Name"}, {u"ID"}, {rows.front()[0]});
  *manufacturer = names.empty() ? std::u16string() : names.front()[0];
  *modelNickname = rows.front()[1];
  return !manufacturer->empty();
}

bool AliasFollowsChoice(const std::u16string& alias, const std::vector<CatalogueManufacturer>& manufacturers) {
  if (alias.empty()) return true;
  for (const auto& m : manufacturers)
    if (!m.name.empty() && alias.compare(0, m.name.size(), m.name) == 0) return true;
  return false;
}

}  // namespace designer
