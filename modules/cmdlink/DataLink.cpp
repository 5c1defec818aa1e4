/*
 * Answers field lookups from one replaceable record, over a pipe or by direct calls to Answer.
 * Open and Unserved both build the object under the spelled pipe name, but only Open attaches a
 * server, whose request handler leads to Answer. SetRecord and ClearRecord change the record under
 * the mutex that Answer holds while it searches.
 */
#include "modules/cmdlink/DataLink.h"

#include <algorithm>

#include "platform/pipe/PipeServer.h"

namespace cmdlink {

namespace {

constexpr char kEndOfData[] = "E\bO\bF\b";

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  return s;
}

// Compares the ending without regard to case and puts `word` in its place, so "XLABELSERVER"
// becomes "XLabelServer"; a name that is shorter or ends otherwise comes back unchanged.
std::string Spelled(const std::string& name, const std::string& word) {
  const std::string upper = Upper(name), key = Upper(word);
  if (upper.size() < key.size() || upper.compare(upper.size() - key.size(), key.size(), key) != 0) return name;
  return name.substr(0, name.size() - key.size()) + word;
}

}  // namespace

std::string DataLinkPipeName(const std::string& server, const std::string& topic) {
  if (server.empty() || topic.empty()) return {};
  return Spelled(server, "LabelServer") + "_" + Spelled(topic, "LabelData");
}

std::unique_ptr<DataLink> DataLink::Open(const std::string& server, const std::string& topic) {
  const std::string name = DataLinkPipeName(server, topic);
  if (name.empty()) return nullptr;
  std::unique_ptr<DataLink> link(new DataLink);
  link->name_ = name;
  // The request handler keeps this raw pointer; it stays valid when the unique_ptr is moved,
  // because the object itself stays put.
  DataLink* self = link.get();
  plat::PipeHandlers h;
  h.execute = [](const char*) { return 1; };  // GOTO TOP, SKIP: the one record stays
  h.request = [self](const char* text, plat::PipeReply& reply) { reply.bytes = self->Answer(text ? text : ""); };
  link->server_ = plat::PipeServer::Open(name, std::move(h));
  if (!link->server_) return nullptr;
  return link;
}

std::unique_ptr<DataLink> DataLink::Unserved(const std::string& server, const std::string& topic) {
  const std::string name = DataLinkPipeName(server, topic);
  if (name.empty()) return nullptr;
  std::unique_ptr<DataLink> link(new DataLink);
  link->name_ = name;
  return link;
}

DataLink::~DataLink() {
  // Closed before the members go, since the request handler uses the record and its mutex.
  if (server_) server_->Close();
}

void DataLink::SetRecord(Record record) {
  std::lock_guard<std::mutex> lock(lock_);
  record_ = std::move(record);
}

void DataLink::ClearRecord() {
  std::lock_guard<std::mutex> lock(lock_);
  record_.reset();
}

std::string DataLink::Answer(const std::string& name) {
  if (name == "__IsUnicodeData") return "11";
  std::lock_guard<std::mutex> lock(lock_);
  if (!record_) return std::string("1") + kEndOfData;
  // An exact match wins over one that differs only in case; among equal names the first pair
  // counts.
  auto same = [&](const auto& pair) { return pair.first == name; };
  auto it = std::find_if(record_->begin(), record_->end(), same);
  if (it == record_->end()) {
    const std::string key = Upper(name);
    it = std::find_if(record_->begin(), record_->end(), [&](const auto& pair) { return Upper(pair.first) == key; });
  }
  return it == record_->end() ? std::string("0") : "1" + it->second;
}

}  // namespace cmdlink
