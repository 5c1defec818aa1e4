// The answers a symbol module gave last, each under the key of everything it was asked
// with: the fields of a label ask the same of it when their data changes and in each band.
// The oldest answer gives way. Callers hold their own lock.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <utility>

template <class Answer, std::size_t N = 16>
class KeptAnswers {
 public:
  const Answer* Find(const std::string& key) const {
    for (const Entry& e : entries_)
      if (e.used && e.key == key) return &e.answer;
    return nullptr;
  }
  const Answer& Keep(std::string key, Answer answer) {
    Entry& e = entries_[oldest_];
    oldest_ = (oldest_ + 1) % N;
    e = Entry{std::move(key), std::move(answer), true};
    return e.answer;
  }
  // Answers of one module are not another's.
  void Clear() {
    entries_ = {};
    oldest_ = 0;
  }

 private:
  struct Entry {
    std::string key;
    Answer answer{};
    bool used = false;
  };
  std::array<Entry, N> entries_{};
  std::size_t oldest_ = 0;
};
