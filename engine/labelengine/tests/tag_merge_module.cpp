// A stand-in for the outside tag-data merge module, built only for tests: its entry writes
// the variable data's length into the first word of the record. Built a second time without
// the entry, to show that such a module is let go again.
#include <cstdint>
#include <cstring>

#ifdef WITH_ENTRY
extern "C" __attribute__((visibility("default"))) int TAGML_MergeVariableData(void* record, const char16_t* data) {
  std::int32_t n = 0;
  while (data && data[n]) ++n;
  std::memcpy(record, &n, sizeof n);
  return 0;
}
#else
extern "C" __attribute__((visibility("default"))) int TAGML_Other() { return 1; }
#endif
