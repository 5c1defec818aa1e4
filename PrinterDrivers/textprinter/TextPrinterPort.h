// The session's port of a job and the layer's session-wide routines: opening and closing the
// output, latched writes, the parameter words, scaling and the rectangle corners.
#pragma once
#include "PrinterDrivers/textprinter/TextPrinter.h"

// Opens the job's port (the kept port taken again) and starts its page; copies the names
// into the session. 0 when the port does not open or its page does not start.
int OpenDriverOutputPort(const char* portName, const char* documentName, TextPrinterSession* s);
// Ends the page and the job, keeping an attached port. 0 when a byte of the job may not have
// reached the printer (the output latch is set then).
int CloseDriverOutput(TextPrinterSession* s);
// Releases the open and the kept port (sub-code 171); 1.
int CloseDriverPortHandles(TextPrinterSession* s);
// Reads the printer's answer; the bytes read.
int SessionRead(void* bytes, int maximum, TextPrinterSession* s);
// The printer parameter words of the driver, through its hooks.
void RunDriverScript(const char* text, TextPrinterSession* s);
// Label units to printer dots with the session's factor: corner, then width and height.
int ScaleRectToPrinter(PrnRect* out, const PrnRect* in, const TextPrinterSession* s);
// 0 left-top, 1 right-top, 2 right-bottom, 3 left-bottom; any other left-top.
void GetRectCorner(int corner, const PrnRect& rect, int* x, int* y);
// The driver's answer to a printer function: 0 above 255 and without a handler; the colour
// table (92) is the one black colour when the driver's table has no row for it.
PrnWord TextPrinterFunction(TextPrinterSession* s, int subCode, PrnWord parameter);
