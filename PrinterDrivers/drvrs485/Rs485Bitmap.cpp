#include "PrinterDrivers/drvrs485/Rs485Bitmap.h"

#include <algorithm>
#include <cstdio>

#include "platform/trace/Clock.h"

namespace {

constexpr std::size_t kLongestGroup = 127;
constexpr unsigned kAckWaitMs = 3000, kAckStepMs = 20;
constexpr int kAckEvery = 10;

std::string GraphicText(const char* format, int a, int b, int c, int d, int e) {
  char text[96];
  std::snprintf(text, sizeof text, format, a, b, c, d, e);
  return text;
}

int Across(int headDots, int x) { return std::max(headDots - x - 2, 0); }

// One byte within the time; true when it is ACK.
bool AckCame(rs485::LineLink& link) {
  if (!link.twoWay || link.simulate) return true;
  const std::uint32_t start = plat::TickCount();
  for (;;) {
    char c = 0;
    if (link.read(&c, 1) == 1) return c == rs485::kAck;
    if (link.Aborted() || plat::TickCount() - start >= kAckWaitMs) return false;
    link.wait(kAckStepMs);
  }
}

void Append32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
}

}  // namespace

std::string Rs485CompressRow(const std::uint8_t* data, std::size_t length) {
  std::string out;
  std::size_t i = 0;
  while (i < length) {
    std::size_t run = 1;
    while (i + run < length && run < kLongestGroup && data[i + run] == data[i]) ++run;
    if (run >= 2) {
      out += char(0x80 | run);
      out += char(data[i]);
      i += run;
      continue;
    }
    std::size_t end = i;
    while (end < length && end - i < kLongestGroup && !(end + 1 < length && data[end] == data[end + 1])) ++end;
    out += char(end - i);
    out.append(reinterpret_cast<const char*>(data) + i, end - i);
    i = end;
  }
  return out;
}

std::vector<std::uint8_t> Rs485ShiftedRow(const MonoBitmap& b, int row, int x) {
  const int used = UsedRowBytes(b);
  std::vector<std::uint8_t> out(std::size_t(used) + 1, 0);
  const std::uint8_t* source = BitmapRow(b, row);
  for (int i = 0; i < used; ++i) out[std::size_t(i)] = std::uint8_t(~source[i]);
  out[std::size_t(used - 1)] &= std::uint8_t(~PaddingMask(b.width));
  const int shift = x % 8;
  if (shift)
    for (std::size_t i = out.size() - 1; i > 0; --i)
      out[i] = std::uint8_t((out[i] >> shift) | (out[i - 1] << (8 - shift)));
  if (shift) out[0] = std::uint8_t(out[0] >> shift);
  return out;
}

std::vector<Rs485BitmapRow> Rs485BitmapRows(const MonoBitmap& b, int x, int y, int headDots, int lastRow) {
  std::vector<Rs485BitmapRow> rows;
  const int headBytes = headDots / 8;
  const int room = headBytes - x / 8;
  if (room <= 0) return rows;
  std::uint32_t offset = std::uint32_t(y) * std::uint32_t(headBytes) + std::uint32_t(x / 8);
  for (int r = 0; r < b.rows && y + r < lastRow; ++r, offset += std::uint32_t(headBytes)) {
    std::vector<std::uint8_t> bytes = Rs485ShiftedRow(b, r, x);
    if (int(bytes.size()) > room) bytes.resize(std::size_t(room));
    const auto first = std::find_if(bytes.begin(), bytes.end(), [](std::uint8_t v) { return v != 0; });
    if (first == bytes.end()) continue;
    const auto last = std::find_if(bytes.rbegin(), bytes.rend(), [](std::uint8_t v) { return v != 0; }).base();
    rows.push_back({r, offset + std::uint32_t(first - bytes.begin()), std::vector<std::uint8_t>(first, last)});
  }
  return rows;
}

Rs485AckWait Rs485RowAckWait(bool twoWay, bool ownSerial, bool noAckWait, bool noReadyCheck) {
  if (noAckWait || noReadyCheck || !twoWay) return Rs485AckWait::kNever;
  return ownSerial ? Rs485AckWait::kEveryRow : Rs485AckWait::kEveryTenthRow;
}

bool Rs485SendBitmapRows(rs485::LineLink& link, const std::vector<Rs485BitmapRow>& rows, int pictureRows,
                         const Rs485RowForm& form, const std::function<void(int done)>& sent) {
  bool answering = true;
  // every row of the picture counts, the white ones that send nothing too
  int done = 0;
  auto doneUpTo = [&](int upTo) {
    while (sent && done < upTo) sent(++done);
  };
  for (const Rs485BitmapRow& row : rows) {
    if (link.Aborted()) return false;
    const std::string_view bytes(reinterpret_cast<const char*>(row.bytes.data()), row.bytes.size());
    if (form.compressed) {
      std::string block = {rs485::kEsc, 'A'};
      Append32(block, row.offset);
      block += char(row.bytes.size() & 0xFF);
      block += char((row.bytes.size() >> 8) & 0xFF);
      block += Rs485CompressRow(row.bytes.data(), row.bytes.size());
      if (!link.write(block)) return false;
    } else {
      if (!link.write(std::string{rs485::kEsc, '%'})) return false;
      const bool wait = answering && (form.ack == Rs485AckWait::kEveryRow ||
                                      (form.ack == Rs485AckWait::kEveryTenthRow && row.row % kAckEvery == 0));
      // a link that gives no ACK is waited for once a picture, not seconds a row
      if (wait && !AckCame(link)) answering = false;
      if (wait && form.ack == Rs485AckWait::kEveryTenthRow) rs485::Drain(link);
      char head[32];
      std::snprintf(head, sizeof head, "%06lu0%05u", static_cast<unsigned long>(row.offset),
                    static_cast<unsigned>(row.bytes.size()));
      if (!link.write(std::string(head) + std::string(bytes))) return false;
    }
    doneUpTo(row.row + 1);
  }
  doneUpTo(pictureRows);
  return true;
}

std::string Rs485RectangleCommand(int headDots, const PrnRect& r, int thickness) {
  return GraphicText("$1,%d,%d,%d,%d,%d;", r.top, Across(headDots, r.left), r.bottom, Across(headDots, r.right), thickness);
}

std::string Rs485FilledBoxCommand(int headDots, const PrnRect& r, bool white) {
  return GraphicText("$2,%d,%d,%d,%d,%d;", r.top, Across(headDots, r.left), r.bottom, Across(headDots, r.right),
                 white ? 2 : 0);
}

std::vector<std::string> Rs485EllipseCommands(int headDots, const PrnRect& r, int thickness, bool filled) {
  const int left = Across(headDots, r.left), right = Across(headDots, r.right);
  const int ry = (r.bottom - r.top) / 2, rx = (left - right) / 2;
  const int cy = r.top + ry, cx = left - rx;
  std::vector<std::string> out = {GraphicText("$4,%d,%d,%d,%d,%d;", cy, cx, rx, ry, 0)};
  if (!filled && thickness < rx && thickness < ry)
    out.push_back(GraphicText("$4,%d,%d,%d,%d,%d;", cy, cx, rx - thickness, ry - thickness, 2));
  return out;
}
