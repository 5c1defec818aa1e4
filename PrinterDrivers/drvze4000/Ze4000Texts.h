// The driver's texts from its multi-language file beside the module.
#pragma once
#include <filesystem>
#include <string>

struct LANGTEXTTABLE;
struct Ze4000State;

enum Ze4000TextNumber : int {
  kZe4000TextError = 1000,
  kZe4000TextStop = 1005,
  kZe4000TextMediaFirst = 1054,
  kZe4000TextPrintModeFirst = 1057,
  kZe4000TextSensorFirst = 1050,
  kZe4000TextInfoFirst = 1061,
  kZe4000TextCannotOpenPort = 1122,
  kZe4000IpRefused1 = 2550,
  kZe4000IpRefused2 = 2551,
  kZe4000IpRefused3 = 2552,
  kZe4000IpRefused4 = 2553,
};

// The table of the language `label.ini` in the folder names (section Language, key
// CountryDLL, its first three letters), else of "eng"; null when the file gives neither.
LANGTEXTTABLE* LoadZe4000Texts(const std::filesystem::path& folder);
void UnloadZe4000Texts(LANGTEXTTABLE* table);
// The text of a number; empty without a table or a text.
std::string Ze4000TextOf(const LANGTEXTTABLE* table, int number);
std::string Ze4000Text(const Ze4000State& z, int number);
