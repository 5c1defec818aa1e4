// PrnCatalog: the 100 printer definitions of the configuration database "Ovn.dbc" for
// programs outside the label engine, read-only. A session is used from one thread at a
// time.
#pragma once
#include <cstdint>
#include <filesystem>

#include "platform/module/Export.h"

using PRNCATALOG_HANDLE = void*;

// Null when the settings, the SQLite library, the database or its table "Printers" cannot
// be brought up.
OVN_EXPORT PRNCATALOG_HANDLE PrnCatalog_OpenSession();
// 1; 0 for a handle that is not an open session.
OVN_EXPORT int PrnCatalog_CloseSession(PRNCATALOG_HANDLE session);
// 1 when slot `index` (0-99) holds a definition with a driver name, else 0 and nothing
// written. Index 0 first re-reads all 100 definitions from the database. Each text is cut to
// its buffer's size (terminator included); a null buffer or size below 1 is skipped.
OVN_EXPORT int PrnCatalog_GetSinglePrinterConfig(PRNCATALOG_HANDLE session, std::int32_t index, std::uint32_t unused,
                                                 char16_t* manufacturerId, std::int32_t manufacturerIdSize,
                                                 char16_t* producerName, std::int32_t producerNameSize,
                                                 char16_t* modelNickName, std::int32_t modelNickNameSize,
                                                 char16_t* driverName, std::int32_t driverNameSize,
                                                 std::uint8_t* portType, char16_t* model, std::int32_t modelSize,
                                                 char16_t* driverParameters, std::int32_t driverParametersSize,
                                                 char16_t* description, std::int32_t descriptionSize, char16_t* port,
                                                 std::int32_t portSize, std::uint8_t* charTable);

// A session on the catalogue whose "OvnRoot.ini" lies in moduleFolder (a program that names
// its own folder, or a test's); null on failure.
PRNCATALOG_HANDLE OpenCatalogSessionIn(const std::filesystem::path& moduleFolder);
