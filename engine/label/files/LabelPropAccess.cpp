// The label's settings by label property id: which member each key of the label block
// reads and writes. Several keys share one member; the driver decides which one a label
// uses (value 1: gap offset and kin, value 2: gap and kin, the driver byte: head pressure
// or skip label).
#include <algorithm>

#include "engine/core/labelconfig/LabelPropTable.h"
#include "engine/core/util/WideText.h"
#include "engine/label/model/Label.h"

using namespace labelprop;

namespace {

std::u16string LabelPropAccessText(const char16_t* s, int max) {
  std::u16string out;
  for (int i = 0; s && i < max && s[i]; ++i) out += s[i];
  return out;
}

void LabelPropAccessSetBit(std::uint32_t& flags, std::uint32_t bit, std::int32_t on) {
  flags = on ? (flags | bit) : (flags & ~bit);
}

std::uint32_t FlagBit(int id) {
  switch (id) {
    case kContinuous:
      return kLabelContinuous;
    case kIgnoreTime:
      return kLabelIgnoreTime;
    case kDoubleSided:
      return kLabelDoubleSided;
    case kViewFrontSide:
      return kLabelViewFront;
    case kViewBackSide:
      return kLabelViewBack;
    case kPasswordProtected:
      return kLabelPasswordProtected;
    default:
      return 0;
  }
}

}  // namespace

std::int32_t CLabel::LabelPropNumber(int id) const {
  const tagLABEL_NEW& r = data_.rec;
  const tagLABEL_EXTRAINFO& x = data_.extra;
  const tagLABEL_FILE_SETTINGS& f = data_.file;
  if (std::uint32_t bit = FlagBit(id)) return (r.flags & bit) ? 1 : 0;
  switch (id) {
    case kPrinterNumber: return r.printerNumber;
    case kWidth: return r.width;
    case kHeight: return r.height;
    case kColumns: return r.columns;
    case kRows: return r.rows;
    case kHorPitch: return r.horPitch;
    case kVerPitch: return r.verPitch;
    case kLeftMargin: return r.leftMargin;
    case kTopMargin: return r.topMargin;
    case kBackTopMargin: return r.backTopMargin;
    case kXOffset: return f.xOffset;
    case kYOffset: return f.yOffset;
    case kNoEmptyLabels: return r.noEmptyLabels;
    case kUtf8: return f.utf8;
    case kViewRotation: return x.viewRotation;
    case kPaperColor: return static_cast<std::int32_t>(x.paperColor);
    case kHead1Color:
    case kHead2Color:
    case kHead3Color:
    case kHead4Color: return static_cast<std::int32_t>(x.headColor[id - kHead1Color]);
    case kCutAfterNo: return x.cutAfterNo;
    case kCutAfterPrint: return x.cutFlag2;
    case kCutAfterEach: return x.cutAfterEach;
    case kCutAfterRecord: return x.cutFlag3;
    case kTubeDiameter: return x.tubeDiameter;
    case kTubeLength: return x.tubeLength;
    case kTubeLabelPos: return x.tubeLabelPosition;
    case kSpeed: return r.speed;
    case kDensity: return r.density;
    case kSkipSpeed: return x.printerSetting16;
    case kFlipLabel: return x.flipLabel;
    case kMediaType: return x.mediaType;
    case kPrintMode: return x.printMode;
    case kSensor: return x.sensor;
    case kFoilSaver: return x.foilSaver;
    case kCutAtStart: return x.cutAtStart;
    case kDoubleCut: return x.doubleCut;
    case kPageSize: return x.pageSize;
    case kGap:
    case kStartPrintPos:
    case kNegOffset:
    case kPrintPos:
    case kStartAdjust: return x.gap;
    case kGapOffset:
    case kTotalLabelLength:
    case kNegTopOfForm:
    case kCutPos:
    case kLeftMarginOffset:
    case kStopAdjust: return x.gapOffset;
    case kHeadPressure:
    case kSkipLabel: return x.headPressure;
    case kNoDbFieldsToDisplay: return f.dbFieldsToDisplay;
    case kShowLabelInDbView: return f.showInDbView;
    case kVarScreenXPos: return f.varScreenX;
    case kVarScreenYPos: return f.varScreenY;
    case kEnablePrinterTrackText: return f.printerTrackTextOn;
    default: return 0;
  }
}

void CLabel::SetLabelPropNumber(int id, std::int32_t n) {
  tagLABEL_NEW& r = data_.rec;
  tagLABEL_EXTRAINFO& x = data_.extra;
  tagLABEL_FILE_SETTINGS& f = data_.file;
  const auto u8 = static_cast<std::uint8_t>(n);
  const auto u16 = static_cast<std::uint16_t>(n);
  if (std::uint32_t bit = FlagBit(id)) return LabelPropAccessSetBit(r.flags, bit, n);
  switch (id) {
    case kPrinterNumber: r.printerNumber = u8; break;
    case kWidth: r.width = u16; break;
    case kHeight: r.height = u16; break;
    case kColumns: r.columns = u8; break;
    case kRows: r.rows = u8; break;
    case kHorPitch: r.horPitch = u16; break;
    case kVerPitch: r.verPitch = u16; break;
    case kLeftMargin: r.leftMargin = static_cast<std::int16_t>(n); break;
    case kTopMargin: r.topMargin = static_cast<std::int16_t>(n); break;
    case kBackTopMargin: r.backTopMargin = static_cast<std::int16_t>(n); break;
    case kXOffset: f.xOffset = n; break;
    case kYOffset: f.yOffset = n; break;
    case kNoEmptyLabels: r.noEmptyLabels = u8; break;
    case kUtf8: f.utf8 = n ? 1 : 0; break;
    case kViewRotation: x.viewRotation = n; break;
    case kPaperColor: x.paperColor = static_cast<COLORREF>(n); break;
    case kHead1Color:
    case kHead2Color:
    case kHead3Color:
    case kHead4Color: x.headColor[id - kHead1Color] = static_cast<COLORREF>(n); break;
    case kCutAfterNo: x.cutAfterNo = n; break;
    case kCutAfterPrint: x.cutFlag2 = n ? 1 : 0; break;
    case kCutAfterEach: x.cutAfterEach = n ? 1 : 0; break;
    case kCutAfterRecord: x.cutFlag3 = n ? 1 : 0; break;
    case kTubeDiameter: x.tubeDiameter = u8; break;
    case kTubeLength: x.tubeLength = u8; break;
    case kTubeLabelPos: x.tubeLabelPosition = u8; break;
    case kSpeed: r.speed = u16; break;
    case kDensity: r.density = u16; break;
    case kSkipSpeed: x.printerSetting16 = u16; break;
    case kFlipLabel: x.flipLabel = u8; break;
    case kMediaType: x.mediaType = u8; break;
    case kPrintMode: x.printMode = u8; break;
    case kSensor: x.sensor = u8; break;
    case kFoilSaver: x.foilSaver = u8; break;
    case kCutAtStart: x.cutAtStart = u8; break;
    case kDoubleCut: x.doubleCut = u8; break;
    case kPageSize: x.pageSize = u16; break;
    case kGap:
    case kStartPrintPos:
    case kNegOffset:
    case kPrintPos:
    case kStartAdjust: x.gap = u16; break;
    case kGapOffset:
    case kTotalLabelLength:
    case kNegTopOfForm:
    case kCutPos:
    case kLeftMarginOffset:
    case kStopAdjust: x.gapOffset = u16; break;
    case kHeadPressure:
    case kSkipLabel: x.headPressure = u8; break;
    case kNoDbFieldsToDisplay: f.dbFieldsToDisplay = u8; break;
    case kShowLabelInDbView: f.showInDbView = u8; break;
    case kVarScreenXPos: f.varScreenX = static_cast<std::int16_t>(n); break;
    case kVarScreenYPos: f.varScreenY = static_cast<std::int16_t>(n); break;
    case kEnablePrinterTrackText: f.printerTrackTextOn = u8; break;
    default: break;
  }
}

std::u16string CLabel::LabelPropText(int id) const {
  switch (id) {
    case kPrinterName:
      return LabelPropAccessText(data_.rec.printerName, kPrinterNameChars);
    case kExternalProgServer:
      return LabelPropAccessText(data_.extra.dbServer[kLabelServerPair], kServerNameChars) + u":" +
             LabelPropAccessText(data_.extra.dbTopic[kLabelServerPair], kServerNameChars);
    case kDatabaseConnection:
      return LabelPropAccessText(data_.file.dbConnection, kDbConnectionNameChars);
    case kExtraDataToSend:
      return LabelPropAccessText(data_.extra.extraDataToSend, kExtraDataToSendChars);
    case kPrinterTrackTextData:
      return LabelPropAccessText(data_.file.printerTrackText, kPrinterTrackTextChars);
    default:
      return {};
  }
}

void CLabel::SetLabelPropText(int id, std::u16string_view text) {
  auto put = [&](char16_t* dst, int size, std::u16string_view s) {
    const std::size_t n = std::min<std::size_t>(s.size(), static_cast<std::size_t>(size - 1));
    std::copy_n(s.begin(), n, dst);
    dst[n] = 0;
  };
  switch (id) {
    case kPrinterName:
      put(data_.rec.printerName, kPrinterNameChars, text);
      break;
    case kExternalProgServer: {
      const std::size_t colon = text.find(u':');
      const std::u16string_view name = text.substr(0, colon);
      const std::u16string_view topic = colon == std::u16string_view::npos ? u"" : text.substr(colon + 1);
      for (int pair : {kFirstServerPair, kLabelServerPair}) {
        put(data_.extra.dbServer[pair], kServerNameChars, name);
        put(data_.extra.dbTopic[pair], kServerNameChars, topic);
      }
      break;
    }
    case kDatabaseConnection:
      put(data_.file.dbConnection, kDbConnectionNameChars, text);
      break;
    case kExtraDataToSend:
      put(data_.extra.extraDataToSend, kExtraDataToSendChars, text);
      break;
    case kPrinterTrackTextData:
      put(data_.file.printerTrackText, kPrinterTrackTextChars, text);
      break;
    default:
      break;
  }
}
