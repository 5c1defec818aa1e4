// The labeller's TrueType font store: its list reply, deleting, and the download of a file
// (the command with the name and size, ended by CR, then exactly that many bytes).
#include <string>

#include "testsupport/etipack/LabellerModel.h"

namespace testsupport {
namespace {

// A name in double quotes at the start of `text`; false when it is not.
bool Quoted(std::string_view text, std::string* name, std::size_t* end) {
  if (text.size() < 2 || text[0] != '"') return false;
  const std::size_t close = text.find('"', 1);
  if (close == std::string_view::npos || close == 1) return false;
  *name = std::string(text.substr(1, close - 1));
  *end = close + 1;
  return true;
}

}  // namespace

std::string LabellerModel::FontCommand(const std::string& text) {
  auto refuse = [&](const char* why) {
    refusals.push_back(std::string(why) + ": " + text);
    return std::string();
  };
  if (text == "?NAME_FONT_TTF") {
    std::string reply;
    for (const std::string& f : fonts) reply += (reply.empty() ? "\"" : ",\"") + f + "\"";
    return reply + "\r";
  }
  std::string name;
  std::size_t end = 0;
  if (text.starts_with("F,0,")) {
    if (!Quoted(std::string_view(text).substr(4), &name, &end) || 4 + end != text.size())
      return refuse("malformed font command");
    if (name == "*") {
      fonts.clear();
    } else if (std::erase(fonts, name) == 0) {
      return refuse("no such font");
    }
    return {};
  }
  if (text.starts_with("F,1,")) {
    const std::string_view rest = std::string_view(text).substr(4);
    if (!Quoted(rest, &name, &end) || end + 1 >= rest.size() || rest[end] != ',')
      return refuse("malformed font command");
    const std::string_view size = rest.substr(end + 1);
    for (char c : size)
      if (c < '0' || c > '9') return refuse("malformed font command");
    downloads.emplace_back(name, std::string());
    downloadLeft_ = std::stoul(std::string(size));
    // the file's bytes follow the CR at once
    lfMayFollow_ = false;
    if (downloadLeft_ == 0) fonts.push_back(name);
    return {};
  }
  return refuse("unknown command");
}

}  // namespace testsupport
