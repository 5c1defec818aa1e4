// The card printer driver's session: the frame's words, then the driver's own state.
#pragma once
#include <QImage>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "PrinterDrivers/drvcardprint/CardOptions.h"
#include "PrinterDrivers/framework/DriverFrame.h"
#include "PrinterDrivers/shared/DriverOutput.h"

struct RfidEncoderHandle;

inline constexpr int kCardItemRoom = 800;
inline constexpr std::size_t kCardTrackRoom = 300;
inline constexpr std::size_t kCardMadRoom = 7000;

enum class CardItemKind { Bitmap, MagStripe };

// One picture or magnetic record of a card, in card dots (right and bottom inclusive).
struct CardItem {
  int sequence = 0;
  CardItemKind kind = CardItemKind::Bitmap;
  int left = 0, top = 0, right = 0, bottom = 0;
  int side = 0;  // 0 front, 1 back
  QImage image;  // RGB32
  bool colorful = false;
  bool hasTransparent = false;
  QRgb transparent = 0xFFFFFFFF;
  // magnetic record: tracks 1-3 present, their format flags and texts
  std::array<bool, 3> track{}, formatFlag{};
  std::array<std::string, 3> trackText;
};

struct CardState {
  PRNIO_SESSION* session = nullptr;
  CardOptions options;
  std::string driverParams, portName;
  std::string documentName = "DrvCardPrint";
  int labelWidth = 0, labelHeight = 0;  // dots, sub-code 29
  int quantity = 1, contrast = 0, intensity = 0;
  bool newJob = true, aborted = false;
  int reuseItems = 0;
  int itemIndex = 0, bitmapSeq = 0;
  std::vector<CardItem> items;
  bool cardFailed = false;  // a card whose items could not all be kept: it is not printed
  // field colours
  bool backSide = false, useRgbColor = false;
  int colorIndex = 0, bitmapColors = 0;
  QRgb rgbColor = 0;
  long transparentColor = -1;
  // RFID and chip ids
  std::string lastChipId, newChipId;
  bool voidCard = false, cardIdReadInJob = false;
  int feedPosition = 0;
  std::string endDate, madText;
  bool madPending = false;
  RfidEncoderHandle* encoder = nullptr;
  std::string readerName;
  void* paramsHolder = nullptr;  // the options page of sub-code 162

  // A card's bytes wait and go to the port at its end; after a short write or an abort
  // nothing more goes out in the job.
  DriverOutput out{};
  std::string pending;
  bool Failed() const { return OutputFailed(&out) || aborted; }
  bool Raw(std::string_view bytes);
  bool Flush();
  // ESC, the command and (unless opening a data command) CR.
  bool Command(std::string_view text, bool withCr = true);
  bool UsbPort() const;
};

struct CardSession {
  PRNIO_SESSION base;
  CardState* state;
};

inline CardState& State(PRNIO_SESSION* s) { return *reinterpret_cast<CardSession*>(s)->state; }

// Session and port.
void CardApplyOptions(CardState& z);
// What the printer sent back, read so that its answers never fill the line; an answer on
// its way is waited for up to `firstWaitMs`.
std::string CardDrainInput(CardState& z, unsigned firstWaitMs = 0);
bool CardOpenPort(CardState& z);
bool CardClosePort(CardState& z);
void CardSessionOpened(CardState& z);
void CardSessionClosing(CardState& z);

// Operations by function code.
PrnWord CardStartPrintLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord CardNextLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord CardEndPrintLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord CardBitBlt(PRNIO_SESSION* s, const PrnWord* a);
// A picture added to the card at (x, y); false when the card has no room for it.
bool CardAddPicture(CardState& z, int x, int y, const QImage& picture, bool oneBit);
struct PRNIO_MAGSTRIPE;
bool CardAddMagStripe(CardState& z, const PRNIO_MAGSTRIPE& record);
void UseCardPrinterFunction(DriverOps& ops);

// Commands of the job, the magnetic tracks and the card frame.
bool CardSendJobSetup(CardState& z);
bool CardSendMagStripes(CardState& z, bool settings);
bool CardStartSequence(CardState& z, int side, bool withSs);
bool CardSendEnd(CardState& z, int count);
bool CardEject(CardState& z);
// A card side drawn and sent as panels; true when sent or nothing to send.
bool CardRenderSide(CardState& z, int side);

// RFID and encoding (sub-codes 185, 194, 195, 196).
PrnWord CardRfidOperation(CardState& z, const PrnWord* record);
PrnWord CardRfidEncode(CardState& z, int cardSize, int feedPosition, const char* text);
void CardCloseReader(CardState& z);

// Sub-codes 162, 161 and 214 through the dialogs module, and the page dropped with the session.
struct PRNIO_DRIVERPARAMS;
PrnWord CardParamsRequest(PRNIO_SESSION* s, const PRNIO_DRIVERPARAMS* record);
void CardDropParamsPage(CardState& z);
PrnWord CardServiceRequest(PRNIO_SESSION* s, PrnWord owner);
PrnWord CardReaderTestRequest(PRNIO_SESSION* s, PrnWord owner);
