// A stand-in for the program that drives a label over the command channel: records the
// notices the label sends its client and answers "@" field requests from a table.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/label/control/LabelRemoteLink.h"

namespace testsupport {

class TestRemoteLink : public ILabelRemoteLink {
 public:
  int SendCommandToClient(CLabel&, const std::string& text, const std::u16string& server,
                          const std::u16string& topic) override {
    sent.push_back(text);
    servers.push_back(server + u"/" + topic);
    return 1;
  }
  int OpenDataBaseServers(CLabel&) override { return open; }
  int RewindDatabases(CLabel&) override {
    record = 0;
    return open;
  }
  int NextDatabaseRecord(CLabel&) override {
    ++record;
    return 1;
  }
  void BindLabel(CLabel& label) override { bound.push_back(&label); }
  int IsOpenDBconnection(int conversation) override { return open && conversation == 1; }
  // The value of a column in the current record; a column missing from the table fails.
  int RequestData(int conversation, const std::u16string& column, std::u16string& value) override {
    requests.emplace_back(conversation, column);
    auto it = columns.find(column);
    if (it == columns.end() || record >= int(it->second.size())) return -3;
    value = it->second[std::size_t(record)];
    return int(value.size());
  }

  std::vector<std::string> sent;
  std::vector<std::u16string> servers;
  std::vector<CLabel*> bound;  // the labels the link was bound to, in order
  std::vector<std::pair<int, std::u16string>> requests;  // conversation and column of each
  std::map<std::u16string, std::vector<std::u16string>> columns;
  int open = 1;
  int record = 0;
};

}  // namespace testsupport
