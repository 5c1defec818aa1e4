// The label operations of the text-printer layer: every field call stores an item (or, after
// the first label of a format, updates the serial and variable ones), and the driver's
// send-label hook writes them with RunScriptItems.
#pragma once
#include "PrinterDrivers/textprinter/TextPrinter.h"

// Puts the layer's operations (codes 10-18, 31-40) into the frame's table.
void AddTextPrinterLabelOps(DriverOps& ops);

// Writes the items through the driver's writers, as many passes as the repeat count; 0 when
// a writer fails or the item list overflowed (the label must not print without its fields).
int RunScriptItems(TextPrinterSession* s);

// The label operations, for drivers and tests that call them directly.
PrnWord TextPrinterStartPrintLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord TextPrinterNextLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord TextPrinterEndPrintLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord TextPrinterText(PRNIO_SESSION* s, const PrnWord* a);
PrnWord TextPrinterBarCode(PRNIO_SESSION* s, const PrnWord* a);
PrnWord TextPrinterBitBlt(PRNIO_SESSION* s, const PrnWord* a);
PrnWord TextPrinterLine(PRNIO_SESSION* s, const PrnWord* a);
PrnWord TextPrinterRectangle(PRNIO_SESSION* s, const PrnWord* a);
PrnWord TextPrinterCircle(PRNIO_SESSION* s, const PrnWord* a);
