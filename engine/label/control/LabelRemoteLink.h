// What a label asks of the program that drives it over the command channel: the notice
// at the end of a job, and the database-server conversations that "@" fields read from.
// The remote-control floor implements it; without one the notice is dropped and no
// conversation is open.
#pragma once
#include <string>
#include <vector>

class CLabel;

class ILabelRemoteLink {
 public:
  virtual ~ILabelRemoteLink() = default;
  // Sends an 8-bit command text to the client that serves the label (server and topic
  // name its pipe conversation); 0 when it was dropped.
  virtual int SendCommandToClient(CLabel& label, const std::string& text, const std::u16string& server,
                                  const std::u16string& topic) = 0;
  // Opens the conversations the label's fields need; non-zero when conversations are open.
  virtual int OpenDataBaseServers(CLabel& /*label*/) { return 0; }
  virtual int RewindDatabases(CLabel& /*label*/) { return 0; }
  // Steps every open conversation to its next record; a negative code on a server error.
  virtual int NextDatabaseRecord(CLabel& /*label*/) { return 0; }
  virtual void CloseDataBaseServers(CLabel& /*label*/) {}
  // Closes the conversation of that kind (kind 1 counts its opens down); 0, or -1 when none
  // was open.
  virtual int CloseNamedPipeConnection(int /*kind*/) { return -1; }
  // A column for the label's driver (server code 24): conversation 1 is opened when needed,
  // else the label's own records (2); the column found by name, or by number (1 the first,
  // its name given back). 1 with its value in the current record; 0 when no connection
  // could be made or there is no such column.
  virtual int DatabaseColumnForDriver(CLabel& /*label*/, bool /*byName*/, int /*number*/, std::u16string& /*name*/,
                                      std::u16string& /*value*/) {
    return 0;
  }
  // Conversation 1 to 3.
  virtual int IsOpenDBconnection(int /*conversation*/) { return 0; }
  // Opens conversation 1 or 2 when the host allows it: 0 when it is open already or opens
  // now, a negative value otherwise.
  virtual int OpenDBconnection(int /*conversation*/) { return -1; }
  // Binds the interface to the label, so that its database-server requests see it.
  virtual void BindLabel(CLabel& /*label*/) {}
  // Binds the interface to the active label (the host's current label, else the bound one,
  // else the one the host names) and returns it; null when there is none.
  virtual CLabel* BindActiveLabel() { return nullptr; }
  // Conversation 2, a label's own database connection: opened under its connection name
  // (0 when it opened, else negative) and marked open; closed and marked closed.
  virtual int OpenLabelConnection(CLabel& /*label*/) { return -1; }
  virtual void CloseLabelConnection(CLabel& /*label*/) {}
  // The column names of conversation 1 or 2 (opened when needed and allowed); none when it
  // cannot be opened.
  virtual std::vector<std::u16string> ColumnNames(int /*conversation*/) { return {}; }
  // Sends a data request to conversation 1 or 2 (opened when needed), its answer ignored; 0
  // when it could not go out.
  virtual int TellDatabaseServer(int /*conversation*/, const std::u16string& /*request*/) { return 0; }
  // One column of the current record: the value's length, or a negative code -6 to -1.
  virtual int RequestData(int /*conversation*/, const std::u16string& /*column*/, std::u16string& /*value*/) {
    return -1;
  }
};
