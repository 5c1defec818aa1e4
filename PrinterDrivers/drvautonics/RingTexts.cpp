#include "PrinterDrivers/drvautonics/RingTexts.h"

#include <iterator>

#include "platform/text/Codepage.h"

namespace {

constexpr std::size_t kTextBytes = 299;
constexpr int kJapaneseOffset = 1000, kSimplifiedOffset = 2000, kTraditionalOffset = 3000;

struct Text {
  int id;
  const char* english;
  const char* japanese;
};
// clang-format off
constexpr Text kTexts[] = {
    {1000, "Standard", "オクリダシ"},
    {1001, "Thermal Transfer", "熱転写"},
    {1002, "Direct Thermal", "感熱紙"},
    {1003, "Strip mode", "オクリキリトリ"},
    {1004, "Peel Off", "ハクリ"},
    {1005, "Tear Off", "キリトリ"},
    {1006, "Cutter", "カッター"},
    {1007, "Applicator", "ラベラー"},
    {1008, "&Service", "Service"},
    {1009, "Die Cut", "ダイカット"},
    {1010, "Continuous", "連続紙"},
    {1011, "Cut Sheet", "カット紙"},
    {1012, "None", "無し"},
    {1013, "Even", "偶数"},
    {1014, "Odd", "奇数"},
    {1015, "RS/DS", "RS/DS"},
    {1016, "Xon/Xoff", "Xon/Xoff"},
    {1017, "Yes", "はい"},
    {1018, "No", "いいえ"},
    {1019, "OK", "OK"},
    {1020, "Error", "エラー"},
    {1021, "Cannot open port", "ポートを開けません"},
    {1022, "Calibration command sent", "測長が開始されました"},
    {1023, "Please check printer", "プリンターを確認して下さい"},
    {1024, "Comport setup sent", "Comポート設定が行われました"},
    {1025, "Label type sent", "用紙タイプの設定が行われました"},
    {1080, "Windows Ansi (Default)", "Windows Ansi (デフォルト)"},
    {1081, "SHift JIS (Japanese - Codepage 932)", "Shift JIS (日本語 - コードページ932)"},
    {1082, "IBM PC (Codepage 850)", "IBM PC (コードページ850)"},
    {1083, "Not specified (for OLD 4012PL)", "不使用 (旧4012PL)"},
    {1084, "240 - Newer 4012PC firmware", "240 - 新 4012PC ファームウェア"},
    {1085, "300 - Newer firmware", "300 - 新ファームウェア"},
    {1086, "Default (COPY)", "デフォルト (リプレース)"},
    {1087, "Skip setting", "無効"},
    {1088, "COPY", "リプレース"},
    {1089, "OR", "OR"},
    {1090, "AND", "AND"},
    {1091, "XOR", "XOR"},
    {1092, "Default (OR)", "デフォルト(OR)"},
};
// texts 1000 to 1007 in traditional Chinese
constexpr const char* kTraditional[] = {"標準", "熱轉", "熱感", "剝去", "剝離", "撕紙", "切刀", "貼附"};
// clang-format on

// The text as UTF-8; null when the id has none.
const char* Utf8Text(int languageOffset, int id) {
  if (languageOffset == kTraditionalOffset && id >= 1000 && id < 1000 + int(std::size(kTraditional)))
    return kTraditional[id - 1000];
  for (const Text& t : kTexts)
    if (t.id == id) return languageOffset == kJapaneseOffset ? t.japanese : t.english;
  return nullptr;
}

}  // namespace

unsigned RingLanguageCodePage(int languageOffset) {
  switch (languageOffset) {
    case kJapaneseOffset:
      return 932;
    case kSimplifiedOffset:
      return 936;
    case kTraditionalOffset:
      return 950;
    default:
      return plat::CP_ACP;
  }
}

std::u16string RingLoadTextW(int languageOffset, int baseId) {
  const char* text = Utf8Text(languageOffset, baseId);
  return text ? plat::Utf8ToUtf16(text) : std::u16string();
}

std::string RingLoadText(int languageOffset, int baseId) {
  std::string bytes = plat::FromUtf16(RingLoadTextW(languageOffset, baseId), RingLanguageCodePage(languageOffset));
  if (bytes.size() > kTextBytes) bytes.resize(kTextBytes);
  return bytes;
}
