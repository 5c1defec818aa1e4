// Pictures and graphic primitives on the labeller: a picture goes row by row into the
// labeller's image memory (plain or run-length coded), boxes, lines and ellipses as its box
// and ellipse commands with x counted from the other edge of the head.
#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "PrinterDrivers/drvrs485/Rs485Line.h"
#include "PrinterDrivers/framework/DriverFrame.h"
#include "PrinterDrivers/shared/MonoBitmap.h"

// Run-length groups: 0x80 | n and the byte for a run of 2 to 127, else a length 1-127 and
// that many bytes as they are.
std::string Rs485CompressRow(const std::uint8_t* data, std::size_t length);

// One row of a picture as the labeller's image memory takes it: black bits set, shifted
// right by x mod 8, one byte longer than the picture's row.
std::vector<std::uint8_t> Rs485ShiftedRow(const MonoBitmap& b, int row, int x);

// A row with black dots, trimmed to them, and where it lands in the image memory.
struct Rs485BitmapRow {
  int row = 0;  // in the picture
  std::uint32_t offset = 0;
  std::vector<std::uint8_t> bytes;
};
// The rows of a picture at (x, y) on a head of `headDots`; white rows are left out, bytes
// beyond the head's edge are cut so a row never runs into the next one, and rows from
// `lastRow` on (the end of the labeller's image memory) are left out.
std::vector<Rs485BitmapRow> Rs485BitmapRows(const MonoBitmap& b, int x, int y, int headDots,
                                            int lastRow = std::numeric_limits<int>::max());

// When the labeller is waited for before a plain row.
enum class Rs485AckWait { kNever, kEveryRow, kEveryTenthRow };
Rs485AckWait Rs485RowAckWait(bool twoWay, bool ownSerial, bool noAckWait, bool noReadyCheck);

struct Rs485RowForm {
  bool compressed = false;
  Rs485AckWait ack = Rs485AckWait::kNever;
};
// The rows on the line; `sent` hears each row of the picture done, once and in order (white
// rows, which send nothing, with the next row that goes out). False at the first write that
// fails or the user's cancel; a link that gives no ACK in time is not waited for again.
bool Rs485SendBitmapRows(rs485::LineLink& link, const std::vector<Rs485BitmapRow>& rows, int pictureRows,
                         const Rs485RowForm& form, const std::function<void(int done)>& sent = {});

// The graphic commands (without ESC and line end) for a box in dots on a head of `headDots`.
std::string Rs485RectangleCommand(int headDots, const PrnRect& box, int thickness);
std::string Rs485FilledBoxCommand(int headDots, const PrnRect& box, bool white);
// A black ellipse in the box, then, unless filled or too thin to leave an inside, a white one.
std::vector<std::string> Rs485EllipseCommands(int headDots, const PrnRect& box, int thickness, bool filled);
