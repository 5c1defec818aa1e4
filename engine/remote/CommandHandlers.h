// The handlers of the execute vocabulary (the table is in CommandTable.cpp) and what they
// share.
#pragma once
#include <cstdint>
#include <string>

#include "engine/printing/driver/LabelPrinter.h"
#include "engine/remote/CommandTable.h"

namespace remotecmd {

// Label, print session and printer.
int NoSame(CommandCall& c);
int SetKeepOpen(CommandCall& c);
int CloseOutputDev(CommandCall& c);
int OpenPrint(CommandCall& c);
int ReopenPrint(CommandCall& c);
int ClosePrint(CommandCall& c);
int EndJob(CommandCall& c);
int Print(CommandCall& c);
int CancelPrint(CommandCall& c);
int LoadConfig(CommandCall& c);
int KeepCancel(CommandCall& c);
int KillCancel(CommandCall& c);
int Device(CommandCall& c);
int PrinterConfig(CommandCall& c);
int NoBatchLabels(CommandCall& c);
int Speed(CommandCall& c);
int Density(CommandCall& c);
int SetLabelId(CommandCall& c);

// Fields, format and files.
int Poke(CommandCall& c);
int ClientName(CommandCall& c);
int Cut(CommandCall& c);
int Save(CommandCall& c);
int Align(CommandCall& c);
int LabelSize(CommandCall& c);
int XYOffset(CommandCall& c);
int ViewRotation(CommandCall& c);
int TextField(CommandCall& c);
int EnableField(CommandCall& c);
int Label(CommandCall& c);
int LabelF(CommandCall& c);
int Edit(CommandCall& c);
int Icon(CommandCall& c);
int Quit(CommandCall& c);
int Refresh(CommandCall& c);
int RibbonReset(CommandCall& c);
int NoEmpty(CommandCall& c);
int UnloadLabel(CommandCall& c);

// Shared pieces.
bool LabelLoaded(const CommandCall& c);
// Prints the multi-up page the label has collected, if any, and starts the next page at
// its first position.
void FlushMultiUpPage(CommandCall& c);
// A refused argument: traced (the word only), and the command's answer 0.
int Refuse(const char* word, const char* why);
// The label's printer function with a number (or an address) as its parameter.
int PrinterFunction(CommandCall& c, Question question, std::intptr_t parameter);
// Host events without arguments; 0 without a host.
std::intptr_t HostEvent(CommandCall& c, int code);
std::u16string Widen(const std::string& ansi);

}  // namespace remotecmd
