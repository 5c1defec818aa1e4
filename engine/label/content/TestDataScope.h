// One refresh of a field with test data. While the scope lives the label's database values
// answer the test text for the fake column; the members the field bends to read that column
// (its column name, data source, flags) are put back byte for byte when the scope ends.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class CLabel;

class CTestDataScope {
 public:
  CTestDataScope(CLabel& label, std::u16string_view text);
  ~CTestDataScope();
  CTestDataScope(const CTestDataScope&) = delete;
  CTestDataScope& operator=(const CTestDataScope&) = delete;

  // Keeps member as it is now for the end of the scope; returns it for the change.
  template <class T>
  T& Keep(T& member) {
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* bytes = reinterpret_cast<const std::byte*>(&member);
    kept_.push_back(Kept{&member, std::vector<std::byte>(bytes, bytes + sizeof member)});
    return member;
  }
  // Keeps a column name member and makes it name the fake column.
  template <std::size_t N>
  void ReadFakeColumn(char16_t (&name)[N]) {
    Keep(name);
    const std::u16string_view fake = FakeColumn();
    std::fill(name, name + N, u'\0');
    std::copy_n(fake.begin(), std::min(fake.size(), N - 1), name);
  }

 private:
  struct Kept {
    void* at;
    std::vector<std::byte> bytes;
  };
  static std::u16string_view FakeColumn();

  CLabel& label_;
  std::u16string savedPatch_;
  std::vector<Kept> kept_;
};
