// Serial ports on termios: a table of at most 64 port records, opened on a device with a
// line settings word, written in portions with a time limit and an abort flag. The printer
// drivers' serial ports and the scanner input module share it.
#pragma once
#include <cstddef>

struct ComPort;

enum ComPortResult : int {
  COMPORT_Failed = -1,
  COMPORT_NotOpen = -2,
  COMPORT_AlreadyOpen = -3,
  COMPORT_NotInTable = -4,
  COMPORT_Aborted = -5,
};
inline constexpr int kMaxComPorts = 64;
// A portion the line does not take within this time ends the write as failed.
inline constexpr unsigned kComPortionLimitMs = 1800000;

// The terminal flags a line setting and flow control give (termios c_cflag and c_iflag
// bits, the speed in baud).
struct ComLineFlags {
  unsigned cflag = 0, iflag = 0, speed = 0;
};
bool ComLineFor(unsigned lineSettings, int flow, ComLineFlags* out);
// Line settings word: baud code 0-12 in bits 5-8 (110 ... 128000), parity 0/8/24 in bits
// 3-4, data bits 2 (seven) or 3 (eight) in bits 0-1, bit 2 for two stop bits.
int BaudFromCode(unsigned code);  // 0 for a code out of range
int BaudCode(int baud);           // -1 for a rate that has no code

// Null when the table is full.
ComPort* ComPortCreate(int inQueue, int outQueue);
// 0, COMPORT_AlreadyOpen or COMPORT_Failed. `device` is the port's device file.
int OpenComPort(ComPort* port, const char* device, unsigned lineSettings, int flow);
// Bytes written, COMPORT_Aborted, or COMPORT_Failed (line error or time limit).
// `*taken`, when given, is the count of bytes the port took, also when the write fails.
int ComPortWrite(ComPort* port, const void* data, int length, unsigned portionLimitMs = kComPortionLimitMs,
                 int* taken = nullptr);
// Bytes read (at most what is waiting), or COMPORT_Failed.
int ComPortRead(ComPort* port, void* buffer, int count);
int ComPortGetInQueue(ComPort* port);
// Waits until the output has left, the abort flag is set or `limitMs` have passed.
void ComPortFlush(ComPort* port, unsigned limitMs = 0xFFFFFFFFu);
void ComPortSetAbortFlag(ComPort* port, volatile int* flag);
void ComPortCloseHandle(ComPort* port);
// Closes and removes the record from the table.
void ComPortClose(ComPort* port);
int ComPortFd(const ComPort* port);
// True while the record is in the table.
bool ComPortInTable(const ComPort* port);
// The error (errno) of the port's last failed write or read; 0 when none.
int ComPortLineError(const ComPort* port);
