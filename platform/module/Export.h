// Exporting a module's entry points, by name and by ordinal.
#pragma once

// Marks an entry point as exported from its shared library (everything else is hidden).
#define OVN_EXPORT extern "C" __attribute__((visibility("default")))

// One row of a module's ordinal table.
struct OvnOrdinal {
  unsigned ordinal;
  void* function;
};

// Name of the table that a module whose entry points are bound by ordinal exports.
#define OVN_ORDINAL_TABLE_NAME "OvnOrdinalTable"

// Defines the ordinal table: OVN_ORDINAL_TABLE({1, (void*)&First}, {2, (void*)&Second}).
// The table ends with ordinal 0. Every module's table has the same name, so it lives in a
// section of its own: AddressSanitizer leaves such globals alone instead of reporting two
// modules' tables as one variable defined twice (GCC for any section, clang only for one
// whose name could be a C identifier).
#define OVN_ORDINAL_TABLE(...)                         \
  OVN_EXPORT __attribute__((section("ovn_ordinals"))) \
  const OvnOrdinal OvnOrdinalTable[] = {__VA_ARGS__, {0, nullptr}};
