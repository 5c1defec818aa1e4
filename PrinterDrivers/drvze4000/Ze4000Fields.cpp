// Text, barcode, line and box fields: kept as items while the label is built, written as
// commands when it ends.
#include <algorithm>
#include <cstring>

#include "PrinterDrivers/drvze4000/Ze4000Driver.h"
#include "PrinterDrivers/framework/DriverEscapes.h"
#include "PrinterDrivers/framework/ServerCodes.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "PrinterDrivers/shared/FieldTexts.h"
#include "PrinterDrivers/shared/HostCallback.h"
#include "platform/WinMath.h"
#include "platform/text/Codepage.h"

namespace {

// Tested against the style word a[2] of a text call; the other bits of that word are not read in
// Ze4000Text.
constexpr int kStyleFlag = 0x8000;
constexpr int kPrinterCounterType = 11;  // the printer's own counter, drawn by it
constexpr int kLongestAngleText = 400;   // bytes of UTF-8
constexpr int kMaxClockItems = 40;
// Angle accepts variable numbers 1 to 5, each as a single digit: "CV:5" is taken, while "CV:6" and
// "CV:12" go on as ordinary data.
constexpr int kAngleVariables = 5;

int Units(const PRNIO_SESSION* s, int dots) { return DotsToActual(dots, s); }
// An inch is 72 points or 254 tenths of a millimetre, so 12 points give 12 * 254 / 72, which is 42
// tenths.
int FontHeight(int points) { return plat::MulDiv(points, 254, 72); }

struct PrinterBarcode {
  int type;
  int printerType;
};
// Types without a row here, EAN-13 among them, get kOtherPrinterType from PrinterType. Code 128
// and EAN-128 share number 4; WriteBarcode tells them apart by a leading byte in the data.
constexpr PrinterBarcode kBarcodes[] = {
    {bartype::Code39, 7}, {bartype::Interleaved25, 8}, {bartype::Ean8, 2}, {bartype::UpcA, 3},
    {bartype::Code128, 4}, {bartype::Ean128, 4},       {bartype::Code93, 6}, {bartype::Itf14, 9},
    {bartype::DataBar, 10},
};
constexpr int kOtherPrinterType = 1;
int PrinterType(int type) {
  for (const PrinterBarcode& b : kBarcodes)
    if (b.type == type) return b.printerType;
  return kOtherPrinterType;
}
// Code 2 and any unknown code end in the default, and so does kWideRatioCode: 201 gives "2.0".
const char* RatioText(int ratio) {
  switch (ratio) {
    case 0:
      return "3.0";
    case 1:
      return "2.5";
    case 3:
      return "2.3";
    default:
      return "2.0";
  }
}
// For these types Ze4000Barcode ignores the ratio the caller passed and stores kWideRatioCode.
// BarcodeRecord, in the function table's code, names the same three types, so change both
// together.
bool WideRatioType(int type) { return type == bartype::Codabar || type == bartype::Code39 || type == bartype::Interleaved25; }
constexpr int kWideRatioCode = 201;

// The longest leading part of UTF-8 text of at most `limit` bytes that ends between
// characters.
std::string CutUtf8(std::string text, std::size_t limit) {
  if (text.size() <= limit) return text;
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

const char* Text(PrnWord word) {
  const char* t = FromPrnWord<const char>(word);
  return t ? t : "";
}

}  // namespace

// The offset is looked up by narrow bar width: 1 gives 0, 3 gives 25 and 9 gives 71. Any width
// outside 1 to 9, zero included, gives 74.
int Ze4000TextOffset(int narrow) {
  constexpr int kOffsets[] = {0, 21, 25, 29, 39, 49, 49, 60, 71};
  return narrow >= 1 && narrow <= 9 ? kOffsets[narrow - 1] : 74;
}

// Hands out the item a field call must fill. While the format has to be sent, each call adds a new
// item. Otherwise the items of the earlier label are reused: only a counter or linked field gets
// its old item back, found by kind and call number, and other fields get null because nothing
// about them changes. Null is therefore a failure only when itemsOverflowed is set, which the
// callers check.
Ze4000Item* Ze4000NewItem(Ze4000State& z, Ze4000Kind kind) {
  // Counted before any return, also for calls that keep nothing, since this number is what matches
  // a field to its item on a later label. The fields must arrive in the same order each time.
  const int call = ++z.calls;
  Ze4000FieldContext context = std::move(z.pending);
  // The collected context belongs to one field. Without this reset the next field would inherit
  // the counter, link, mask or variable name.
  z.pending = Ze4000FieldContext{};
  if (!z.formatMustBeSent) {
    if (!context.counter && !context.link) return nullptr;
    for (Ze4000Item& item : z.items)
      if (item.kind == kind && item.call == call) {
        item.context = std::move(context);
        return &item;
      }
    return nullptr;
  }
  if (z.items.size() >= kZe4000MaxItems) {
    // a label without one of its fields is not printed: the job fails
    if (!z.itemsOverflowed) DriverTrace("more than %zu fields on one label: the label is not printed", kZe4000MaxItems);
    z.itemsOverflowed = true;
    // The write error makes the whole job fail, so that no label goes out with a field missing.
    z.out.writeError = 1;
    return nullptr;
  }
  Ze4000Item& item = z.items.emplace_back();
  item.kind = kind;
  item.call = call;
  item.context = std::move(context);
  return &item;
}

// Stores a text field for WriteText. Returns 0 if the data is refused or the label has too many
// fields, and 1 otherwise, also when no item needs filling.
PrnWord Ze4000Text(PRNIO_SESSION* s, const PrnWord* a) {
  Ze4000State& z = State(s);
  std::string data = Text(a[1]);
  // Conversion comes before the check below, so the bytes checked are the bytes stored. Once
  // Utf8Font has set engineConverts the text is neither converted nor cut here.
  if (z.Dialect() == Ze4000Dialect::Angle && !z.engineConverts)
    data = CutUtf8(plat::AnsiToUtf8(data), kLongestAngleText);
  if (!Ze4000SafeData(z.Dialect(), data)) {
    DriverTrace("text data holds a character that ends the printer's command: not written");
    // A refused field still uses up its context and its call number. Otherwise the next field
    // would take over this context, and later fields would no longer match their items.
    z.pending = Ze4000FieldContext{};
    ++z.calls;
    return 0;
  }
  Ze4000Item* item = Ze4000NewItem(z, Ze4000Kind::Text);
  if (!item) return z.itemsOverflowed ? 0 : 1;
  item->box = *FromPrnWord<const PrnRect>(a[0]);
  item->data = std::move(data);
  item->styleFlag = (int(a[2]) & kStyleFlag) != 0;
  item->xArgument = int(a[4]);
  item->font = int(a[6]);
  // Masking keeps the rotation within 0 to 3; the writers add 1 for the command.
  item->rotation = int(a[7]) & 3;
  item->points = Ze4000Points(item->font, int(a[8]));
  return 1;
}

PrnWord Ze4000Barcode(PRNIO_SESSION* s, const PrnWord* a) {
  Ze4000State& z = State(s);
  const int type = int(a[1]);
  std::string data = Text(a[7]);
  if (!Ze4000SafeData(z.Dialect(), data)) {
    DriverTrace("barcode data holds a character that ends the printer's command: not written");
    z.pending = Ze4000FieldContext{};
    ++z.calls;
    return 0;
  }
  // The printer's own counter gets a separate kind because Ze4000WriteItems writes it for each
  // label, even when the format is not sent again.
  Ze4000Item* item = Ze4000NewItem(z, type == kPrinterCounterType ? Ze4000Kind::Counter : Ze4000Kind::Barcode);
  if (!item) return z.itemsOverflowed ? 0 : 1;
  item->box = *FromPrnWord<const PrnRect>(a[0]);
  item->barType = type;
  item->ratio = WideRatioType(type) ? kWideRatioCode : int(a[2]);
  item->narrow = item->module = int(a[3]);
  item->height = int(a[4]);
  item->readable = a[5] != 0;
  item->rotation = int(a[6]) & 3;
  // UPC-A has 11 data digits and a check digit; a twelfth digit from the caller is dropped.
  if (type == bartype::UpcA && data.size() > 11) data.resize(11);
  item->data = std::move(data);
  // the human-readable line of EAN-13 starts inside the symbol on the model that needs it
  if (type == bartype::Ean13 && item->readable && z.Model().barcodeStartAdjust) {
    PrnRect& r = item->box;
    const int size = item->rotation % 2 == 0 ? r.right - r.left : r.bottom - r.top;
    // 13 percent of the symbol's length. A box 199 dots long gives 200 * 13 / 100 = 26 dots, taken
    // off the side where the symbol starts in its rotation.
    const int inward = plat::MulDiv(size + 1, 13, 100);
    switch (item->rotation) {
      case 0: r.left += inward; break;
      case 1: r.top += inward; break;
      case 2: r.right -= inward; break;
      default: r.bottom -= inward; break;
    }
  }
  return 1;
}

PrnWord Ze4000Line(PRNIO_SESSION* s, const PrnWord* a) {
  Ze4000State& z = State(s);
  Ze4000Item* item = Ze4000NewItem(z, Ze4000Kind::Line);
  if (!item) return z.itemsOverflowed ? 0 : 1;
  item->box = *FromPrnWord<const PrnRect>(a[0]);
  // Directions 1 and 3 are vertical. The flag decides along which axis WriteLine cuts a thick line
  // into strips.
  item->vertical = a[1] == 1 || a[1] == 3;
  return 1;
}

PrnWord Ze4000Rectangle(PRNIO_SESSION* s, const PrnWord* a) {
  Ze4000State& z = State(s);
  Ze4000Item* item = Ze4000NewItem(z, Ze4000Kind::Box);
  if (!item) return z.itemsOverflowed ? 0 : 1;
  item->box = *FromPrnWord<const PrnRect>(a[0]);
  // A border of zero or less becomes one dot, as WriteLine would write nothing for an empty strip.
  item->border = std::max(int(a[1]), 1);
  return 1;
}

PrnWord Ze4000Circle(PRNIO_SESSION* s, const PrnWord* a) {
  Ze4000State& z = State(s);
  Ze4000Item* item = Ze4000NewItem(z, Ze4000Kind::Circle);
  if (item) item->box = *FromPrnWord<const PrnRect>(a[0]);
  return item || !z.itemsOverflowed ? 1 : 0;
}

// Turns an item's raw data into what goes inside its command. Definitions that the data refers to
// are added to prefix and must be written before the command. Counter marks are tried first, then
// date and time items; after that an accepted variable name or a mask replaces the result. False
// means the field cannot be written, and the callers then leave it out and go on with the label.
bool Ze4000PrepareData(PRNIO_SESSION* s, Ze4000State& z, const Ze4000Item& item, std::string* data,
                       std::vector<std::string>* prefix) {
  const Ze4000Dialect d = z.Dialect();
  const bool counterKind = item.kind == Ze4000Kind::Counter;
  std::string prepared = item.data;
  MarkedRun marks;
  if (!counterKind && item.context.counter &&
      ExtractMarkedRun('^', &marks, item.data.c_str(), item.context.mask.c_str()) && marks.first >= 0) {
    // the digits under the marks count up in the printer
    const int first = marks.first, last = std::min<int>(marks.last, int(item.data.size()) - 1);
    // For data "AB0012" with marks on positions 2 to 5, digits is "0012", the data becomes "AB"
    // plus the placeholder, and the definition carries start value 12 and length 4.
    const std::string digits = item.data.substr(std::size_t(first), std::size_t(last - first + 1));
    const int n = z.incrementNumber;
    prepared = item.data.substr(0, std::size_t(first)) + Ze4000Format("[|i,%d|]", n) + item.data.substr(std::size_t(last + 1));
    // the value of the marked digits, as long as they are (no fixed buffer, no 32-bit cap)
    std::string value = digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
    if (value.empty()) value = "0";
    prefix->push_back(Ze4000Format("C,%d,1,%s,%d,%d,%d\r", n, value.c_str(),
                                   int(item.context.counterValues[1]), int(item.context.counterValues[0]),
                                   int(digits.size())));
  } else {
    DriverEscapeItem items[kMaxClockItems];
    int dates = 0, offsetFlag = 0;
    const int count = ParseDriverEscapes(item.data.c_str(), items, kMaxClockItems, &dates, &offsetFlag);
    if (count > 0 && Ze4000CheckClockItems(items, count)) {
      // with line breaks each prefix line gets its LF where it is written
      Ze4000ClockData clock = Ze4000ClockCommands(d, items, count, &z.dateNumber, &z.timeNumber, "\r");
      for (std::string& c : clock.commands) prefix->push_back(std::move(c));
      prepared = std::move(clock.data);
    } else if (count > 0) {
      // the printer cannot fill these in: the engine writes the date into the text
      char text[kServerTextBytes + 1] = {};
      std::strncpy(text, item.data.c_str(), kServerTextBytes);
      if (CallDriverHostCallback(SRV_ExpandText, ToPrnWord(text), s)) prepared = text;
      // The expanded text is new data that the check at the field call has not seen, so it is
      // checked again.
      if (!Ze4000SafeData(d, prepared)) return false;
    }
  }
  if (!counterKind) {
    const std::string& name = item.context.variableName;
    if (name.size() > 3 && (name[0] == 'C' || name[0] == 'c') && (name[1] == 'V' || name[1] == 'v') && name[2] == ':') {
      const std::string rest = name.substr(3);
      // Brace takes any name after "CV:", while Angle needs one digit from 1 to 5. "CV:3" becomes
      // [|v,3|] in Brace and [|V,3|] in Angle.
      const bool accepted = d == Ze4000Dialect::Brace || (rest.size() == 1 && rest[0] >= '1' && rest[0] < '1' + kAngleVariables);
      if (accepted) {
        *data = Ze4000Format(d == Ze4000Dialect::Brace ? "[|v,%s|]" : "[|V,%s|]", rest.c_str());
        return true;
      }
    }
    const Ze4000MaskRun run = Ze4000ParseMask(item.context.mask);
    // A counting field keeps its counter data and its mask is not used a second time. The mask
    // number goes up only for fields that really get a definition.
    if (run.Present() && !item.context.counter) {
      Ze4000MaskField f = Ze4000MaskFieldOf(d, run, prepared, ++z.maskNumber, item.kind == Ze4000Kind::Barcode);
      prefix->push_back(std::move(f.definition));
      *data = std::move(f.placeholder);
      return true;
    }
  }
  *data = std::move(prepared);
  return true;
}

namespace {

// Prefix lines go first because the command's placeholders refer to them. The first failed write
// ends the sequence.
bool WriteWithPrefix(Ze4000State& z, const std::vector<std::string>& prefix, const std::string& command) {
  for (const std::string& line : prefix)
    if (!z.Write(line + (z.settings.lineBreaks ? "\n" : ""))) return false;
  return z.Write(command);
}

// Writes a filled rectangle as strips of at most 100 units in thickness, side by side without
// gaps. A thickness of 250 units gives strips of about 100, 100 and 50. An empty rectangle writes
// nothing and counts as success.
bool WriteLine(PRNIO_SESSION* s, Ze4000State& z, const PrnRect& r, bool vertical) {
  const int piece = ActualToDots(100, s);
  const Ze4000Dialect d = z.Dialect();
  if (!vertical) {
    for (int top = r.top; top < r.bottom; top += piece) {
      const int bottom = std::min(top + piece, int(r.bottom));
      if (!z.Write(Ze4000LineCommand(d, Units(s, r.left), Units(s, top), 1, Units(s, bottom - top), Units(s, r.right - r.left))))
        return false;
    }
    return true;
  }
  for (int left = r.left; left < r.right; left += piece) {
    const int right = std::min(left + piece, int(r.right));
    // A vertical strip is placed by its right edge, a horizontal one by its left edge and top.
    if (!z.Write(Ze4000LineCommand(d, Units(s, right), Units(s, r.top), 2, Units(s, right - left), Units(s, r.bottom - r.top))))
      return false;
  }
  return true;
}

bool WriteText(PRNIO_SESSION* s, Ze4000State& z, const Ze4000Item& item) {
  int x = Units(s, item.box.left), y = Units(s, item.box.top);
  const int width = Units(s, item.box.right - item.box.left), height = Units(s, item.box.bottom - item.box.top);
  const int fontHeight = FontHeight(item.points);
  // The box corner is moved to the point the command starts from. Unrotated 12-point text starts
  // 42 units below the top of the box; rotation 1 uses the corner as it is.
  switch (item.rotation) {
    case 0: y += fontHeight; break;
    case 2: x += width; break;
    case 3: x += fontHeight, y += height; break;
    default: break;
  }
  std::string data;
  std::vector<std::string> prefix;
  if (!Ze4000PrepareData(s, z, item, &data, &prefix)) return true;
  const Ze4000Font& font = FindZe4000Font(z.fonts, item.font);
  return WriteWithPrefix(z, prefix,
                         Ze4000TextCommand(z.Dialect(), x, y, item.rotation + 1, font.code, item.points,
                                           Ze4000WidthPercent(z.Dialect(), item.font, item.xArgument),
                                           item.styleFlag ? 1 : 0, data));
}

bool WriteBarcode(PRNIO_SESSION* s, Ze4000State& z, const Ze4000Item& item) {
  int x = Units(s, item.box.left), y = Units(s, item.box.top);
  const int width = Units(s, item.box.right - item.box.left), boxHeight = Units(s, item.box.bottom - item.box.top);
  const int height = Units(s, item.height);
  const int offset = Ze4000TextOffset(item.narrow);
  switch (item.rotation) {
    case 0:
      y += height + (item.readable && z.Model().textBaselineAdjust ? offset : 0);
      break;
    case 2:
      x += width;
      if (item.readable) y += offset;
      break;
    case 3:
      y += boxHeight, x += height;
      break;
    default:
      break;
  }
  std::string data;
  std::vector<std::string> prefix;
  if (!Ze4000PrepareData(s, z, item, &data, &prefix)) return true;
  // Added after the data is prepared, so mask and counter positions still count from the caller's
  // first character.
  if (item.barType == bartype::Ean128) data.insert(data.begin(), '\x86');
  return WriteWithPrefix(z, prefix,
                         Ze4000BarcodeCommand(x, y, item.rotation + 1, item.readable, PrinterType(item.barType),
                                              item.narrow, RatioText(item.ratio), height, data));
}

bool WriteCounter(PRNIO_SESSION* s, Ze4000State& z, const Ze4000Item& item) {
  int x = Units(s, item.box.left), y = Units(s, item.box.top);
  const int d = Units(s, item.box.right - item.box.left);
  switch (item.rotation) {
    case 0: y += d; break;
    case 2: x += d; break;
    case 3: x += d, y += d; break;
    default: break;
  }
  std::string data;
  std::vector<std::string> prefix;
  // For this kind the preparation skips marks, variable names and masks, and only date and time
  // items are looked for.
  if (!Ze4000PrepareData(s, z, item, &data, &prefix)) return true;
  return WriteWithPrefix(z, prefix, Ze4000Format("B,%d,%d,%d,%d,%d,0,%d,%d,%s,%d;%s\r", x, y, item.rotation + 1, 0, 0,
                                                 15, item.module, "1.0", 0, data.c_str()));
}

}  // namespace

// Writes the kept items in the order of the field calls. Text, barcodes, lines and boxes are
// written only with the format; the printer's own counters go out each time, and in Brace also
// pictures that count or are linked. False means an abort, an earlier failure or a failed write.
bool Ze4000WriteItems(PRNIO_SESSION* s, Ze4000State& z) {
  for (const Ze4000Item& item : z.items) {
    // Checked before each item, so an abort set by AbortOutput stops the label between two fields.
    if (z.aborted || z.Failed()) return false;
    const bool format = z.formatMustBeSent;
    bool written = true;
    switch (item.kind) {
      case Ze4000Kind::Text:
        if (format) written = WriteText(s, z, item);
        break;
      case Ze4000Kind::Barcode:
        if (format) written = WriteBarcode(s, z, item);
        break;
      case Ze4000Kind::Picture:
        if (z.Dialect() == Ze4000Dialect::Brace && (format || item.context.counter || item.context.link))
          written = z.Write(Ze4000GraphicPlacement(Units(s, item.box.left), Units(s, item.box.top), item.graphicName));
        break;
      case Ze4000Kind::Line:
        if (format) written = WriteLine(s, z, item.box, item.vertical);
        break;
      case Ze4000Kind::Box:
        if (format) {
          const PrnRect& r = item.box;
          const int b = item.border;
          // The top and bottom strips take the full width and the sides fill the height between
          // them, so the corners are drawn once. With a box from 10 to 60 in height and border 5,
          // the sides run from 15 to 55.
          written = WriteLine(s, z, {r.left, r.top, r.right, r.top + b}, false) &&
                    WriteLine(s, z, {r.left, r.bottom - b, r.right, r.bottom}, false) &&
                    WriteLine(s, z, {r.left, r.top + b, r.left + b, r.bottom - b}, true) &&
                    WriteLine(s, z, {r.right - b, r.top + b, r.right, r.bottom - b}, true);
        }
        break;
      case Ze4000Kind::Counter:
        written = WriteCounter(s, z, item);
        break;
      case Ze4000Kind::Circle:
        break;
    }
    if (!written) return false;
  }
  return true;
}
