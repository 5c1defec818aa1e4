// What a client's run of ADDNEWFIELD requests needs of its label's fields without walking
// them for every field: the names fields answer to and the number the next field gets. It
// holds only from one request to the next of the same run: any other command, another
// label, or a label a view host may edit between requests, and it is read again.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_set>

class CField;
class CLabel;

namespace remotereq {

class NewFieldBook {
 public:
  // Counts every command the interface runs; a book is good only for the next one.
  void CommandStarts() { ++command_; }
  // The book of this label, read from its fields unless the previous command kept it.
  void Open(CLabel& label);
  // A field of the label answers to the name as the label's search by name finds it.
  bool Taken(const std::u16string& name) const;
  // The number the label's search by number gives a valid field appended now.
  int NextNumber() const { return valid_; }
  // The field appended by this command, named: kept for the next command of the run.
  void Added(const CField& field);

 private:
  std::uint64_t command_ = 1;
  std::uint64_t keptFor_ = 0;  // the command the book holds for, 0 none
  const CLabel* label_ = nullptr;
  std::unordered_set<std::u16string> names_;  // upper case, of valid fields
  int valid_ = 0;
};

}  // namespace remotereq
