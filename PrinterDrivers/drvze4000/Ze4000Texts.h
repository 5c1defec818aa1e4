// The driver's texts from its multi-language file beside the module.
#pragma once
#include <filesystem>
#include <string>

#include "PrinterDrivers/drvze4000/Ze4000TextIds.h"

struct Ze4000State;

enum Ze4000TextNumber : int {
  kZe4000TextError = IDS_ERROR,
  kZe4000TextStop = IDS_STOP,
  kZe4000TextMediaFirst = IDS_DEFAULT,
  kZe4000TextPrintModeFirst = IDS_PRINTMODE_DEFAULT,
  kZe4000TextSensorFirst = IDS_SENS_NONE,
  kZe4000TextInfoFirst = IDS_PARAMETER1,
  kZe4000TextCannotOpenPort = IDS_CANNOTOPENPORT,
  kZe4000IpRefused1 = IDS_DIRECTPORTREFUSED,
  kZe4000IpRefused2 = IDS_DIRECTPORTUSESPOOLER,
  kZe4000IpRefused3 = IDS_DIRECTPORTQUEUE,
  kZe4000IpRefused4 = IDS_SERVICEPANELALSOWORKS,
};

// The file name and the program name its texts carry.
inline constexpr const char* kZe4000TextFile = "DrvZe4000";
inline constexpr const char* kZe4000TextProgram = "Quorvex";

drvutil::DriverTexts LoadZe4000Texts(const std::filesystem::path& folder);
// The text of a number; empty without a table or a text.
std::string Ze4000Text(const Ze4000State& z, int number);
