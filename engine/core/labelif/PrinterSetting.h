// The printer settings the core floor steps through a label by name; the label maps them
// to its driver's sub-codes, so this floor needs none of them.
#pragma once

enum class PrinterSetting { Speed, Darkness };
