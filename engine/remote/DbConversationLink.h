// A label's link to the program that drives it, over the conversations of one
// external-program interface: the end-of-job notice goes over the TCP application channel
// when the interface has one, else to the driving program's pipe conversation; "@" fields
// read their values from the conversations the label's fields need.
#pragma once
#include <string>

#include "engine/label/LabelDbValues.h"
#include "engine/label/LabelRemoteLink.h"

class CExternProg;

class CDbConversationLink : public ILabelRemoteLink, public IDatabaseValues {
 public:
  explicit CDbConversationLink(CExternProg& owner) : owner_(owner) {}
  int SendCommandToClient(CLabel& label, const std::string& text, const std::u16string& server,
                          const std::u16string& topic) override;
  int OpenDataBaseServers(CLabel& label) override;
  int RewindDatabases(CLabel& label) override;
  int NextDatabaseRecord(CLabel& label) override;
  void CloseDataBaseServers(CLabel& label) override;
  int IsOpenDBconnection(int conversation) override;
  int RequestData(int conversation, const std::u16string& column, std::u16string& value) override;
  // The fields' database values, and the message of a failed one.
  int RequestDataFromDBserver(CLabel& label, int database, const char16_t* column, std::u16string& value) override;
  void DisplayDatabaseError(CLabel& label, void* window, int database, int code, const char16_t* column) override;

 private:
  CExternProg& owner_;
};
