#include "PrinterDrivers/drvautonics/RingCaptions.h"

#include <cstring>

namespace {

struct Caption {
  const char* english;
  const char* japanese;
  const char* traditional;
};
// clang-format off
constexpr Caption kCaptions[] = {
    // SERVICE
    {"400L Series Service Panel", "400L シリーズ サービスパネル", "400L 系列服務面板"},
    {"HP level", "HPレベル", "HP 等級"},
    {"HP measurement length", "HP測定長", "HP 測量長度"},
    {"Line settings", "通信設定", "通訊設定"},
    {"Handshake", "ハンドシェイク", "交握"},
    {"Label type", "用紙タイプ", "標籤類型"},
    {"Label skip", "ラベルスキップ", "標籤跳過"},
    {"Change...", "変更...", "變更..."},
    {"Quit", "終了", "離開"},
    // CALIBRATE
    {"Calibration of label", "ラベルの測長", "標籤校正"},
    {"HP level (-15 to 15)", "HPレベル (-15～15)", "HP 等級 (-15 至 15)"},
    {"HP measurement length (mm)", "HP測定長 (mm)", "HP 測量長度 (mm)"},
    {"Start Calibration", "測長開始", "開始校正"},
    // COMSETUP
    {"Comport setup", "Comポート設定", "通訊埠設定"},
    {"Baud rate", "ボーレート", "鮑率"},
    {"Data bits", "データビット", "資料位元"},
    {"Parity", "パリティ", "同位檢查"},
    {"Stop bits", "ストップビット", "停止位元"},
    {"Send to printer", "プリンターへ送信", "傳送至印表機"},
    // LABELTYPE
    {"Label Type/Skip", "用紙タイプ/スキップ", "標籤類型/跳過"},
    // SELECTPORT
    {"Service Panel", "サービスパネル", "服務面板"},
    {"Select printer port:", "プリンターポートを選択:", "選擇印表機連接埠:"},
    {"OK", "OK", "確定"},
    {"Cancel", "キャンセル", "取消"},
    // DRIVERINFO: the lines about the option words stay as the words are
    {"RING DRIVER INFORMATION", "RING ドライバー情報", "RING 驅動程式資訊"},
    {"This is the driver for the RING printers.", "RINGプリンター用のドライバーです。", "這是 RING 印表機的驅動程式。"},
    {"The driver uses the Window spooler functions, and supports both serial and",
     "ドライバーはスプーラー機能を使用し、シリアルポートと", "驅動程式使用列印多工緩衝處理功能，並支援序列埠與"},
    {"parallell port I/O. The printer uses IBM-PC 8-bit characters (CodePage 850).",
     "パラレルポートの入出力に対応します。プリンターはIBM-PC 8ビット文字 (コードページ850) を使用します。",
     "平行埠輸入輸出。印表機使用 IBM-PC 8 位元字元 (字碼頁 850)。"},
    {"Using the software format dialog, the following optional parameters can be passed to the driver:",
     "ソフトウェアのフォーマットダイアログで、次のオプションパラメーターをドライバーに渡せます:",
     "在軟體的格式對話方塊中，可傳給驅動程式以下選用參數:"},
    {"Examples:", "例:", "範例:"},
    // DRIVERPARAMS
    {"Head Down Before", "ヘッドダウンを早める", "提前壓下列印頭"},
    {"Head Up After", "ヘッドアップを遅らせる", "延後抬起列印頭"},
    {"Optimize Variable Data", "可変データを最適化", "最佳化變動資料"},
    {"Set Field Position In mm", "フィールド位置をmmで指定", "以 mm 設定欄位位置"},
    {"Use Top Margin", "上マージンを使用", "使用上邊界"},
    {"Ignore Horizontat/Vertical repeat", "横/縦の繰り返しを無視", "忽略水平/垂直重複"},
    {"Modulus 103 Code 128 Barcode Check Digit", "Code 128 のモジュラス103チェックデジット", "Code 128 條碼使用模數 103 檢查碼"},
    {"No Communication Delay", "通信待ちなし", "無通訊延遲"},
    {"Disable Heat, Print && Cut Position Settings", "ヒート・印字・カット位置の設定を無効", "停用加熱、列印與裁切位置設定"},
    {"No Label Width Tolerance", "ラベル幅の許容誤差なし", "無標籤寬度容許誤差"},
    {"No Counter Display", "カウンター表示なし", "不顯示計數器"},
    {"No * in Code 39 Barcode Human Readable", "Code 39 の目視文字に * を付けない", "Code 39 條碼可讀文字不加 *"},
    {"Outline Font", "アウトラインフォント", "外框字型"},
    {"Small Font Size", "小さいフォントサイズ", "小字型大小"},
    {"No Bitmap Compression", "ビットマップ圧縮なし", "不壓縮點陣圖"},
    {"Kanji Not Supported", "漢字非対応", "不支援漢字"},
    {"Binary Graphics Format (default)", "バイナリグラフィック形式 (デフォルト)", "二進位圖形格式 (預設)"},
    {"Print Color Graphics As Monochrome", "カラーグラフィックを白黒で印刷", "以單色列印彩色圖形"},
    {"Color Bitmaps Not Supported", "カラービットマップ非対応", "不支援彩色點陣圖"},
    {"Color Bitmaps Supported", "カラービットマップ対応", "支援彩色點陣圖"},
    {"Always Print using Printer Driver", "常にプリンタードライバーで印刷", "一律使用印表機驅動程式列印"},
    {"Disable Printer Reset", "プリンターリセットを無効", "停用印表機重設"},
    {"Replace Field Data with Field Name (NB: For documenation purposes only)",
     "フィールドデータをフィールド名に置換 (注: 文書作成用のみ)", "以欄位名稱取代欄位資料 (註: 僅供文件用途)"},
    {"Character Encoding (Code Page)", "文字コード (コードページ)", "字元編碼 (字碼頁)"},
    {"Eprom Version", "EPROM バージョン", "EPROM 版本"},
    {"Graphics Merge Operations", "グラフィック合成モード", "圖形合併方式"},
    {"Bitmap Graphics Merge Operations", "ビットマップ合成モード", "點陣圖合併方式"},
    {"Edit Printer Ribbon Color(s)", "リボンカラーの編集", "編輯印表機色帶顏色"},
    {"Downloaded Fonts", "ダウンロードフォント", "下載字型"},
    // HEADCOLORS
    {"Edit Printer Heads Color Settings", "プリンターヘッドのカラー設定", "編輯印表機列印頭顏色設定"},
    {"No. of heads", "ヘッド数", "列印頭數"},
    {"Change", "変更", "變更"},
    // TTFONTSETUP
    {"True Type font setup", "TrueType フォント設定", "TrueType 字型設定"},
    {"Font number", "フォント番号", "字型編號"},
    {"Downloaded to printer", "プリンターにダウンロード済み", "已下載至印表機"},
    {"Font name", "フォント名", "字型名稱"},
};
// clang-format on

}  // namespace

QString RingCaption(const std::string& prefix, const char* english) {
  const bool japanese = prefix == "JAP", traditional = prefix == "TWA";
  if (japanese || traditional)
    for (const Caption& c : kCaptions)
      if (std::strcmp(c.english, english) == 0) return QString::fromUtf8(japanese ? c.japanese : c.traditional);
  return QString::fromUtf8(english);
}
