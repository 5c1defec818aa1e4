# Library sources compiled alone rather than in a batch with their neighbours (paths from
# the top of the tree). A build configured with -DORVANE_UNITY_LIB_BATCH=0 (every source of
# a library in one batch) shows every pair of sources that cannot share one.
set(ORVANE_UNITY_SKIP
  # the ODBC headers declare WCHAR, LPWSTR... otherwise than platform/WinTypes.h
  modules/dblink/entry/DbConEntry.cpp
  modules/dblink/entry/DbConProtect.cpp
  modules/dblink/entry/DbConSession.cpp
  modules/dblink/odbc/CMyRecordset.cpp
  modules/dblink/odbc/Catalog.cpp
  modules/dblink/odbc/DatabaseConnection.cpp
  modules/dblink/odbc/DbColumn.cpp
  modules/dblink/odbc/DirectOdbcStatement.cpp
  modules/dblink/odbc/OdbcDatabase.cpp
  modules/dblink/services/OdbcConfig.cpp
  modules/dblink/ui/ConnectionListDialog.cpp
  modules/dblink/ui/DataSources.cpp
  modules/dblink/ui/DbDialog.cpp
  modules/dblink/ui/DbInfoText.cpp
  modules/dblink/ui/FormatConvert.cpp
  modules/dblink/ui/FormatViewDialog.cpp
  modules/dblink/ui/RecordsetRows.cpp
  modules/dblink/ui/WizardConnection.cpp
  modules/dsbridge/alias/AliasDatabase.cpp
  modules/dsbridge/core/Aliases.cpp
  modules/dsbridge/core/ColumnMove.cpp
  modules/dsbridge/core/Connections.cpp
  modules/dsbridge/core/Lists.cpp
  modules/dsbridge/core/RowValues.cpp
  modules/dsbridge/core/Statements.cpp
  modules/dsbridge/entry/DbIfSession.cpp
  modules/dsbridge/source/DBColumn.cpp
  modules/dsbridge/source/DBSource.cpp
  modules/dsbridge/source/Parameters.cpp
  modules/dsbridge/ui/EmployPage.cpp
  modules/dsbridge/ui/FilterPage.cpp
  modules/dsbridge/ui/PreviewPage.cpp
  modules/dsbridge/ui/TablesPage.cpp
  platform/odbc/OdbcApi.cpp
  platform/odbc/OdbcRead.cpp
  # includes C headers whose macros (U8, L1, B9600...) would reach its neighbours
  engine/core/graphics/GraphWmf.cpp
  platform/serial/SerialPort.cpp
  # each defines a file-local name (or overload of one) that another source of its
  # library also defines
  PrinterDrivers/drvlm1/Lm1Link.cpp
  engine/core/hostif/GuiIf.cpp
  testsupport/barcode/ZbarDecoder.cpp
  testsupport/barcode/ZxingDecoder.cpp
)
