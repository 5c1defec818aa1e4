// The JSON form of the label variables' settings: compact documents with the members in a
// fixed order. Reading parses the whole text, so a long prompt in a script of several bytes
// a character still reads back.
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <string>

#include "engine/label/content/LabelVariable.h"
#include "engine/label/files/BoundedJson.h"
#include "platform/text/Codepage.h"

namespace {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

void String(JsonWriter& w, const char* key, const char16_t* text) {
  w.Key(key);
  const std::string utf8 = plat::Utf16ToUtf8(text);
  w.String(utf8.data(), static_cast<rapidjson::SizeType>(utf8.size()));
}

void Number(JsonWriter& w, const char* key, int value) {
  w.Key(key);
  w.Int(value);
}

void Flag(JsonWriter& w, const char* key, int value) {
  w.Key(key);
  w.Bool(value != 0);
}

void Finish(JsonWriter& w, rapidjson::StringBuffer& buffer, int global, char16_t* out, int size) {
  Flag(w, "Global", global);
  w.EndObject();
  if (!out || size < 1) return;
  const std::u16string wide = plat::Utf8ToUtf16(std::string_view(buffer.GetString(), buffer.GetSize()));
  const std::size_t n = std::min(wide.size(), static_cast<std::size_t>(size - 1));
  std::copy(wide.begin(), wide.begin() + static_cast<std::ptrdiff_t>(n), out);
  out[n] = 0;
}

// The parsed object; null when the text is not a JSON object.
const rapidjson::Value* Parse(rapidjson::Document& doc, const char16_t* json) {
  const std::string utf8 = plat::Utf16ToUtf8(json ? json : u"");
  if (boundedjson::Parse(doc, utf8) != boundedjson::Outcome::kRead || !doc.IsObject()) return nullptr;
  return &doc;
}

const rapidjson::Value* JsonMember(const rapidjson::Value* object, const char* key) {
  if (!object) return nullptr;
  auto it = object->FindMember(key);
  return it == object->MemberEnd() ? nullptr : &it->value;
}

// The string into a block of `chars` characters (terminator included), never splitting a
// surrogate pair; false when the member is not a string.
bool ReadString(const rapidjson::Value* object, const char* key, char16_t* out, int chars) {
  const rapidjson::Value* v = JsonMember(object, key);
  if (!v || !v->IsString()) return false;
  std::u16string wide = plat::Utf8ToUtf16(std::string_view(v->GetString(), v->GetStringLength()));
  wide.resize(std::min(wide.size(), wide.find(u'\0')));
  std::size_t n = std::min(wide.size(), static_cast<std::size_t>(chars - 1));
  if (n > 0 && n < wide.size() && wide[n - 1] >= 0xD800 && wide[n - 1] <= 0xDBFF) --n;
  std::fill(out, out + chars, u'\0');
  std::copy(wide.begin(), wide.begin() + static_cast<std::ptrdiff_t>(n), out);
  return true;
}

void StringOrEmpty(const rapidjson::Value* object, const char* key, char16_t* out, int chars) {
  if (!ReadString(object, key, out, chars)) std::fill(out, out + chars, u'\0');
}

bool ReadJsonNumber(const rapidjson::Value* object, const char* key, std::int32_t& out) {
  const rapidjson::Value* v = JsonMember(object, key);
  if (!v || !v->IsInt()) return false;
  out = v->GetInt();
  return true;
}

int NumberOr(const rapidjson::Value* object, const char* key, int absent) {
  std::int32_t value = absent;
  return ReadJsonNumber(object, key, value) ? value : absent;
}

// 1 only for the literal true.
int IsTrue(const rapidjson::Value* object, const char* key) {
  const rapidjson::Value* v = JsonMember(object, key);
  return v && v->IsTrue() ? 1 : 0;
}

}  // namespace

std::string CLabelVariable_Common::SettingsProblem(const char16_t* json) {
  if (!json || !*json) return {};
  rapidjson::Document doc;
  const boundedjson::Outcome read = boundedjson::Parse(doc, plat::Utf16ToUtf8(json));
  if (read != boundedjson::Outcome::kRead) return boundedjson::Reason(read);
  return doc.IsObject() ? std::string() : "not a JSON object";
}

void CLabelVariable_PrinterVariable::GetJsonStringFromData(char16_t* out, int size) const {
  rapidjson::StringBuffer buffer;
  JsonWriter w(buffer);
  w.StartObject();
  Number(w, "ID", data.ID);
  String(w, "Prompt", data.Prompt);
  String(w, "OperatorSample", data.OperatorSample);
  Number(w, "MinLength", data.MinLength);
  Number(w, "MaxLength", data.MaxLength);
  Flag(w, "Numeric", data.Numeric);
  Flag(w, "UpdateEveryPrint", data.UpdateEveryPrint);
  Finish(w, buffer, GetGlobal(), out, size);
}

void CLabelVariable_PrinterVariable::SetDataFromJsonString(const char16_t* json) {
  rapidjson::Document doc;
  const rapidjson::Value* o = Parse(doc, json);
  StringOrEmpty(o, "Prompt", data.Prompt, 100);
  StringOrEmpty(o, "OperatorSample", data.OperatorSample, 100);
  data.ID = NumberOr(o, "ID", -1);
  data.MinLength = NumberOr(o, "MinLength", 0);
  data.MaxLength = NumberOr(o, "MaxLength", 0);
  data.Numeric = IsTrue(o, "Numeric");
  data.UpdateEveryPrint = IsTrue(o, "UpdateEveryPrint");
  SetGlobal(IsTrue(o, "Global"));
}

void CLabelVariable_FixedText::GetJsonStringFromData(char16_t* out, int size) const {
  rapidjson::StringBuffer buffer;
  JsonWriter w(buffer);
  w.StartObject();
  String(w, "FixedText", text);
  Finish(w, buffer, GetGlobal(), out, size);
}

void CLabelVariable_FixedText::SetDataFromJsonString(const char16_t* json) {
  rapidjson::Document doc;
  const rapidjson::Value* o = Parse(doc, json);
  SetGlobal(IsTrue(o, "Global"));
  StringOrEmpty(o, "FixedText", text, kChars);
}

void CLabelVariable_DateTime::GetJsonStringFromData(char16_t* out, int size) const {
  rapidjson::StringBuffer buffer;
  JsonWriter w(buffer);
  w.StartObject();
  String(w, "DateTime", format);
  Finish(w, buffer, GetGlobal(), out, size);
}

void CLabelVariable_DateTime::SetDataFromJsonString(const char16_t* json) {
  rapidjson::Document doc;
  const rapidjson::Value* o = Parse(doc, json);
  StringOrEmpty(o, "DateTime", format, kChars);
  SetGlobal(IsTrue(o, "Global"));
}

void CLabelVariable_Counter::GetJsonStringFromData(char16_t* out, int size) const {
  rapidjson::StringBuffer buffer;
  JsonWriter w(buffer);
  w.StartObject();
  Number(w, "Digits", data.Digits);
  Number(w, "Step", data.Step);
  Number(w, "Group", data.Group);
  Number(w, "GroupType", data.GroupType);
  Flag(w, "SuppressZeros", data.SuppressZeros);
  String(w, "StartValue", data.StartValue);
  Number(w, "Option", data.Option);
  Finish(w, buffer, GetGlobal(), out, size);
}

void CLabelVariable_Counter::SetDataFromJsonString(const char16_t* json) {
  rapidjson::Document doc;
  const rapidjson::Value* o = Parse(doc, json);
  ReadJsonNumber(o, "Digits", data.Digits);
  ReadJsonNumber(o, "Step", data.Step);
  ReadJsonNumber(o, "Group", data.Group);
  ReadJsonNumber(o, "GroupType", data.GroupType);
  if (JsonMember(o, "SuppressZeros")) data.SuppressZeros = IsTrue(o, "SuppressZeros");
  ReadString(o, "StartValue", data.StartValue, 20);
  ReadJsonNumber(o, "Option", data.Option);
  SetGlobal(IsTrue(o, "Global"));
}

void CLabelVariable_Concatenate::GetJsonStringFromData(char16_t* out, int size) const {
  if (out && size > 0) out[0] = 0;
  rapidjson::StringBuffer buffer;
  JsonWriter w(buffer);
  w.StartObject();
  String(w, "Concatenate", format);
  Finish(w, buffer, GetGlobal(), out, size);
}

void CLabelVariable_Concatenate::SetDataFromJsonString(const char16_t* json) {
  rapidjson::Document doc;
  const rapidjson::Value* o = Parse(doc, json);
  StringOrEmpty(o, "Concatenate", format, kChars);
  SetGlobal(IsTrue(o, "Global"));
}
