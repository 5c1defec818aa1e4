#include "modules/dblink/settings/DbModel.h"

#include "engine/core/dbtext/ConnectionText.h"

using namespace ovn::dbtext;

namespace {

// The catalogue's fields are 129 wide characters with the terminator.
std::u16string CatalogueField(std::u16string_view text) { return std::u16string(text.substr(0, 128)); }

}  // namespace

void DeleteColumnDefs(ColumnDefList& list) { list.clear(); }

Cls_DBTable::Cls_DBTable(std::u16string_view catalog_, std::u16string_view schema_, std::u16string_view name_,
                         std::u16string_view type_, std::u16string_view remarks_, int databaseType)
    : catalog(CatalogueField(catalog_)),
      schema(CatalogueField(schema_)),
      name(CatalogueField(name_)),
      type(CatalogueField(type_)),
      remarks(CatalogueField(remarks_)) {
  if (databaseType != 0 && databaseType != 4) {
    isView = ovn::dbtext::EqualNoCase(type, u"VIEW") ? 1 : 0;
    isOtherObject = (!isView && !ovn::dbtext::EqualNoCase(type, u"TABLE")) ? 1 : 0;
  }
}

void DeleteDbTables(DbTableList& list) { list.clear(); }

void DestroyDbTableList(DbTableList& list) {
  list.clear();
  list.shrink_to_fit();
}
