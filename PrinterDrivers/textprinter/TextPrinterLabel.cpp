/*
 * Collects a label's fields as items and has the driver's hooks write them in the printer's
 * language. Starting a job opens the port and sends the set-up, the field calls fill the list, and
 * NextLabel or EndPrintLabel passes the label to the sendLabel hook; the latter also closes the
 * port. RunScriptItems walks the list through the writers and then leaves format mode. From there
 * on, only serial and variable fields update their items, found by kind and field number, so each
 * label must bring its fields in the same order.
 */
#include "PrinterDrivers/textprinter/TextPrinterLabel.h"

#include <cstdio>
#include <cstring>

#include "PrinterDrivers/framework/Ports.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"
#include "PrinterDrivers/shared/HostCallback.h"
#include "PrinterDrivers/shared/PortNameTests.h"
#include "PrinterDrivers/shared/SharedOperations.h"
#include "PrinterDrivers/textprinter/TextPrinterPort.h"

namespace {

const TextPrinterHooks& Hooks() { return CurrentTextPrinterDriver().hooks; }

struct FieldFlags {
  int serial = 0, variable = 0;
};

// The pending flags apply to one field and are cleared as they are read, so a field operation must
// call this just once. A field that is both serial and variable is counted as serial only.
FieldFlags TakeFieldFlags(TextPrinterState& tp) {
  FieldFlags f{tp.nextSerial, tp.nextVariable};
  tp.nextSerial = tp.nextVariable = 0;
  if (f.serial)
    ++tp.serialCount;
  else if (f.variable)
    ++tp.variableCount;
  return f;
}

// The item of this field call: a new one in format mode, the stored one of a serial or
// variable field otherwise; null when nothing is stored (the field number grows anyway).
PrnioItem* StoreItem(TextPrinterState& tp, ItemKind kind, const FieldFlags& f, int kindValue, const PrnRect& rect) {
  PrnioItem* item = nullptr;
  const int sequence = tp.fieldNumber + 1;
  if (tp.formatMode) {
    if (int(tp.items.size()) >= CurrentTextPrinterDriver().itemLimit) {
      // the label would print without the field: the job fails instead
      if (!tp.overflow)
        DriverTrace("field %d: more than %d fields on the label, the job fails", sequence,
                    CurrentTextPrinterDriver().itemLimit);
      // The mark stays until the next job starts. Until then field calls that store answer 0 and
      // RunScriptItems refuses to write.
      tp.overflow = 1;
    } else {
      // The pointer is into the vector and holds only until another item is added.
      item = &tp.items.emplace_back();
      item->sequence = sequence;
      item->kind = kind;
      item->kindValue = kindValue;
    }
  } else if (f.serial || f.variable) {
    // Both kind and number must match. If none does, no item is added and the field is dropped.
    for (PrnioItem& it : tp.items)
      if (it.kind == kind && it.sequence == sequence) {
        item = &it;
        break;
      }
  }
  if (item) {
    item->rect = rect;
    // TakeFieldFlags has already raised the counts, so the third variable field gets index 2.
    // Before the first one the index is -1.
    item->variableIndex = tp.variableCount - 1;
    item->serialIndex = tp.serialCount - 1;
  }
  // Counting fields that were not stored keeps the later ones on the numbers they had when the
  // list was built.
  ++tp.fieldNumber;
  return item;
}

void TakeFieldStrings(TextPrinterState& tp, PrnioItem& item) {
  item.extra = std::move(tp.extra);
  item.variableName = std::move(tp.variableName);
  item.formatMask = std::move(tp.formatMask);
  // A moved-from string has no defined content, so each is cleared to keep this field's texts from
  // reaching the next.
  tp.extra.clear();
  tp.variableName.clear();
  tp.formatMask.clear();
}

// The result refers to the engine's own rectangle or to a shared zero one, so it must be copied to
// outlast the call.
const PrnRect& RectArg(PrnWord w) {
  static const PrnRect none{};
  const auto* r = FromPrnWord<const PrnRect>(w);
  return r ? *r : none;
}

std::string TextArg(PrnWord w) {
  const char* t = FromPrnWord<const char>(w);
  return t ? t : "";
}

bool Sanitised(TextPrinterSession* s, ItemKind kind, std::string& data) {
  if (!Hooks().sanitise) return true;
  if (Hooks().sanitise(s, kind, data)) return true;
  DriverTrace("field data the printer language cannot carry: the job fails");
  // The error is latched in the output as well, because the caller's 0 covers just this one field.
  s->out.writeError = 1;
  return false;
}

// A text field with everything given: the layer's own blank texts and the engine's calls.
PrnWord StoreText(TextPrinterSession* s, const PrnRect& rect, std::string text, int attribute, int style, int hMag,
                  int vMag, int font, int rotation, int spacing) {
  TextPrinterState& tp = *s->tp;
  const FieldFlags f = TakeFieldFlags(tp);
  // The blank is put in before the check, so the sanitise hook gets at least one character.
  if (text.empty()) text = " ";
  if (!Sanitised(s, ItemKind::Text, text)) return 0;
  PrnioItem* item = StoreItem(tp, ItemKind::Text, f, rotation, rect);
  if (item) {
    item->serial = f.serial;
    item->variable = f.variable;
    // The format moves from slot 3 to slot 4, because slot 3 of an item holds the serial group,
    // which is 0 for text.
    item->counter = {tp.counter[0], tp.counter[1], tp.counter[2], 0, tp.counter[3]};
    TakeFieldStrings(tp, *item);
    item->content = std::move(text);
    // Bit 15 carries the inverse flag and the rest the index. An attribute of 0x8000 + 1563 gives
    // inverse text with index 2.
    item->text.inverse = (attribute & 0x8000) != 0;
    item->text.attributeIndex = (attribute & 0x7FFF) - kTextAttributeBase;
    item->text.style = style;
    item->text.hMag = hMag;
    item->text.vMag = vMag;
    item->text.font = font;
    item->text.spacing = spacing;
  }
  // The hook is called for fields that were not stored too, and must then expect a null item.
  if (Hooks().textStored) Hooks().textStored(s, item);
  return tp.overflow ? 0 : 1;
}

}  // namespace

PrnWord TextPrinterText(PRNIO_SESSION* base, const PrnWord* a) {
  if (!base) return 0;
  return StoreText(AsTextPrinter(base), RectArg(a[0]), TextArg(a[1]), int(a[2]), int(a[3]), int(a[4]), int(a[5]),
                   int(a[6]), int(a[7]), int(a[8]));
}

PrnWord TextPrinterBarCode(PRNIO_SESSION* base, const PrnWord* a) {
  if (!base) return 0;
  auto* s = AsTextPrinter(base);
  TextPrinterState& tp = *s->tp;
  const FieldFlags f = TakeFieldFlags(tp);
  std::string data = TextArg(a[7]);
  if (!Sanitised(s, ItemKind::Barcode, data)) return 0;
  PrnioItem* item = StoreItem(tp, ItemKind::Barcode, f, int(a[6]), RectArg(a[0]));
  if (item) {
    item->serial = f.serial;
    item->variable = f.variable;
    item->counter = {tp.counter[0], tp.counter[1], tp.counter[2], tp.serialGroup, tp.counter[3]};
    TakeFieldStrings(tp, *item);
    item->content = std::move(data);
    for (int i = 0; i < 5; ++i) item->barcode.params[std::size_t(i)] = a[1 + i];
    item->barcode.last = a[8];
    // Only the word is kept, not what it may refer to.
    item->barcode.fieldRecord = tp.fieldRecord;
  }
  // The serial group belongs to one bar code and is dropped even when no item was stored.
  tp.serialGroup = 0;
  if (Hooks().barcodeStored) Hooks().barcodeStored(s, item);
  return tp.overflow ? 0 : 1;
}

PrnWord TextPrinterBitBlt(PRNIO_SESSION* base, const PrnWord* a) {
  if (!base) return 0;
  auto* s = AsTextPrinter(base);
  TextPrinterState& tp = *s->tp;
  const FieldFlags f = TakeFieldFlags(tp);
  // A picture the driver turns down still counts as a field and answers 1, so the numbers of the
  // fields after it do not shift.
  if (Hooks().bitmapAccept && !Hooks().bitmapAccept(s, f.serial, f.variable)) {
    ++tp.fieldNumber;
    ++tp.itemNumber;
    return 1;
  }
  MonoBitmap bitmap;
  if (!ReadMonoBitmap(FromPrnWord<std::remove_pointer_t<HBITMAP>>(a[2]), &bitmap)) return 0;
  const int x = std::max(0, int(a[0])), y = std::max(0, int(a[1]));
  // Right and bottom are the last dots inside the picture: at x 10 with width 100 the right edge
  // is 109.
  PrnRect rect{x, y, x + bitmap.width - 1, y + bitmap.rows - 1};
  // the driver may move both the picture and the label (its printer function 19)
  PrnRect labelRect{0, 0, tp.labelWidth, tp.labelHeight};
  TextPrinterFunction(s, subcode::BitmapRect, ToPrnWord(&rect));
  // The label goes through the same function as the picture, so that the two bottoms compared
  // below are in the same coordinates.
  TextPrinterFunction(s, subcode::BitmapRect, ToPrnWord(&labelRect));
  // a picture reaching the label's end is cut to end one row inside it
  if (labelRect.bottom > 0 && rect.bottom >= labelRect.bottom) {
    // With the label's bottom at 400, a picture of 100 rows from 350 is cut to 399 - 350 = 49 rows
    // and ends at 398. One that starts at or past the end keeps no rows.
    rect.bottom = labelRect.bottom - 1;
    bitmap.rows = std::max(0, rect.bottom - rect.top);
    bitmap.bits.resize(std::size_t(bitmap.rowBytes) * std::size_t(bitmap.rows));
    rect.bottom = rect.top + bitmap.rows - 1;
  }
  PrnioItem* item = StoreItem(tp, ItemKind::Bitmap, f, 0, rect);
  // In format mode a null item means that the limit was reached. Otherwise it is a fixed picture,
  // which needs no update.
  if (!item) return tp.formatMode ? 0 : 1;
  if (tp.formatMode || f.serial || f.variable || tp.formatLock) {
    item->serial = f.serial || f.variable ? 1 : 0;
    item->variable = tp.itemNumber;
    if (Hooks().jobBegin) Hooks().jobBegin(s);
    // The graphic hook is not handed the item, so its index has to be set before the call.
    tp.currentItem = int(item - tp.items.data());
    const int ok = Hooks().graphic ? Hooks().graphic(s, x, y, bitmap) : 0;
    if (!ok) {
      // StoreItem has just appended this item, so removing the last one keeps a picture that
      // failed out of the list.
      if (tp.formatMode) tp.items.pop_back();
      return 0;
    }
  }
  ++tp.itemNumber;
  return 1;
}

PrnWord TextPrinterLine(PRNIO_SESSION* base, const PrnWord* a) {
  if (!base) return 0;
  auto* s = AsTextPrinter(base);
  const FieldFlags f = TakeFieldFlags(*s->tp);
  if (PrnioItem* item = StoreItem(*s->tp, ItemKind::Line, f, int(a[1]), RectArg(a[0]))) item->serial = int(a[2]);
  return s->tp->overflow ? 0 : 1;
}

PrnWord TextPrinterRectangle(PRNIO_SESSION* base, const PrnWord* a) {
  if (!base) return 0;
  auto* s = AsTextPrinter(base);
  const PrnRect r = RectArg(a[0]);
  const int t = int(a[1]);
  // A native rectangle takes one field number, the drawn one below takes four. The hook must
  // answer alike for each label of a job, or the later fields no longer find their items.
  if (Hooks().nativeRectangle && Hooks().nativeRectangle(s)) {
    const FieldFlags f = TakeFieldFlags(*s->tp);
    if (PrnioItem* item = StoreItem(*s->tp, ItemKind::Rectangle, f, 0, r)) {
      item->serial = t;
      item->variable = int(a[2]);
    }
    return s->tp->overflow ? 0 : 1;
  }
  // four lines; the vertical ones lie between the horizontal ones, so no corner prints twice
  const PrnRect lines[4] = {{r.left, r.top, r.right, r.top + t},
                            {r.right - t, r.top + t, r.right, r.bottom - t},
                            {r.left, r.bottom - t, r.right, r.bottom},
                            {r.left, r.top + t, r.left + t, r.bottom - t}};
  // Even lines are horizontal and odd ones vertical. For a rectangle of 0, 0, 100, 50 and
  // thickness 2, the vertical lines run from 2 to 48.
  for (int i = 0; i < 4; ++i) {
    const PrnWord args[3] = {ToPrnWord(&lines[i]), i % 2, a[2]};
    // The first line uses up the pending field flags, so the other three are stored as plain
    // fields. A line over the limit shows in the overflow mark tested after the loop.
    TextPrinterLine(base, args);
  }
  return s->tp->overflow ? 0 : 1;
}

PrnWord TextPrinterCircle(PRNIO_SESSION* base, const PrnWord* a) {
  if (!base) return 0;
  auto* s = AsTextPrinter(base);
  if (!Hooks().circleAccepted || !Hooks().circleAccepted(s)) return 0;
  const FieldFlags f = TakeFieldFlags(*s->tp);
  if (PrnioItem* item = StoreItem(*s->tp, ItemKind::Circle, f, 0, RectArg(a[0]))) {
    item->serial = int(a[1]);
    item->variable = int(a[2]);
    // The first two arguments are stored here again, so the array holds the five words in the
    // order they came.
    for (int i = 0; i < 5; ++i) item->circle[std::size_t(i)] = a[1 + i];
  }
  return s->tp->overflow ? 0 : 1;
}

// Runs the writers over the list, once per repeat, and answers 0 as soon as one of them fails. A
// repeat count of 0 is taken as 1, while a negative one writes nothing and still succeeds.
int RunScriptItems(TextPrinterSession* s) {
  TextPrinterState& tp = *s->tp;
  if (tp.overflow) return 0;
  tp.repeatCounter = 0;
  if (tp.repeatCount == 0) tp.repeatCount = 1;
  if (tp.repeatCount < 0) {
    tp.formatMode = 0;
    return 1;
  }
  do {
    for (std::size_t i = 0; i < tp.items.size(); ++i) {
      PrnioItem& item = tp.items[i];
      const auto writer = Hooks().writeItem[std::size_t(item.kind)];
      if (!writer) continue;
      // Set for each item so that hooks which get only the session can tell which one is being
      // written.
      tp.currentItem = int(i);
      if (!writer(s, item)) return 0;
    }
    // A failed output ends the repeats but not with 0; the label operations find the failure when
    // they test the output themselves.
    if (OutputFailed(&s->out)) break;
  } while (++tp.repeatCounter < tp.repeatCount);
  // The list is now complete, so the fields of the next label refresh it instead of adding to it.
  tp.formatMode = 0;
  return 1;
}

namespace {

// The items and the format mode are left alone, so a job can go on with a list stored earlier.
void ClearJobFlags(TextPrinterSession* s) {
  TextPrinterState& tp = *s->tp;
  ResetDriverOutput(&s->out);
  tp.fieldNumber = tp.itemNumber = 0;
  tp.nextSerial = tp.nextVariable = tp.serialCount = tp.variableCount = 0;
  tp.overflow = 0;
}

// A blank text of the layer, at its fixed place.
void PrintBlank(TextPrinterSession* s, int font) {
  static const PrnRect kBlankRect{10, 10, 20, 20};
  // The bare attribute base means index 0 and not inverse.
  StoreText(s, kBlankRect, " ", kTextAttributeBase, 0, 301, 351, font, 0, 402);
}

// Frees the pictures but keeps their items, which the next label may still look up.
void ReleaseBitmaps(TextPrinterState& tp) {
  for (PrnioItem& item : tp.items) item.bitmap = MonoBitmap{};
}

// A missing file does not fail the job, and a short write only ends the copying. What went wrong
// with the port is left to the latched output.
int CopyPreFile(TextPrinterSession* s) {
  const std::string& name = s->tp->preFile;
  if (name.empty()) return 1;
  std::FILE* f = std::fopen(name.c_str(), "rb");
  if (!f) {
    DriverTrace("pre-file \"%s\" cannot be read", name.c_str());
    return 1;
  }
  char block[512];
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;)
    if (SessionWritePortLatched(block, int(n), &s->out) != int(n)) break;
  std::fclose(f);
  return 1;
}

}  // namespace

PrnWord TextPrinterStartPrintLabel(PRNIO_SESSION* base, const PrnWord* a) {
  if (!base) return 0;
  auto* s = AsTextPrinter(base);
  TextPrinterState& tp = *s->tp;
  // This comes first, so that an error or cancel left from the job before cannot fail this one.
  ClearJobFlags(s);
  tp.copiesDivisor = int(a[8] & 0xFFFF);
  const std::string port = TextArg(a[0]);
  const char* document = FromPrnWord<const char>(a[1]);
  if (tp.formatMode) tp.formatName = document ? document : "";
  tp.speed = int(a[6] & 0xFF);
  tp.darkness = int(a[7] & 0xFF);
  tp.start1 = int(a[3]);
  tp.start2 = int(a[4]);
  tp.rotation = -1;
  tp.quantity = int(a[2] & 0xFFFF);
  tp.optionByte = int(a[5] & 0xFF);
  tp.portName = port;
  tp.documentName = document ? document : "";
  // the name is opened as given: upper-cased, a file path or queue name would name another
  tp.plainPort = IsOtherPortName(port.c_str());
  // A document name makes this a real job. Without one, control falls through to the reset below.
  if (document && *document) {
    if (!OpenDriverOutputPort(port.c_str(), document, s)) {
      CloseDriverOutput(s);
      return 0;
    }
    // The pre-file must reach the printer ahead of the set-up and the job header.
    CopyPreFile(s);
    if (Hooks().formatStart && !Hooks().formatStart(s)) {
      CloseDriverOutput(s);
      return 0;
    }
    if (Hooks().jobStart) Hooks().jobStart(s);
    return OutputFailed(&s->out) ? 0 : 1;
  }
  // a reset job: only the printer set-up
  tp.formatMode = 1;
  if (!OpenDriverOutputPort(port.c_str(), "Reset", s)) return 0;
  // The mark is set just around the hook, which can tell by it that no labels will follow.
  tp.resetMode = 1;
  const int ok = Hooks().formatStart ? Hooks().formatStart(s) : 1;
  tp.resetMode = 0;
  // The port is closed before the results are judged, so a failed set-up releases it too, and the
  // message below appears only after that.
  const int closed = CloseDriverOutput(s);
  if (!ok || !closed || OutputFailed(&s->out)) return 0;
  HostAsk({.id = "SetupSent", .title = "Stop", .text = "Setup commands sent to printer", .detail = {}});
  return 1;
}

PrnWord TextPrinterNextLabel(PRNIO_SESSION* base, const PrnWord*) {
  if (!base) return 0;
  auto* s = AsTextPrinter(base);
  // The label goes out once and the port stays open for the next one.
  const int ok = Hooks().sendLabel ? Hooks().sendLabel(s, 1) : 0;
  TextPrinterState& tp = *s->tp;
  ReleaseBitmaps(tp);
  // Field numbers start again from 0, which lets the next label's fields match the sequence
  // numbers in the list.
  tp.serialCount = tp.variableCount = tp.itemNumber = tp.fieldNumber = 0;
  return ok && !OutputFailed(&s->out) ? 1 : 0;
}

PrnWord TextPrinterEndPrintLabel(PRNIO_SESSION* base, const PrnWord* a) {
  if (!base) return 0;
  auto* s = AsTextPrinter(base);
  TextPrinterState& tp = *s->tp;
  tp.trailingBlank = 0;
  int font = 0;
  // The blank text counts as a field, so the hook has something to send for an empty label.
  if (tp.fieldNumber == 0 && Hooks().blankLabel && Hooks().blankLabel(s, &font)) PrintBlank(s, font);
  int ok = Hooks().sendLabel ? Hooks().sendLabel(s, tp.quantity) : 0;
  ReleaseBitmaps(tp);
  // The low half of the argument is a number of extra blank labels, sent only if the real label
  // went out.
  const int extra = int(a[0] & 0xFFFF);
  if (extra != 0 && ok) {
    tp.trailingBlank = 1;
    // Format mode is turned back on and the list emptied, so that the blank text becomes the sole
    // item instead of joining the label just printed.
    tp.formatMode = 1;
    tp.items.clear();
    tp.fieldNumber = tp.serialCount = tp.variableCount = tp.itemNumber = 0;
    if (Hooks().formatStart) Hooks().formatStart(s);
    PrintBlank(s, 100);
    ok = Hooks().sendLabel ? Hooks().sendLabel(s, extra) : 0;
    tp.trailingBlank = 0;
  }
  // Closing is a statement of its own because the test below stops at the first failure and could
  // skip it.
  const int closed = CloseDriverOutput(s);
  return ok && closed && !OutputFailed(&s->out) ? 1 : 0;
}

namespace {

PrnWord ToPrinter(PRNIO_SESSION* s, const PrnWord* a) {
  if (!s) return 0;
  // The first argument receives the result and the second is the rectangle read.
  ScaleRectToPrinter(FromPrnWord<PrnRect>(a[0]), FromPrnWord<const PrnRect>(a[1]), AsTextPrinter(s));
  return 1;
}

PrnWord ToActual(PRNIO_SESSION* s, const PrnWord* a) {
  if (!s) return 0;
  RectPrinterToActual(s, FromPrnWord<PrnRect>(a[0]), FromPrnWord<const PrnRect>(a[1]));
  return 1;
}

PrnWord PrintOrigin(PRNIO_SESSION* s, const PrnWord* a) { return s ? SharedGetPrintOrigin(s, a) : 0; }

PrnWord BarcodeWidth(PRNIO_SESSION* s, const PrnWord* a) {
  if (!s || !Hooks().barcodeWidth) return 0;
  // the special fields of the data are expanded before it is measured
  char data[kServerTextBytes + 1] = {};
  // The copy stops at kServerTextBytes, and the zeroed extra byte ends a text that fills the
  // buffer.
  if (const char* text = FromPrnWord<const char>(a[4])) std::strncpy(data, text, kServerTextBytes);
  CallDriverHostCallback(SRV_ExpandText, ToPrnWord(data), s);
  // The engine rewrites the buffer in place, so the end is set again before the text is measured.
  data[kServerTextBytes] = '\0';
  // The engine's words are copied so that the last one can point to the expanded text, which
  // exists only during this call.
  PrnWord args[5] = {a[0], a[1], a[2], a[3], ToPrnWord(data)};
  return Hooks().barcodeWidth(s, args);
}

// The hook's member is a template argument, so each measure becomes a plain function that fits the
// operation table. A missing hook or session answers 0.
template <PrnOperation TextPrinterHooks::*Measure>
PrnWord Forward(PRNIO_SESSION* s, const PrnWord* a) {
  const PrnOperation op = Hooks().*Measure;
  return s && op ? op(s, a) : 0;
}

PrnWord MaxWidth(PRNIO_SESSION* s, const PrnWord*) {
  return s && Hooks().maxWidth ? Hooks().maxWidth(AsTextPrinter(s)) : 0;
}
PrnWord MaxHeight(PRNIO_SESSION* s, const PrnWord*) {
  return s && Hooks().maxHeight ? Hooks().maxHeight(AsTextPrinter(s)) : 0;
}

}  // namespace

// The measuring slots are filled whether or not the driver has the hooks, because the wrappers
// look these up on each call.
void AddTextPrinterLabelOps(DriverOps& ops) {
  ops.operation[PRNIO_StartPrintLabel] = &TextPrinterStartPrintLabel;
  ops.operation[PRNIO_NextLabel] = &TextPrinterNextLabel;
  ops.operation[PRNIO_EndPrintLabel] = &TextPrinterEndPrintLabel;
  ops.operation[PRNIO_pBitBlt] = &TextPrinterBitBlt;
  ops.operation[PRNIO_pBarCode] = &TextPrinterBarCode;
  ops.operation[PRNIO_pText] = &TextPrinterText;
  ops.operation[PRNIO_pRectangle] = &TextPrinterRectangle;
  ops.operation[PRNIO_pLine] = &TextPrinterLine;
  ops.operation[PRNIO_pCircle] = &TextPrinterCircle;
  ops.operation[PRNIO_ActualToPrinter] = &ToPrinter;
  ops.operation[PRNIO_PrinterToActual] = &ToActual;
  ops.operation[PRNIO_GetPrintOrigin] = &PrintOrigin;
  ops.operation[PRNIO_GetBarCodeWidth] = &BarcodeWidth;
  ops.operation[PRNIO_GetBarCodeHeight] = &Forward<&TextPrinterHooks::barcodeHeight>;
  ops.operation[PRNIO_FieldCharStep] = &Forward<&TextPrinterHooks::charStep>;
  ops.operation[PRNIO_FieldFont] = &Forward<&TextPrinterHooks::fieldFont>;
  ops.operation[PRNIO_PrinterEnumFonts] = &Forward<&TextPrinterHooks::enumFonts>;
  ops.operation[PRNIO_GetPrintMaxWidth] = &MaxWidth;
  ops.operation[PRNIO_GetPrintMaxHeight] = &MaxHeight;
}
