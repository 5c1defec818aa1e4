// JSON from files and clients is parsed without recursion (RapidJSON's iterative parser)
// and refused when nested deeper than any document of ours: a text of a million "[" is an
// error to report, not a stack overflow. Sources that include this need the same compile
// options as other RapidJSON users (see engine/label/CMakeLists.txt).
#pragma once
#include <rapidjson/document.h>
#include <rapidjson/encodedstream.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <string>
#include <string_view>

namespace boundedjson {

// Our documents are flat objects; ten levels leave room for what a later version adds.
constexpr unsigned kMaxDepth = 10;

enum class Outcome { kRead, kNotJson, kTooDeep };

// Hands every event on to the document and stops at the first container too deep.
class DepthLimit {
 public:
  explicit DepthLimit(rapidjson::Document& doc) : doc_(doc) {}
  bool Null() { return doc_.Null(); }
  bool Bool(bool b) { return doc_.Bool(b); }
  bool Int(int i) { return doc_.Int(i); }
  bool Uint(unsigned u) { return doc_.Uint(u); }
  bool Int64(int64_t i) { return doc_.Int64(i); }
  bool Uint64(uint64_t u) { return doc_.Uint64(u); }
  bool Double(double d) { return doc_.Double(d); }
  bool RawNumber(const char* s, rapidjson::SizeType n, bool copy) { return doc_.RawNumber(s, n, copy); }
  bool String(const char* s, rapidjson::SizeType n, bool copy) { return doc_.String(s, n, copy); }
  bool Key(const char* s, rapidjson::SizeType n, bool copy) { return doc_.Key(s, n, copy); }
  bool StartObject() { return Enter() && doc_.StartObject(); }
  bool EndObject(rapidjson::SizeType n) { return Leave() && doc_.EndObject(n); }
  bool StartArray() { return Enter() && doc_.StartArray(); }
  bool EndArray(rapidjson::SizeType n) { return Leave() && doc_.EndArray(n); }
  bool TooDeep() const { return tooDeep_; }

 private:
  bool Enter() {
    if (++depth_ <= kMaxDepth) return true;
    tooDeep_ = true;
    return false;
  }
  bool Leave() {
    --depth_;
    return true;
  }
  rapidjson::Document& doc_;
  unsigned depth_ = 0;
  bool tooDeep_ = false;
};

// Fills doc from the UTF-8 text; on anything but kRead doc is left null.
inline Outcome Parse(rapidjson::Document& doc, std::string_view utf8) {
  DepthLimit limit(doc);
  bool parsed = false;
  auto generate = [&](rapidjson::Document&) {
    rapidjson::Reader reader;
    rapidjson::MemoryStream bytes(utf8.data(), utf8.size());
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> in(bytes);
    parsed = !reader.Parse<rapidjson::kParseIterativeFlag>(in, limit).IsError();
    return parsed;
  };
  doc.Populate(generate);
  if (parsed) return Outcome::kRead;
  doc.SetNull();
  return limit.TooDeep() ? Outcome::kTooDeep : Outcome::kNotJson;
}

// What a refusal tells the user.
inline std::string Reason(Outcome o) {
  if (o == Outcome::kTooDeep) return "nested deeper than " + std::to_string(kMaxDepth) + " levels";
  return o == Outcome::kNotJson ? "not JSON" : "";
}

}  // namespace boundedjson
