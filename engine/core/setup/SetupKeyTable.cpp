#include "engine/core/setup/SetupKeyTable.h"

#include "engine/core/setup/SetupBlock.h"

namespace {
#define AT(member) offsetof(tagINIFILE_SETUPDATA, member)
#define INT(section, key, member, def) {section, key, kKeyInteger, AT(member), 4, def, nullptr, 0, 0}
#define FLAG(section, key, member, def) {section, key, kKeyFlag, AT(member), 4, def, nullptr, 0, 0}
#define TEXT(section, key, member) \
  {section, key, kKeyText, AT(member), sizeof(tagINIFILE_SETUPDATA::member) / sizeof(char16_t), 0, "", 0, 0}
#define CHAR(key, member, def) {"FormatCharacters", key, kKeyCharacter, AT(member), 1, 0, def, 0, 0}
#define LIST(key, member, control) {"Options", key, kKeyListIndex, AT(member), 4, 0, nullptr, control, control}
#define WINDOW(section, member)                                                                         \
  INT(section, "XPos", member.XPos, 0), INT(section, "YPos", member.YPos, 0), INT(section, "Width", member.Width, 0), \
      INT(section, "Height", member.Height, 0)

const SetupKeySpec kKeys[] = {
    INT("WindowSize", "Maximized", Maximized, 0),
    TEXT("Language", "CountryDLL", CountryDLL),
    CHAR("FORMCHAR_ACCEPTALL", FORMCHAR_ACCEPTALL, "_"),
    CHAR("FORMCHAR_ALPHANUM", FORMCHAR_ALPHANUM, "\\"),
    CHAR("FORMCHAR_UPPERCASE", FORMCHAR_UPPERCASE, "|"),
    CHAR("FORMCHAR_SIGNEDDECDIGIT", FORMCHAR_SIGNEDDECDIGIT, "~"),
    CHAR("FORMCHAR_DECDIGIT", FORMCHAR_DECDIGIT, "^"),
    TEXT("VIEW", "ViewMode", ViewMode),
    INT("VIEW", "ShowGrid", ShowGrid, 0),
    INT("VIEW", "ShowRuler", ShowRuler, 0),
    INT("VIEW", "ShowFieldStatus", ShowFieldStatus, 0),
    INT("VIEW", "ShowFieldBorder", ShowFieldBorder, 0),
    FLAG("VIEW", "ShowDataTypes", ShowDataTypes, 0),
    FLAG("VIEW", "UseDataTypeColors", UseDataTypeColors, 0),
    INT("VIEW", "Metric", Metric, 0),
    TEXT("Logging", "LogFile", LogFile),
    INT("Logging", "LogPrint", LogPrint, 0),
    INT("Logging", "LogVarFields", LogVarFields, 0),
    INT("Logging", "LogPrinter", LogPrinter, 0),
    INT("Logging", "LogStart", LogStart, 0),
    INT("Logging", "LogStop", LogStop, 0),
    INT("Logging", "AutoSaveInterval", AutoSaveInterval, 0),
    TEXT("Directories", "FormulaPath", FormulaPath),
    TEXT("Directories", "DsBridgePath", DsBridgePath),
    INT("Options", "SortFieldByName", SortFieldByName, 0),
    INT("Options", "DefaultBarcode", DefaultBarcode, 101),
    INT("Options", "AlwaysAllowProgramExit", AlwaysAllowProgramExit, 1),
    INT("Options", "AlwaysRequireEditPassword", AlwaysRequireEditPassword, 0),
    INT("Options", "AllowPrintToDiffPrinters", AllowPrintToDiffPrinters, 0),
    INT("Options", "DoNotRememberPrintQty", DoNotRememberPrintQty, 0),
    INT("Options", "SkipCode128FncWhenCopy", SkipCode128FncWhenCopy, 1),
    INT("Options", "PrintToMany", PrintToMany, 0),
    INT("Options", "EnableMirror", EnableMirror, 0),
    INT("Options", "Alwaysalloweditlabel", Alwaysalloweditlabel, 0),
    FLAG("Options", "AllowExternalProgSimulator", AllowExternalProgSimulator, 1),
    FLAG("Options", "EnableExternalProgSimulator", EnableExternalProgSimulator, 0),
    TEXT("Options", "ServerProgramName", ServerProgramName),
    FLAG("Options", "AllowManualDbFieldUpdate", AllowManualDbFieldUpdate, 0),
    LIST("ResetInterval", ResetInterval, 6048),
    LIST("Hour", Hour, 6053),
    LIST("Minute", Minute, 6052),
    LIST("Weekday", Weekday, 6054),
    LIST("Day", Day, 6055),
    LIST("Month", Month, 6056),
    FLAG("Options", "KeepVarScreenOpen", KeepVarScreenOpen, 0),
    FLAG("Options", "LimitBitmapSize", LimitBitmapSize, 1),
    FLAG("Options", "AllowFontCharsets", AllowFontCharsets, 0),
    FLAG("Options", "OLDHWMODE", OLDHWMODE, 0),
    FLAG("Options", "Config", Config, 0),
    INT("NextResetCounterTime", "ResetTime", ResetTime, 0),
    TEXT("Directories", "GraphicDirectory", GraphicDirectory),
    TEXT("Directories", "LabelDirectory", LabelDirectory),
    TEXT("Directories", "TemplateLabelDirectory", TemplateLabelDirectory),
    TEXT("Directories", "ConfigFileDirectory", ConfigFileDirectory),
    TEXT("Directories", "FilePrintDirectory", FilePrintDirectory),
    FLAG("PrinterConfig", "ShowAllDetails", ShowAllDetails, 0),
    WINDOW("PrinterConfig", PrinterConfig),
    WINDOW("ViewDbData", ViewDbData),
    WINDOW("LabelPreview", LabelPreview),
    WINDOW("LabelVariables", LabelVariables),
    WINDOW("MultiPrintScreen", MultiPrintScreen),
    FLAG("LabelFormat", "SkipDisplayPrinterMismatch", SkipDisplayPrinterMismatch, 0),
    FLAG("LabelFormat", "EnableLabelVersions", EnableLabelVersions, 0),
    FLAG("LabelFormat", "ManualLabelVersions", ManualLabelVersions, 0),
    INT("LabelFormat", "MaxLabelVersions", MaxLabelVersions, 20),
    TEXT("PrinterSetup", "LastSelectedManufacturer", LastSelectedManufacturer),
    TEXT("PrinterSetup", "LastSelectedModelNickname", LastSelectedModelNickname),
    TEXT("PrinterSetup", "LastSelectedPortname", LastSelectedPortname),
};
#undef AT
#undef INT
#undef FLAG
#undef TEXT
#undef CHAR
#undef LIST
#undef WINDOW
static_assert(std::size(kKeys) == 83, "the engine's key table has 83 keys");
}  // namespace

std::span<const SetupKeySpec> EngineSetupKeys() { return kKeys; }
