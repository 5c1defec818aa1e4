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
// The table ends with ordinal 0. Every module's table has the same name, so a process that
// loads two such modules holds two namesakes; the explicit section keeps the table out of
// AddressSanitizer's one-definition check, which would take them for one variable.
#define OVN_ORDINAL_TABLE(...)                                                     \
  OVN_EXPORT __attribute__((section(".data.rel.ro.ovn_ordinals"))) const OvnOrdinal \
      OvnOrdinalTable[] = {__VA_ARGS__, {0, nullptr}};
