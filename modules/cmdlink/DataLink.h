// The data link of an open label: the caller's side of the designer's database-server
// conversation, a pipe named after the data server and topic given with the label. The
// designer asks it for field values by name: the current record's value comes back as "1"
// and the UTF-8 bytes, a name the record does not hold as "0", and before the first record
// every name gives the end-of-data mark; "__IsUnicodeData" is answered 1. "GOTO TOP" and
// "SKIP" are taken as done: every label of a print request shows the one current record.
#pragma once
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plat {
class PipeServer;
}

namespace cmdlink {

using Record = std::vector<std::pair<std::string, std::string>>;

// The pipe the designer's engine connects to for a data server and topic. The designer
// spells the instance's names "<prefix>LabelServer" and "<prefix>LabelData"; the callers
// write them in capitals, and the names were never told apart by case, so a name ending in
// either word is given the designer's spelling of it.
std::string DataLinkPipeName(const std::string& server, const std::string& topic);

class DataLink {
 public:
  // Null when the names are refused or the pipe cannot be made (another program serves it).
  static std::unique_ptr<DataLink> Open(const std::string& server, const std::string& topic);
  // The same record without a pipe: a channel of its own asks Answer().
  static std::unique_ptr<DataLink> Unserved(const std::string& server, const std::string& topic);
  ~DataLink();
  DataLink(const DataLink&) = delete;
  DataLink& operator=(const DataLink&) = delete;

  const std::string& Name() const { return name_; }
  void SetRecord(Record record);
  void ClearRecord();
  // What the designer is answered for a field name.
  std::string Answer(const std::string& name);

 private:
  DataLink() = default;
  std::string name_;
  std::mutex lock_;
  std::optional<Record> record_;
  std::unique_ptr<plat::PipeServer> server_;  // last: its threads end before the record goes
};

}  // namespace cmdlink
