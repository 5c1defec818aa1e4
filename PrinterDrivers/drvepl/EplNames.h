// The short names (at most 8 characters) under which the printer keeps a session's stored
// graphics and variables: a longer name gets its first 5 characters and a serial, the same
// one each time it comes again (names compared without case), and never one in use.
#pragma once
#include <string>
#include <vector>

class EplNameTable {
 public:
  // The short name of a name; a name of up to 8 characters is its own.
  std::string ShortName(const std::string& name);
  void Clear() { entries_.clear(); }
  std::size_t Size() const { return entries_.size(); }

 private:
  struct Entry {
    std::string longName, shortName;
  };
  bool InUse(const std::string& shortName) const;
  std::vector<Entry> entries_;
  int serial_ = 0;
};
