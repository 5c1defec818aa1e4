// The settings block of the server: the program settings, the data-file set-up of the
// current set-up file, the data viewer's window and the designer link. Texts keep the
// sizes of their stored keys (see KeyTable.h), counted with the terminator.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "asciisrv/core/FieldKinds.h"

namespace asciisrv {

// Characters a name and a command text may hold.
constexpr std::size_t kFieldNameChars = 99;
constexpr std::size_t kFieldCommandChars = 199;

struct FieldSetup {
  std::u16string name{};
  FieldKind kind = FieldKind::Data;
  // Field length for fixed-length records; 0 for composites.
  std::int32_t length = 0;
  // Command text of a composite.
  std::u16string command{};
  bool skipDecimals = false;
  bool onlyDecimals = false;

  bool operator==(const FieldSetup&) const = default;
};

enum class CharEncoding : std::int32_t { Ansi = 0, Utf8 = 1, Utf16Le = 2, CodePage = 3 };

struct DataFileSetup {
  std::u16string dataDir, dataFile;
  std::int32_t charEncoding = 0;  // CharEncoding
  std::int32_t codePage = 0;
  std::int32_t fixedFieldLength = 0;
  char16_t separator = u';';
  std::int32_t quoteIsNormalChar = 0;
  std::int32_t noCompositeFields = 0;  // only information: the records decide
  // Data fields first, then the composites.
  std::vector<FieldSetup> fields;
  std::int32_t dataFieldCount = 0;
  std::int32_t skipFirstLine = 0, showErrorWhenNoLabel = 0, stopPrintWhenNoLabel = 0;
  std::u16string labelDir, labelName;
  std::int32_t cutInterval = 0, labelCopies = 1, showOvPrintScreen = 0;

  int CompositeCount() const { return static_cast<int>(fields.size()) - dataFieldCount; }
  void FreeFieldRecords() {
    fields.clear();
    dataFieldCount = 0;
  }
  bool operator==(const DataFileSetup&) const = default;
};

struct ServerSetup {
  std::int32_t showDataFileInMainScreen = 0, miniMizeToSystemTray = 0;
  std::int32_t deleteFileAfterPrint = 1, renameFileAfterPrint = 1;
  std::u16string renameFileType;
  std::int32_t renameFileAddTimeStamp = 0, copyToBackupDir = 0;
  std::u16string dataFileBackupDir;
  std::int32_t selectOption = 0, quantityOption = 0;
  std::u16string lastUsedSetupFile;
  std::u16string dataFileDir;
  DataFileSetup file;
  std::int32_t viewXpos = 0, viewYpos = 0, viewWidth = 0, viewHeight = 0, viewMaximized = 0;
  std::int32_t useIpCommunication = 0;
  std::u16string ipAddress = u"127.0.0.1";
  std::int32_t ipPort = 28653;
  std::int32_t doNotStartOvn = 0;
  // The largest data file read, in megabytes.
  std::int32_t maxDataFileMegabytes = 256;
  // The longest wait on the designer, in seconds.
  std::int32_t designerWaitSeconds = 300;
};

}  // namespace asciisrv
