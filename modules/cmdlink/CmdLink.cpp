#include "modules/cmdlink/CmdLink.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "modules/cmdlink/DataLink.h"
#include "modules/cmdlink/TcpChannel.h"
#include "platform/memory/GlobalMem.h"
#include "platform/module/EntryGuard.h"
#include "platform/pipe/PipeClient.h"
#include "platform/process/StartProgram.h"

namespace {

constexpr char kModule[] = "CmdLink";
constexpr auto kAnswerWait = std::chrono::milliseconds(2000);
constexpr auto kStartWait = std::chrono::seconds(60);
constexpr auto kIdleWait = std::chrono::seconds(120);
constexpr auto kTcpConnectWait = std::chrono::milliseconds(5000);

struct Link {
  // One of the two: the instance's command pipe, or the engine's TCP server.
  std::unique_ptr<plat::PipeClient> pipe;
  std::unique_ptr<cmdlink::TcpChannel> tcp;
  std::string clientName;
  int state = 0, option = 0, windowOption = 0;
  std::intptr_t windowMode = 0;
  bool labelOpen = false;
  int startOption = 0;
  std::string pipeName;
  std::string printer;
  // The record's values since it began, sent when it ends.
  cmdlink::Record values;
  // The open label's data link, kept while its names stay the same; over TCP the engine
  // asks it on the session's application channel.
  std::mutex dataLock;
  std::unique_ptr<cmdlink::DataLink> data;
};

// Live handles: a forged or closed one is refused without being read.
std::mutex gLock;
std::set<Link*> gLinks;
bool gServerAnswered = false;

Link* Live(CmdLinkHandle h) {
  std::lock_guard<std::mutex> lock(gLock);
  auto* link = static_cast<Link*>(h);
  return gLinks.count(link) ? link : nullptr;
}

std::string Text(const char* s) { return s ? std::string(s) : std::string(); }

bool ThisMachine(const std::string& host) {
  return host.empty() || host == "127.0.0.1" || host == "localhost" || host == "::1";
}

// The program and its arguments: the part before " -#" is the program's path (which may
// hold blanks), the rest its one argument.
std::vector<std::string> CommandArgs(const std::string& line) {
  const std::size_t at = line.find(" -#");
  if (at == std::string::npos) return {line};
  return {line.substr(0, at), line.substr(at + 1)};
}

// With `pending`, a designer just started gives a handle at once whose pipe is taken up
// when ordinal 152 finds it answering; the caller decides how long it asks.
CmdLinkHandle ConnectLink(const std::string& commandLine, std::uint32_t mode, const std::string& service,
                      const std::string& topic, bool pending) {
  if (service.empty() || topic.empty()) return nullptr;
  // The designer names its pipe in capitals, whatever the case its prefix was given in.
  std::string name = service + "_" + topic;
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  auto pipe = plat::PipeClient::Connect(name, kAnswerWait);
  bool started = false;
  if (!pipe && (mode & kCmdLinkStartDesigner) && !commandLine.empty()) {
    if (!plat::StartProgramDetached(CommandArgs(commandLine))) return nullptr;
    started = true;
    if (!pending)
      pipe = plat::PipeClient::Connect(name, std::chrono::duration_cast<std::chrono::milliseconds>(kStartWait));
  }
  gServerAnswered = pipe != nullptr;
  if (!pipe && !(pending && started)) return nullptr;
  auto* link = new Link;
  link->pipe = std::move(pipe);
  link->pipeName = name;
  std::lock_guard<std::mutex> lock(gLock);
  gLinks.insert(link);
  return link;
}

bool Reachable(const Link* link) { return link && (link->pipe || link->tcp); }

int SendCommand(Link* link, const std::string& text) {
  return link->tcp ? link->tcp->SendCommand(text) : link->pipe->SendCommand(text);
}

int SendRequest(Link* link, const std::string& text, std::string& answer) {
  return link->tcp ? link->tcp->Request(text, answer) : link->pipe->Request(text, answer);
}

// A request answered with a memory block; over the pipe every answer comes whole.
int SendBlockRequest(Link* link, const std::string& text, std::string& bytes) {
  return link->tcp ? link->tcp->RequestBlock(text, bytes) : link->pipe->Request(text, bytes);
}

int Execute(Link* link, const std::string& text) { return Reachable(link) && SendCommand(link, text) == 0 ? 1 : 0; }

// A request answered "1".
int Yes(Link* link, const std::string& text) {
  std::string answer;
  if (!Reachable(link) || SendRequest(link, text, answer) < 0) return 0;
  return answer.rfind("1", 0) == 0 ? 1 : 0;
}

// The designer answers a request at all.
int Answers(Link* link) {
  std::string answer;
  return Reachable(link) && SendRequest(link, "CHECKIDLE", answer) >= 0 ? 1 : 0;
}

// A request answered with a number; 0 when it is none.
int Number(Link* link, const std::string& text) {
  std::string answer;
  if (!Reachable(link) || SendRequest(link, text, answer) < 0) return 0;
  try {
    return std::stoi(answer);
  } catch (...) {
    return 0;
  }
}

// A word the designer reads back whole, blanks and quotes included.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out + "\"";
}

// Out texts are the caller's fixed buffers: cut to fit, always terminated.
constexpr std::size_t kPathTextBytes = 260, kLabelTextBytes = 300;
constexpr int kPrinterPlaces = 100;

void CopyOut(char* out, std::size_t size, const std::string& text) {
  const std::size_t n = std::min(text.size(), size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = 0;
}

// "[a][b][c][d]": the four parts of a printer entry.
bool BracketParts(const std::string& text, std::vector<std::string>& parts) {
  std::size_t at = 0;
  while (at < text.size() && parts.size() < 4) {
    if (text[at] != '[') return false;
    const std::size_t end = text.find(']', at + 1);
    if (end == std::string::npos) return false;
    parts.push_back(text.substr(at + 1, end - at - 1));
    at = end + 1;
  }
  return parts.size() == 4;
}

template <class F>
int Guard(const char* name, F f) {
  return plat::GuardEntry(kModule, name, 0, f);
}

}  // namespace

CmdLinkHandle CmdLink_ConnectTcp(const char* host, int port, const char* commandLine, std::uint32_t mode,
                                 const char* service, const char* topic) {
  return plat::GuardEntry(kModule, "CmdLink_ConnectTcp", CmdLinkHandle{nullptr}, [&]() -> CmdLinkHandle {
    // The engine's TCP server takes no credentials: only this machine's is reached.
    if (!ThisMachine(Text(host))) return nullptr;
    if (auto tcp = cmdlink::TcpChannel::Connect(Text(host), port, kTcpConnectWait)) {
      auto* link = new Link;
      link->tcp = std::move(tcp);
      std::lock_guard<std::mutex> lock(gLock);
      gServerAnswered = true;
      gLinks.insert(link);
      return link;
    }
    // Nothing listens there: the instance's command pipe serves the same commands.
    return ConnectLink(Text(commandLine), mode, Text(service), Text(topic), false);
  });
}

CmdLinkHandle CmdLink_ConnectPipe(const char* commandLine, std::uint32_t mode, const char* service, const char* topic) {
  return plat::GuardEntry(kModule, "CmdLink_ConnectPipe", CmdLinkHandle{nullptr}, [&]() -> CmdLinkHandle {
    return ConnectLink(Text(commandLine), mode, Text(service), Text(topic), true);
  });
}

int CmdLink_CheckConnection(CmdLinkHandle h) {
  return Guard("CmdLink_CheckConnection", [&] { return Answers(Live(h)); });
}

int CmdLink_ServerAvailable() {
  std::lock_guard<std::mutex> lock(gLock);
  for (Link* link : gLinks) {
    if (link->pipe || link->tcp || link->pipeName.empty()) continue;
    link->pipe = plat::PipeClient::Connect(link->pipeName, std::chrono::milliseconds(0));
    if (link->pipe) gServerAnswered = true;
  }
  return gServerAnswered ? 1 : 0;
}

int CmdLink_SetClientName(CmdLinkHandle h, const char* name) {
  return Guard("CmdLink_SetClientName", [&] {
    Link* link = Live(h);
    if (!link) return 0;
    link->clientName = Text(name);
    return 1;
  });
}

int CmdLink_SetWindowOption(CmdLinkHandle h, int value) {
  Link* link = Live(h);
  if (!link) return 0;
  link->windowOption = value;
  return 1;
}

int CmdLink_SetWindowMode(CmdLinkHandle h, std::intptr_t value) {
  Link* link = Live(h);
  if (!link) return 0;
  link->windowMode = value;
  return 1;
}

int CmdLink_SetState(CmdLinkHandle h, int state) {
  Link* link = Live(h);
  if (!link) return 0;
  link->state = state;
  return 1;
}

int CmdLink_SetOption(CmdLinkHandle h, int option) {
  Link* link = Live(h);
  if (!link) return 0;
  link->option = option;
  return 1;
}

int CmdLink_ConnectionAlive(CmdLinkHandle h) {
  return Guard("CmdLink_ConnectionAlive", [&] { return Answers(Live(h)); });
}

int CmdLink_OpenLabel(CmdLinkHandle h, const char* path, const char* printer, const char* dataServer,
                      const char* dataTopic) {
  return Guard("CmdLink_OpenLabel", [&] {
    Link* link = Live(h);
    if (!link) return 0;
    // Only the printer changes: the open label stays. The pipe has no printer choice; the
    // text is kept for the designer's own printer handling.
    if (Text(path).empty()) {
      link->printer = Text(printer);
      return link->labelOpen && !link->printer.empty() ? 1 : 0;
    }
    // A label whose data link cannot be served would print without its record's values.
    const std::string server = Text(dataServer), topic = Text(dataTopic);
    if (!server.empty() || !topic.empty()) {
      const std::string name = cmdlink::DataLinkPipeName(server, topic);
      std::lock_guard<std::mutex> lock(link->dataLock);
      if (!link->data || link->data->Name() != name) {
        link->data.reset();
        link->data = link->tcp ? cmdlink::DataLink::Unserved(server, topic) : cmdlink::DataLink::Open(server, topic);
      }
      if (link->tcp && link->data && !link->tcp->OpenAppChannel([link](char channel, const std::string& text) {
            if (channel == '2') return std::string("1");  // GOTO TOP, SKIP: the one record stays
            std::lock_guard<std::mutex> held(link->dataLock);
            return link->data ? link->data->Answer(text) : std::string("0");
          }))
        link->data.reset();
      if (!link->data) {
        link->labelOpen = false;
        return 0;
      }
    }
    link->labelOpen = Yes(link, "LABEL " + Text(path)) != 0;
    return link->labelOpen ? 1 : 0;
  });
}

int CmdLink_CloseLabel(CmdLinkHandle h) {
  return Guard("CmdLink_CloseLabel", [&] {
    Link* link = Live(h);
    if (!link) return 0;
    link->labelOpen = false;
    return Execute(link, "UNLOADLABEL");
  });
}

int CmdLink_LabelReady(CmdLinkHandle h) {
  return Guard("CmdLink_LabelReady", [&] {
    Link* link = Live(h);
    if (link) {
      for (const auto& [name, value] : link->values) Execute(link, "POKE " + Quoted(name) + " " + value);
      std::lock_guard<std::mutex> lock(link->dataLock);
      if (link->data) link->data->SetRecord(link->values);
      link->values.clear();
    }
    return link && link->labelOpen && Yes(link, "CHECKIDLE") ? 1 : 0;
  });
}

int CmdLink_SetPrintFile(CmdLinkHandle h, const char* device) {
  return Guard("CmdLink_SetPrintFile", [&] { return Execute(Live(h), "DEVICE " + Text(device)); });
}

int CmdLink_PreparePrint(CmdLinkHandle h) { return Live(h) ? 1 : 0; }

int CmdLink_PrintLabel(CmdLinkHandle h, int, int quantity, int cut, int wait) {
  return Guard("CmdLink_PrintLabel", [&] {
    Link* link = Live(h);
    if (!link || quantity < 1) return 0;
    if (cut > 0 && !Execute(link, "CUT " + std::to_string(cut))) return 0;
    if (!Execute(link, "PRINT " + std::to_string(quantity))) return 0;
    if (!wait) return 1;
    const auto until = std::chrono::steady_clock::now() + kIdleWait;
    while (!Yes(link, "CHECKIDLE")) {
      if (std::chrono::steady_clock::now() > until) return 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 1;
  });
}

int CmdLink_EndLabel(CmdLinkHandle h) {
  return Guard("CmdLink_EndLabel", [&] { return Execute(Live(h), "ENDJOB"); });
}

int CmdLink_ReleaseLabel(CmdLinkHandle h) {
  Link* link = Live(h);
  if (!link) return 0;
  // a new record on the open label; 103 is what closes the label
  link->values.clear();
  return 1;
}

int CmdLink_SetValue(CmdLinkHandle h, const char* name, const char* value, int length) {
  Link* link = Live(h);
  if (!link || !name || length < 0 || (length > 0 && !value)) return 0;
  std::string text(value ? value : "", static_cast<std::size_t>(length));
  // One line per command: a line break in a value would end it early.
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  link->values.emplace_back(name, std::move(text));
  return 1;
}

int CmdLink_Idle(CmdLinkHandle h) {
  return Guard("CmdLink_Idle", [&] { return Yes(Live(h), "CHECKIDLE"); });
}

int CmdLink_PrintCount(CmdLinkHandle h) {
  return Guard("CmdLink_PrintCount", [&] { return Number(Live(h), "GETPRINTCOUNT"); });
}

int CmdLink_Version(CmdLinkHandle h) {
  return Guard("CmdLink_Version", [&] { return Number(Live(h), "GETOVVERSION"); });
}

int CmdLink_EndRun(CmdLinkHandle h, int) {
  return Guard("CmdLink_EndRun", [&] { return Execute(Live(h), "ENDJOB"); });
}

int CmdLink_RunEnded(CmdLinkHandle h) { return Live(h) ? 1 : 0; }

int CmdLink_SetStartOption(CmdLinkHandle h, int option) {
  Link* link = Live(h);
  if (!link) return 0;
  link->startOption = option;
  return 1;
}

int CmdLink_SendExecute(CmdLinkHandle h, int, int, int, const char* text) {
  return Guard("CmdLink_SendExecute", [&] { return Execute(Live(h), Text(text)); });
}

int CmdLink_EditLabel(CmdLinkHandle h, std::intptr_t, char* way) {
  return Guard("CmdLink_EditLabel", [&] {
    Link* link = Live(h);
    if (!link) return 0;
    // The way back is the caller's to name; the designer has none to give over this channel.
    if (way) way[0] = 0;
    return Execute(link, "EDIT");
  });
}

int CmdLink_EditedLabel(CmdLinkHandle h, char* out) {
  return Guard("CmdLink_EditedLabel", [&] {
    if (!out) return 0;
    out[0] = 0;
    Link* link = Live(h);
    // Only a label changed while editing is left pending.
    if (!link || !link->labelOpen || !Yes(link, "ISLABCHANGED")) return 0;
    std::string answer;
    if (SendRequest(link, "GETLABELNAME", answer) < 0) return 0;
    CopyOut(out, kLabelTextBytes, answer);
    return out[0] ? 1 : 0;
  });
}

int CmdLink_LabelChanged(CmdLinkHandle h) {
  return Guard("CmdLink_LabelChanged", [&] {
    Link* link = Live(h);
    return link && link->labelOpen ? Yes(link, "ISLABCHANGED") : 0;
  });
}

int CmdLink_SaveLabel(CmdLinkHandle h) {
  return Guard("CmdLink_SaveLabel", [&] {
    Link* link = Live(h);
    return link && link->labelOpen ? Execute(link, "SAVE") : 0;
  });
}

int CmdLink_PrinterEntry(CmdLinkHandle h, char* port, char* driver, char* parameters, char* description, int first) {
  return Guard("CmdLink_PrinterEntry", [&] {
    char* outs[] = {port, driver, parameters, description};
    const std::size_t sizes[] = {kPathTextBytes, kLabelTextBytes, kLabelTextBytes, kLabelTextBytes};
    for (char* o : outs)
      if (o) o[0] = 0;
    Link* link = Live(h);
    if (!link || !port || !driver || !parameters || !description) return 0;
    // The designer has a fixed number of printer places; the empty ones are passed over.
    for (int round = 0; round < kPrinterPlaces; ++round) {
      std::string answer;
      if (SendRequest(link, "EXENUMCONFIGDATA " + std::string(first && round == 0 ? "1" : "0"), answer) < 0) return 0;
      std::vector<std::string> parts;
      if (!BracketParts(answer, parts)) return 0;
      if (parts[0].empty() && parts[1].empty()) continue;
      for (int i = 0; i < 4; ++i) CopyOut(outs[i], sizes[i], parts[i]);
      return 1;
    }
    return 0;
  });
}

namespace {

// A picture comes in pieces, each opening with two 32-bit counts: the bytes still to come
// (the whole picture's for the first piece) and the bytes this piece carries.
bool TakePiece(const std::string& piece, std::uint32_t& left, std::string& picture) {
  if (piece.size() < 8) return false;
  std::uint32_t rest = 0, length = 0;
  std::memcpy(&rest, piece.data(), 4);
  std::memcpy(&length, piece.data() + 4, 4);
  if (length == 0 || length > rest || piece.size() - 8 != length) return false;
  if (picture.empty()) left = rest;
  if (rest != left) return false;
  picture.append(piece, 8, length);
  left -= length;
  return true;
}

// The biggest picture taken: the engine refuses larger ones before drawing them.
constexpr std::uint32_t kMaxPictureBytes = 512u << 20;

}  // namespace

plat::HGLOBAL CmdLink_LabelPicture(CmdLinkHandle h, int width, int height) {
  return plat::GuardEntry(kModule, "CmdLink_LabelPicture", plat::HGLOBAL{nullptr}, [&]() -> plat::HGLOBAL {
    Link* link = Live(h);
    // The designer answers no picture while it has no label open.
    if (!Reachable(link) || width <= 0 || height <= 0) return nullptr;
    std::string piece, picture;
    if (SendBlockRequest(link, "EXSCREEN2DIB " + std::to_string(width) + " " + std::to_string(height) + " 0", piece) < 0)
      return nullptr;
    std::uint32_t left = 0;
    if (!TakePiece(piece, left, picture) || picture.size() + left > kMaxPictureBytes) return nullptr;
    while (left > 0) {
      if (SendBlockRequest(link, "MORE_SCREEN2DIB", piece) < 0 || !TakePiece(piece, left, picture)) return nullptr;
    }
    return plat::GlobalFromBytes(picture.data(), picture.size());
  });
}

int CmdLink_PrinterChoice(CmdLinkHandle h) {
  return Guard("CmdLink_PrinterChoice", [&] { return Yes(Live(h), "GETCHECKTODIFFPRN"); });
}

int CmdLink_PrinterIndex(CmdLinkHandle h) {
  return Guard("CmdLink_PrinterIndex", [&] { return Number(Live(h), "GETLABELCONFIGINDEX"); });
}

// Every link reaches this machine's designer: its pipe, or a TCP server only on this machine.
int CmdLink_SharesFiles(CmdLinkHandle h) { return Reachable(Live(h)) ? 1 : 0; }

plat::HGLOBAL CmdLink_LabelFiles(CmdLinkHandle h) {
  return plat::GuardEntry(kModule, "CmdLink_LabelFiles", plat::HGLOBAL{nullptr}, [&]() -> plat::HGLOBAL {
    Link* link = Live(h);
    std::string names;
    if (!Reachable(link) || SendBlockRequest(link, "GETLABELFILES", names) < 0) return nullptr;
    // A list ends with an empty name: a zero byte right after another, or at the start.
    if (names.empty() || names.back() != '\0' || (names.size() > 1 && names[names.size() - 2] != '\0'))
      return nullptr;
    return plat::GlobalFromBytes(names.data(), names.size());
  });
}

namespace {

std::string LabelFolder(Link* link) {
  std::string folder;
  if (!Reachable(link) || SendRequest(link, "GETLABELDIR", folder) < 0) return {};
  // a pipe's text answer ends with its terminator
  return std::string(folder.c_str());
}

// The designer takes label names inside its label folder: a path there becomes its name
// in the folder, anything else none.
std::string NameInLabelFolder(Link* link, const std::string& path) {
  std::string folder = LabelFolder(link);
  // The designer reads a quoted word up to the next quote.
  if (folder.empty() || path.empty() || path.find('"') != std::string::npos) return {};
  if (folder.back() != '/') folder += '/';
  if (path.rfind(folder, 0) != 0) return path.front() == '/' ? std::string() : path;
  return path.substr(folder.size());
}

}  // namespace

int CmdLink_LabelFolder(CmdLinkHandle h, char* out) {
  return Guard("CmdLink_LabelFolder", [&] {
    if (!out) return 0;
    out[0] = 0;
    const std::string folder = LabelFolder(Live(h));
    CopyOut(out, kPathTextBytes, folder);
    return folder.empty() || folder.size() >= kPathTextBytes ? 0 : 1;
  });
}

// ordinal 121: a new label of that name on the designer's current printer, the open label
// closed; it is written when saved.
int CmdLink_NewLabel(CmdLinkHandle h, int, const char* path) {
  return Guard("CmdLink_NewLabel", [&] {
    Link* link = Live(h);
    const std::string name = NameInLabelFolder(link, Text(path));
    if (name.empty()) return 0;
    const int index = Number(link, "GETLABELCONFIGINDEX");
    std::string answer;
    if (SendRequest(link, "CREATELABEL " + Quoted(name) + " 1 \"\" " + std::to_string(index) + " 0 0 0 0 0 0 0 0",
                    answer) < 0 ||
        answer.rfind('1', 0) != 0)
      return 0;
    link->labelOpen = true;
    return 1;
  });
}

// ordinal 265: the label file of that name goes, before a new one takes its name.
int CmdLink_RemoveLabel(CmdLinkHandle h, const char* path) {
  return Guard("CmdLink_RemoveLabel", [&] {
    Link* link = Live(h);
    const std::string name = NameInLabelFolder(link, Text(path));
    return name.empty() ? 0 : Yes(link, "DELETELABEL " + Quoted(name));
  });
}

int CmdLink_Disconnect(CmdLinkHandle h) {
  return Guard("CmdLink_Disconnect", [&] {
    Link* link = nullptr;
    {
      std::lock_guard<std::mutex> lock(gLock);
      auto it = gLinks.find(static_cast<Link*>(h));
      if (it == gLinks.end()) return 0;
      link = *it;
      gLinks.erase(it);
    }
    if (link->pipe) link->pipe->Close();
    if (link->tcp) link->tcp->Close();
    delete link;
    return 1;
  });
}

OVN_ORDINAL_TABLE(
    {100, reinterpret_cast<void*>(&CmdLink_ConnectPipe)}, {101, reinterpret_cast<void*>(&CmdLink_Disconnect)},
    {102, reinterpret_cast<void*>(&CmdLink_OpenLabel)}, {103, reinterpret_cast<void*>(&CmdLink_CloseLabel)},
    {106, reinterpret_cast<void*>(&CmdLink_Idle)}, {108, reinterpret_cast<void*>(&CmdLink_LabelReady)},
    {112, reinterpret_cast<void*>(&CmdLink_PrintLabel)}, {114, reinterpret_cast<void*>(&CmdLink_SaveLabel)},
    {117, reinterpret_cast<void*>(&CmdLink_SetValue)}, {121, reinterpret_cast<void*>(&CmdLink_NewLabel)},
    {125, reinterpret_cast<void*>(&CmdLink_LabelChanged)},
    {130, reinterpret_cast<void*>(&CmdLink_PrintCount)}, {131, reinterpret_cast<void*>(&CmdLink_ConnectionAlive)},
    {134, reinterpret_cast<void*>(&CmdLink_CheckConnection)}, {136, reinterpret_cast<void*>(&CmdLink_RunEnded)},
    {140, reinterpret_cast<void*>(&CmdLink_SetWindowOption)}, {141, reinterpret_cast<void*>(&CmdLink_PreparePrint)},
    {150, reinterpret_cast<void*>(&CmdLink_SetState)}, {152, reinterpret_cast<void*>(&CmdLink_ServerAvailable)},
    {153, reinterpret_cast<void*>(&CmdLink_ReleaseLabel)}, {154, reinterpret_cast<void*>(&CmdLink_EndLabel)},
    {176, reinterpret_cast<void*>(&CmdLink_PrinterEntry)}, {206, reinterpret_cast<void*>(&CmdLink_LabelPicture)},
    {207, reinterpret_cast<void*>(&CmdLink_SetClientName)}, {215, reinterpret_cast<void*>(&CmdLink_PrinterIndex)},
    {209, reinterpret_cast<void*>(&CmdLink_EditedLabel)}, {212, reinterpret_cast<void*>(&CmdLink_Version)},
    {220, reinterpret_cast<void*>(&CmdLink_EndRun)}, {221, reinterpret_cast<void*>(&CmdLink_SetWindowMode)},
    {263, reinterpret_cast<void*>(&CmdLink_SendExecute)}, {265, reinterpret_cast<void*>(&CmdLink_RemoveLabel)},
    {269, reinterpret_cast<void*>(&CmdLink_EditLabel)},
    {270, reinterpret_cast<void*>(&CmdLink_SetOption)}, {272, reinterpret_cast<void*>(&CmdLink_SetStartOption)},
    {306, reinterpret_cast<void*>(&CmdLink_SetPrintFile)}, {312, reinterpret_cast<void*>(&CmdLink_SharesFiles)},
    {313, reinterpret_cast<void*>(&CmdLink_LabelFiles)}, {314, reinterpret_cast<void*>(&CmdLink_ConnectTcp)},
    {315, reinterpret_cast<void*>(&CmdLink_LabelFolder)}, {318, reinterpret_cast<void*>(&CmdLink_PrinterChoice)})
