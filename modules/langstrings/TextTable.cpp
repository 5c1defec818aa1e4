#include "modules/langstrings/TextTable.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <unordered_set>

#include "platform/WinMath.h"

// The table is an array of entries of three words; entry 0 is the header (count, check
// word, heap).
struct LANGTEXTTABLE {
  std::intptr_t count;
  std::intptr_t check;
  plat::HHEAP heap;
};

namespace langstrings {
namespace {

constexpr std::intptr_t kCheckWord = 0x4C4E4754;  // "LNGT"

struct Entry {
  std::intptr_t number;
  const char16_t* key;
  const char16_t* text;
};
static_assert(sizeof(Entry) == sizeof(LANGTEXTTABLE));

const Entry* Entries(const LANGTEXTTABLE* t) { return reinterpret_cast<const Entry*>(t + 1); }

// The live tables of the process. A pointer is looked at only when it is in this table,
// so a table unloaded twice (or any stale pointer) is refused without touching freed
// memory; lookups hold the lock shared so that no table goes while it is read.
std::shared_mutex gLiveLock;
std::unordered_set<const LANGTEXTTABLE*>& Live() {
  static auto* live = new std::unordered_set<const LANGTEXTTABLE*>;
  return *live;
}

// Call with gLiveLock held.
bool IsTable(const LANGTEXTTABLE* t) { return t && Live().count(t) && t->check == kCheckWord && t->count >= 0; }

const char16_t* CopyText(plat::HHEAP heap, const std::u16string& s) {
  auto* p = static_cast<char16_t*>(plat::HeapAlloc(heap, (s.size() + 1) * sizeof(char16_t)));
  if (p) std::memcpy(p, s.data(), s.size() * sizeof(char16_t));
  return p;
}

}  // namespace

LANGTEXTTABLE* BuildTable(const std::vector<ParsedText>& texts, TableOrder order, std::size_t initialHeap) {
  if (texts.empty()) return nullptr;
  plat::HHEAP heap = plat::HeapCreate(initialHeap);
  if (!heap) return nullptr;
  auto* table = static_cast<LANGTEXTTABLE*>(plat::HeapAlloc(heap, sizeof(Entry) * (texts.size() + 1)));
  if (!table) {
    plat::HeapDestroy(heap);
    return nullptr;
  }
  auto* entries = reinterpret_cast<Entry*>(table + 1);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    entries[i] = {texts[i].number, CopyText(heap, texts[i].key), CopyText(heap, texts[i].text)};
    if (!entries[i].key || !entries[i].text) {
      plat::HeapDestroy(heap);
      return nullptr;
    }
  }
  // Stable, so that of equal numbers or keys the first in the file is found first.
  if (order == TableOrder::ByNumber)
    std::stable_sort(entries, entries + texts.size(),
                     [](const Entry& a, const Entry& b) { return a.number < b.number; });
  else if (order == TableOrder::ByKey)
    std::stable_sort(entries, entries + texts.size(),
                     [](const Entry& a, const Entry& b) { return plat::LstrCmp(a.key, b.key) < 0; });
  table->count = static_cast<std::intptr_t>(texts.size());
  table->check = kCheckWord;
  table->heap = heap;
  std::unique_lock lock(gLiveLock);
  Live().insert(table);
  return table;
}

const char16_t* FindByNumber(const LANGTEXTTABLE* table, int number) {
  std::shared_lock lock(gLiveLock);
  if (!IsTable(table)) return nullptr;
  const Entry* e = Entries(table);
  for (std::intptr_t i = 0; i < table->count; ++i)
    if (e[i].number == number) return e[i].text;
  return nullptr;
}

const char16_t* FindByKey(const LANGTEXTTABLE* table, const char16_t* key) {
  std::shared_lock lock(gLiveLock);
  if (!IsTable(table) || !key) return nullptr;
  std::u16string_view k(key);
  const Entry* e = Entries(table);
  for (std::intptr_t i = 0; i < table->count; ++i)
    if (k == e[i].key) return e[i].text;
  return nullptr;
}

int TextCount(const LANGTEXTTABLE* table) {
  std::shared_lock lock(gLiveLock);
  return IsTable(table) ? static_cast<int>(table->count) : 0;
}

bool DestroyTable(LANGTEXTTABLE* table) {
  plat::HHEAP heap;
  {
    std::unique_lock lock(gLiveLock);
    if (!IsTable(table)) return false;
    Live().erase(table);
    table->check = 0;
    heap = table->heap;
  }
  return plat::HeapDestroy(heap);
}

}  // namespace langstrings
