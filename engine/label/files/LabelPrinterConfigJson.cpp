// The printer configuration a SQLite label file keeps under "PRINTERCONFIG": one JSON object
// with ten members in a fixed order. Texts are written whole with full JSON escaping, so
// any driver name or description reads back as it was.
#include <rapidjson/document.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/label/files/BoundedJson.h"
#include "engine/label/files/DbFileIO.h"
#include "engine/label/files/LabelFileStore.h"
#include "engine/label/model/Label.h"
#include "engine/printing/stores/PrinterConfig.h"
#include "platform/text/Codepage.h"

namespace {

constexpr const char16_t* kPrinterConfigEntry = u"PRINTERCONFIG";
constexpr int kEntryChars = 65536;

std::string Quoted(const std::u16string& text) {
  return "\"" + LabelFileStore::EscapeStringToJson(plat::Utf16ToUtf8(text).c_str()) + "\"";
}

}  // namespace

std::string LabelFileStore::EscapeStringToJson(const char* text) {
  std::string out;
  for (const char* p = text ? text : ""; *p; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    switch (c) {
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      case '"': out += "\\\""; break;
      case '/': out += "\\/"; break;
      case '\\': out += "\\\\"; break;
      default:
        if (c < 0x20) {
          // Every other control character as well: JSON allows none of them raw.
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
          out += buffer;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

std::u16string LabelFileStore::PrinterConfigJson(const clsPrinterConfig& c) {
  char numbers[3][16];
  std::snprintf(numbers[0], sizeof numbers[0], "%d", c.GetPortType());
  std::snprintf(numbers[1], sizeof numbers[1], "%d", c.GetProducerId());
  std::snprintf(numbers[2], sizeof numbers[2], "%d", c.GetCharTable());
  const std::string json = "{\"ModelNickName\":" + Quoted(c.ModelNickName()) +
                           ",\"PrinterDescription\":" + Quoted(c.Description()) +
                           ",\"DriverName\":" + Quoted(c.DriverName()) + ",\"DriverParam\":" +
                           Quoted(c.DriverParameters()) + ",\"Port\":" + Quoted(c.Port()) +
                           ",\"PortType\":" + numbers[0] + ",\"ProducerId\":" + numbers[1] +
                           ",\"ProducerName\":" + Quoted(c.ProducerName()) + ",\"ProducerIdLetter\":" +
                           Quoted(std::u16string(1, c.GetProducerIdLetter())) + ",\"CharTable\":" + numbers[2] + "}";
  return plat::Utf8ToUtf16(json);
}

std::unique_ptr<clsPrinterConfig> LabelFileStore::PrinterConfigFromJson(std::u16string_view text) {
  if (text.empty()) return nullptr;
  const std::string utf8 = plat::Utf16ToUtf8(text);
  rapidjson::Document doc;
  if (boundedjson::Parse(doc, utf8) != boundedjson::Outcome::kRead || !doc.IsObject()) return nullptr;
  auto config = std::make_unique<clsPrinterConfig>();
  config->ClearChanged();
  // Read through the constant document: a found member and the end are then iterators of one
  // type, and comparing them is plain in either order.
  const rapidjson::Document& read = doc;
  auto member = [&](const char* key) -> const rapidjson::Value* {
    const auto it = read.FindMember(key);
    return it == read.MemberEnd() ? nullptr : &it->value;
  };
  auto string = [&](const char* key, std::u16string& out) {
    const rapidjson::Value* value = member(key);
    if (!value || !value->IsString()) return false;
    out = plat::Utf8ToUtf16(std::string_view(value->GetString(), value->GetStringLength()));
    if (out.size() > 200) out.resize(200);
    return true;
  };
  auto byte = [&](const char* key, std::uint8_t& out) {
    const rapidjson::Value* value = member(key);
    if (!value || !value->IsInt()) return false;
    out = static_cast<std::uint8_t>(value->GetInt());
    return true;
  };
  std::u16string nick, description, driver, parameters, port, producer, letter;
  std::uint8_t portType = 0, producerId = 0, charTable = 0;
  // Every one of the ten members must be there; a configuration with gaps is none.
  if (!string("ModelNickName", nick) || !string("PrinterDescription", description) ||
      !string("DriverName", driver) || !string("DriverParam", parameters) || !string("Port", port) ||
      !byte("PortType", portType) || !byte("ProducerId", producerId) || !string("ProducerName", producer) ||
      !string("ProducerIdLetter", letter) || !byte("CharTable", charTable))
    return nullptr;
  config->SetModelNickName(nick);
  config->SetPrinterDescription(description);
  config->SetDriverName(driver);
  config->SetDriverParameters(parameters);
  config->SetPort(port);
  config->SetPortType(portType);
  config->SetProducerId(producerId);
  config->SetProducerName(producer);
  if (!letter.empty()) config->SetProducerIdLetter(letter[0]);
  config->SetCharTable(charTable);
  return config;
}

int LabelFileStore::SQLite_LoadPrinterConfigFromLabelFile() {
  std::u16string text(kEntryChars + 1, u'\0');
  if (!File().ReadExtraData(kPrinterConfigEntry, text.data(), kEntryChars + 1)) text[0] = 0;
  text.resize(std::char_traits<char16_t>::length(text.c_str()));
  filePrinterConfig_ = PrinterConfigFromJson(text);
  return filePrinterConfig_ ? 1 : 0;
}

int LabelFileStore::SavePrinterConfigInLabelFile() {
  const std::optional<std::u16string> json = PrinterConfigForLabelFile();
  return json ? WritePrinterConfig(File(), *json) : 0;
}

std::optional<std::u16string> LabelFileStore::PrinterConfigForLabelFile() const {
  const clsPrinterConfig* config = label_->SlotConfig(data_->printerIndex);
  if (!config) return std::nullopt;
  return PrinterConfigJson(*config);
}

int LabelFileStore::WritePrinterConfig(CDbFileIO& file, const std::u16string& json) {
  return file.WriteExtraData(kPrinterConfigEntry, json.c_str());
}
