#include "modules/dsbridge/alias/AliasDatabase.h"

#include "engine/core/dbtext/ConnectionText.h"
#include "modules/dsbridge/source/DBSource.h"
#include "platform/file/FileIO.h"

namespace dsbridge {

std::u16string LegacyConnectString(const std::filesystem::path& file) {
  return u"Driver={MDBTools};DBQ=" + ovn::dbtext::QuoteOdbcValue(plat::WideFromPath(file)) + u";";
}

CAliasDatabase::CAliasDatabase() : source_(std::make_unique<CDBSource>(nullptr)) {}

CAliasDatabase::~CAliasDatabase() { Close(); }

bool CAliasDatabase::Open(const std::u16string& connectString) {
  Close();
  source_->connectString = connectString;
  source_->readOnly = 1;
  source_->configured = 1;
  opened_ = source_->Connect() != 0;
  return opened_;
}

std::vector<AliasDefinition> CAliasDatabase::ReadAll() {
  std::vector<AliasDefinition> rows;
  if (!opened_ || !source_->Query(u"SELECT * FROM AliasList")) return rows;
  if (source_->GetColumnCount() < 6) return rows;
  for (int more = source_->FetchRow(SQL_FETCH_FIRST); more; more = source_->FetchRow(SQL_FETCH_NEXT)) {
    AliasDefinition a;
    a.name = source_->GetColumnText(0);
    if (a.name.size() >= 2 && a.name[1] == u',') a.name.erase(0, 2);
    a.sourceName = source_->GetColumnText(1);
    a.connectString = source_->GetColumnText(2);
    a.tables = source_->GetColumnText(3);
    a.columns = source_->GetColumnText(4);
    a.filter = source_->GetColumnText(5);
    rows.push_back(std::move(a));
  }
  source_->FreeQuery();
  return rows;
}

void CAliasDatabase::Close() {
  if (source_) source_->Reset();
  opened_ = false;
}

}  // namespace dsbridge
