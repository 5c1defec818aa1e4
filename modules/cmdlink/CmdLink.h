// CmdLink: the client side of the designer's command channel, as the plug-ins that drive a
// designer instance bind it (by ordinal). A link is this machine's command pipe of the
// instance that the service and topic name ("<prefix>ORVANE" and "<prefix>COMMAND" make the
// pipe "<PREFIX>ORVANE_<PREFIX>COMMAND", in capitals as the designer names it), or a
// connection to the label engine's TCP server; with the start flag in the mode the designer
// is started from the command line given when its pipe does not answer. Texts are 8-bit.
// Results: non-zero for success, 0 for failure or a bad handle.
#pragma once
#include <cstdint>

#include "platform/memory/GlobalMem.h"
#include "platform/module/Export.h"

using CmdLinkHandle = void*;

// Mode bit: start the designer when its pipe does not answer.
inline constexpr std::uint32_t kCmdLinkStartDesigner = 0x10000000;

// ordinal 314: the engine's TCP server at host and port, which must be this machine's (the
// server takes no credentials); when nothing listens there, the instance's command pipe.
OVN_EXPORT CmdLinkHandle CmdLink_ConnectTcp(const char* host, int port, const char* commandLine, std::uint32_t mode,
                                            const char* service, const char* topic);
// ordinal 100: a designer started here gives a handle at once; 152 tells when it answers.
OVN_EXPORT CmdLinkHandle CmdLink_ConnectPipe(const char* commandLine, std::uint32_t mode, const char* service,
                                             const char* topic);
OVN_EXPORT int CmdLink_CheckConnection(CmdLinkHandle link);  // 134
OVN_EXPORT int CmdLink_ServerAvailable();  // 152: a pipe was answered (a started designer's is taken up)
OVN_EXPORT int CmdLink_SetClientName(CmdLinkHandle link, const char* name);     // 207
OVN_EXPORT int CmdLink_SetWindowOption(CmdLinkHandle link, int value);          // 140
OVN_EXPORT int CmdLink_SetWindowMode(CmdLinkHandle link, std::intptr_t value);  // 221
OVN_EXPORT int CmdLink_SetState(CmdLinkHandle link, int state);                 // 150
OVN_EXPORT int CmdLink_SetOption(CmdLinkHandle link, int option);               // 270
OVN_EXPORT int CmdLink_ConnectionAlive(CmdLinkHandle link);                     // 131
// ordinal 102: the designer opens the label file (request "LABEL"); with a data server and
// topic, the label's data link is served first (DataLink.h), 0 when it cannot be.
OVN_EXPORT int CmdLink_OpenLabel(CmdLinkHandle link, const char* path, const char* secondName, const char* dataServer,
                                 const char* dataTopic);
OVN_EXPORT int CmdLink_CloseLabel(CmdLinkHandle link);  // 103: "UNLOADLABEL"
// ordinal 108: the values given since 153 go into the label's variables ("POKE") and become
// the data link's record; the answer is whether a label is open and the designer idle.
OVN_EXPORT int CmdLink_LabelReady(CmdLinkHandle link);
// ordinal 117: one variable value of the record (the length in bytes; the value is UTF-8).
OVN_EXPORT int CmdLink_SetValue(CmdLinkHandle link, const char* name, const char* value, int length);
OVN_EXPORT int CmdLink_Idle(CmdLinkHandle link);                        // 106: "CHECKIDLE"
OVN_EXPORT int CmdLink_PrintCount(CmdLinkHandle link);                  // 130: "GETPRINTCOUNT"
OVN_EXPORT int CmdLink_Version(CmdLinkHandle link);                     // 212: "GETOVVERSION", 0 when none
OVN_EXPORT int CmdLink_EndRun(CmdLinkHandle link, int);                 // 220: "ENDJOB"
OVN_EXPORT int CmdLink_RunEnded(CmdLinkHandle link);                    // 136
OVN_EXPORT int CmdLink_SetStartOption(CmdLinkHandle link, int option);  // 272
// ordinal 306: "#" and a path: the next print goes into that file ("DEVICE").
OVN_EXPORT int CmdLink_SetPrintFile(CmdLinkHandle link, const char* device);
OVN_EXPORT int CmdLink_PreparePrint(CmdLinkHandle link);  // 141
// ordinal 112: prints the open label `quantity` times (the first argument is always 1), a
// cut after every `cut` labels when above 0; with `wait` until the designer is idle.
OVN_EXPORT int CmdLink_PrintLabel(CmdLinkHandle link, int one, int quantity, int cut, int wait);
OVN_EXPORT int CmdLink_EndLabel(CmdLinkHandle link);      // 154: "ENDJOB"
OVN_EXPORT int CmdLink_ReleaseLabel(CmdLinkHandle link);  // 153: begins a record, the label left open
// ordinal 263: an execute command of the designer's vocabulary.
OVN_EXPORT int CmdLink_SendExecute(CmdLinkHandle link, int, int, int, const char* text);
// ordinal 269: the designer shows the open label for editing ("EDIT"); the way-back text
// (300 bytes) is cleared.
OVN_EXPORT int CmdLink_EditLabel(CmdLinkHandle link, std::intptr_t owner, char* way);
// ordinal 209: the open label's name (300 bytes) when it was changed, else empty and 0.
OVN_EXPORT int CmdLink_EditedLabel(CmdLinkHandle link, char* out);
OVN_EXPORT int CmdLink_LabelChanged(CmdLinkHandle link);  // 125: "ISLABCHANGED"
OVN_EXPORT int CmdLink_SaveLabel(CmdLinkHandle link);     // 114: "SAVE" under its own name
// ordinal 176: the designer's next used printer place ("EXENUMCONFIGDATA"): port (260 bytes),
// driver, driver parameters and description (300 bytes each); `first` starts the list again.
// 0 when no more.
OVN_EXPORT int CmdLink_PrinterEntry(CmdLinkHandle link, char* port, char* driver, char* parameters,
                                    char* description, int first);
// ordinal 206: a picture of the open label with its record's values, drawn to fit width by
// height pixels: a movable block holding a 24-bit device-independent bitmap, which the
// caller frees; null when there is none.
OVN_EXPORT plat::HGLOBAL CmdLink_LabelPicture(CmdLinkHandle link, int width, int height);
OVN_EXPORT int CmdLink_PrinterChoice(CmdLinkHandle link);  // 318: labels may print on other printers
OVN_EXPORT int CmdLink_PrinterIndex(CmdLinkHandle link);   // 215: the current printer place
OVN_EXPORT int CmdLink_SharesFiles(CmdLinkHandle link);    // 312: the designer sees this machine's files
// ordinal 313: the designer's label files, a movable block of UTF-8 names each ended by a
// zero byte, an empty name last; the caller frees it. Null when there is none.
OVN_EXPORT plat::HGLOBAL CmdLink_LabelFiles(CmdLinkHandle link);
OVN_EXPORT int CmdLink_LabelFolder(CmdLinkHandle link, char* out);  // 315: 260 bytes, UTF-8
// ordinals 121 and 265: a new label of that path in the designer's label folder, which
// becomes the open one; a label file of that path removed.
OVN_EXPORT int CmdLink_NewLabel(CmdLinkHandle link, int, const char* path);
OVN_EXPORT int CmdLink_RemoveLabel(CmdLinkHandle link, const char* path);
OVN_EXPORT int CmdLink_Disconnect(CmdLinkHandle link);  // 101: the handle is invalid afterwards
