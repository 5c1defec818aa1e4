// The printer model catalogue "OvnPrinters.dta" as the printer set-up reads it: one list item
// per manufacturer name (its IDs in table order, the spooler printer's manufacturer left
// out), the models of an item (the union of its IDs' models, sorted), and the catalogue row
// a chosen model resolves to (the first ID with a row).
#pragma once
#include <string>
#include <vector>

class CSql3If;

namespace designer {

inline constexpr const char16_t* kSpoolerDriverFile = u"DrvWindows.d32";

struct CatalogueManufacturer {
  std::u16string name;
  std::vector<std::u16string> ids;
};

struct CatalogueModel {
  std::u16string manufacturerId;
  std::u16string driverFile;
  std::u16string model;       // the model word handed to the driver before the parameters
  std::u16string parameters;  // the model's default parameters
};

struct SpoolerPrinterModel {
  std::u16string manufacturerId, manufacturerName, modelName;
};

class PrinterModelCatalogue {
 public:
  // `db` is the open catalogue.
  explicit PrinterModelCatalogue(CSql3If& db) : db_(db) {}

  // The model whose driver file is the spooler driver's; empty texts without one.
  SpoolerPrinterModel SpoolerModel() const;
  std::vector<CatalogueManufacturer> Manufacturers() const;
  std::vector<std::u16string> Models(const CatalogueManufacturer& manufacturer) const;
  // False when no ID of the manufacturer has the model. The RS-485 driver keeps no model word.
  bool Resolve(const CatalogueManufacturer& manufacturer, const std::u16string& modelName, CatalogueModel* out) const;
  // The spooler printer's model word and parameters (empty without a row).
  CatalogueModel SpoolerEntry() const;
  // The catalogue names of a definition stored without them: the first row of the driver
  // file (and model word, when there is one). A model word no row has moves back in front
  // of the parameters. False when no manufacturer name was found.
  bool LookUpEntry(const std::u16string& driverFile, std::u16string& model, std::u16string& parameters,
                   std::u16string* manufacturer, std::u16string* modelNickname) const;

 private:
  std::vector<std::vector<std::u16string>> Rows(const std::u16string& table, const std::vector<std::u16string>& columns,
                                                const std::vector<std::u16string>& whereColumns,
                                                const std::vector<std::u16string>& whereValues) const;
  CSql3If& db_;
};

// A typed alias stays when another model is chosen; one that is empty or begins with a
// listed manufacturer's name follows the choice.
bool AliasFollowsChoice(const std::u16string& alias, const std::vector<CatalogueManufacturer>& manufacturers);

}  // namespace designer
