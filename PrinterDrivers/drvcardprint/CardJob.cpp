// A card job: its pictures and magnetic records kept as items, and each card sent whole at
// the next card or the job's end.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "PrinterDrivers/drvcardprint/CardDriver.h"
#include "PrinterDrivers/drvcardprint/CardLog.h"
#include "PrinterDrivers/drvcardprint/CardTextIds.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"
#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/QtBridge.h"

namespace {
constexpr const char* kEndMad = "ENDMAD:\r\n";

bool Colourful(const QImage& img) {
  for (int y = 0; y < img.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      const QRgb p = row[x] & 0xFFFFFF;
      if (p != 0 && p != 0xFFFFFF) return true;
    }
  }
  return false;
}

QRgb FieldColour(const CardState& z) {
  if (z.useRgbColor) return z.rgbColor | 0xFF000000;
  const CardRgb c = z.options.palette[std::size_t(std::clamp(z.colorIndex, 0, kCardPaletteRoom - 1))];
  return qRgb(c.red, c.green, c.blue);
}

void ClearCard(CardState& z) {
  z.items.clear();
  z.itemIndex = 0;
  z.bitmapSeq = 0;
  z.cardFailed = false;
}

bool HasMadMarker(const std::string& text) {
  std::string upper = text;
  for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  return upper.find("MAD:") != std::string::npos;
}

// Option SM: the card goes into the smart-card station first, and the user says whether
// to go on once it is there.
bool InsertSmartCard(CardState& z) {
  if (!z.Command("Pem;2") || !z.Command("Sic") || !z.Flush()) return false;
  const std::string title = CardMessageText(IDS_CARD_STOP), text = CardMessageText(IDS_CARD_INSERT_QUESTION);
  if (HostAsk({.id = "DrvCardPrint.InsertCard", .title = title, .text = text, .detail = {}, .buttons = HostButtons::YesNo}) != 1)
    return false;
  return z.Command("Pem;0");
}

// One card and its copies.
bool SendCardJob(CardState& z, int count) {
  if (z.cardFailed) {
    CardLog("ERROR: The card lost an item. Card not printed");
    const std::string title = CardMessageText(IDS_CARD_TITLE), text = CardMessageText(IDS_CARD_ITEM_LOST);
    HostAsk({.id = "DrvCardPrint.ItemLost", .title = title, .text = text, .detail = {}});
    return false;
  }
  if (z.options.expansionBoard && z.madPending && HasMadMarker(z.madText)) {
    if (!z.Raw(z.madText) || !z.Raw(kEndMad)) return false;
  }
  const int n = z.aborted ? 0 : count;
  bool backItems = false;
  if (z.options.doubleSided)
    backItems = std::any_of(z.items.begin(), z.items.end(), [](const CardItem& i) { return i.side == 1; });
  bool sent = true;
  if (n > 0 && z.options.insertBeforePrint && !InsertSmartCard(z)) {
    CardLog("Smart card not inserted. Card not printed");
    return false;  // the card data wait for the next card
  }
  if (n > 0) {
    CardLog("Start printing card");
    if (!CardSendJobSetup(z)) return false;
    if (!backItems) {
      sent = CardSendMagStripes(z, true) && CardStartSequence(z, 1, true) && CardSendMagStripes(z, false) &&
             CardRenderSide(z, 0) && CardSendEnd(z, n);
    } else {
      for (int i = 0; i < n && sent; ++i)
        sent = CardStartSequence(z, 1, true) && CardSendMagStripes(z, false) && CardRenderSide(z, 0) &&
               CardStartSequence(z, 2, false) && CardRenderSide(z, 1) && CardSendEnd(z, 1);
    }
  }
  z.madPending = false;
  CardLog("Card data sent to spooler");
  CardLog("%s", "");
  return sent && !z.Failed();
}
}  // namespace

bool CardAddPicture(CardState& z, int x, int y, const QImage& picture, bool oneBit) {
  if (!z.newJob) {
    ++z.bitmapSeq, ++z.itemIndex;
    return true;
  }
  if (picture.isNull()) return false;
  if (int(z.items.size()) >= kCardItemRoom) {
    z.cardFailed = true;
    return false;
  }
  int width = picture.width(), height = picture.height();
  // what lies past the label's right or bottom edge is cut off
  if (z.labelHeight > 0 && y + height - 1 > z.labelHeight) height -= y + height - 1 - z.labelHeight;
  if (z.labelWidth > 0 && x + width - 1 > z.labelWidth) width -= x + width - 1 - z.labelWidth;
  if (width <= 0 || height <= 0) {
    ++z.bitmapSeq, ++z.itemIndex;
    return true;
  }
  CardItem item;
  item.sequence = z.itemIndex + 1;
  item.kind = CardItemKind::Bitmap;
  item.left = x, item.top = y, item.right = x + width - 1, item.bottom = y + height - 1;
  item.side = z.backSide ? 1 : 0;
  QImage img = picture.copy(0, 0, width, height).convertToFormat(QImage::Format_RGB32);
  if (z.options.colorPrinter && oneBit) {
    const QRgb colour = FieldColour(z);
    for (int r = 0; r < img.height(); ++r) {
      auto* row = reinterpret_cast<QRgb*>(img.scanLine(r));
      for (int c = 0; c < img.width(); ++c)
        if ((row[c] & 0xFFFFFF) == 0) row[c] = colour;
    }
  }
  item.colorful = z.options.colorPrinter && Colourful(img);
  if (z.transparentColor != -1) {
    const auto t = std::uint32_t(z.transparentColor);
    item.hasTransparent = true;
    item.transparent = qRgb(int(t & 0xFF), int((t >> 8) & 0xFF), int((t >> 16) & 0xFF));
  }
  z.transparentColor = -1;
  item.image = std::move(img);
  z.items.push_back(std::move(item));
  ++z.bitmapSeq, ++z.itemIndex;
  return true;
}

bool CardAddMagStripe(CardState& z, const PRNIO_MAGSTRIPE& record) {
  if (!record.enabled[0] && !record.enabled[1] && !record.enabled[2]) return true;
  CardItem* item = nullptr;
  if (z.newJob) {
    if (int(z.items.size()) >= kCardItemRoom) {
      z.cardFailed = true;  // a card without its stripe is not printed
      ++z.itemIndex;
      return false;
    }
    z.items.push_back({});
    item = &z.items.back();
    item->sequence = z.itemIndex + 1;
    item->kind = CardItemKind::MagStripe;
  } else {
    for (CardItem& i : z.items)
      if (i.kind == CardItemKind::MagStripe && i.sequence == z.itemIndex + 1) item = &i;
  }
  if (item) {
    for (std::size_t t = 0; t < 3; ++t) {
      item->track[t] = record.enabled[t] != 0;
      item->formatFlag[t] = record.hexFormat[t] != 0;
      const char* text = FromPrnWord<const char>(record.track[t]);
      item->trackText[t] = text ? std::string(text).substr(0, kCardTrackRoom) : std::string();
    }
  }
  ++z.itemIndex;
  return true;
}

PrnWord CardBitBlt(PRNIO_SESSION* s, const PrnWord* a) {
  CardState& z = State(s);
  auto bitmap = FromPrnWord<std::remove_pointer_t<HBITMAP>>(a[2]);
  BITMAP bm{};
  if (!bitmap || !GetObject(bitmap, sizeof bm, &bm)) return 0;
  const bool oneBit = bm.bmPlanes == 1 && bm.bmBitsPixel == 1;
  try {
    return CardAddPicture(z, int(a[0]), int(a[1]), plat::gdi::ImageFromBitmap(bitmap), oneBit) ? 1 : 0;
  } catch (const std::bad_alloc&) {
    z.cardFailed = true;
    return 0;
  }
}

PrnWord CardStartPrintLabel(PRNIO_SESSION* s, const PrnWord* a) {
  CardState& z = State(s);
  z.newJob = true;
  ClearCard(z);
  z.quantity = int(a[2] & 0xFFFF);
  z.intensity = int(a[6] & 0xFF);
  z.contrast = int(a[7] & 0xFF);
  z.aborted = false;
  z.transparentColor = -1;
  z.cardIdReadInJob = false;
  z.portName = a[0] ? FromPrnWord<const char>(a[0]) : "";
  if (!CardOpenPort(z)) {
    CardClosePort(z);
    return 0;
  }
  return 1;
}

PrnWord CardNextLabel(PRNIO_SESSION* s, const PrnWord*) {
  CardState& z = State(s);
  z.itemIndex = 0;
  const bool sent = SendCardJob(z, 1) && z.Flush();
  ClearCard(z);
  z.newJob = true;
  z.quantity = 1;
  return sent ? 1 : 0;
}

PrnWord CardEndPrintLabel(PRNIO_SESSION* s, const PrnWord* a) {
  CardState& z = State(s);
  const int copies = int(a[0] & 0xFFFF);
  z.itemIndex = 0;
  bool sent = SendCardJob(z, z.quantity);
  z.newJob = false;
  if (copies && !z.aborted && sent) sent = CardSendEnd(z, copies);
  const bool closed = CardClosePort(z);
  return sent && closed ? 1 : 0;
}
