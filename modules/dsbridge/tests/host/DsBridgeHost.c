/* A host program written in C that uses DsBridge.so as the designer does: it loads the
 * module with dlopen and binds every entry point with dlsym by name. Each scenario prints
 * what it read (UTF-8) and ends with status 0 when every check held; a failed check prints
 * "FAIL" and its line. Usage: DsBridgeHost MODULE SCENARIO [ARGS...] */
#include <dlfcn.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "modules/dsbridge/entry/DbIf.h"
#include "modules/dsbridge/tests/host/DbIfNames.h"

#define DECLARE(n) static __typeof__(n)* p_##n;
DBIF_ALL_NAMES(DECLARE)

static int failures = 0;

/* Defined by the host itself and exported from it (DsBridgeHostNames.c). */
extern int HostSetFilter(const DBIF_CHAR* filter);
extern int HostColumnTypeToString(DBIF_SESSION s, int type, DBIF_CHAR* name, int size, int* length);
#define CHECK(cond)                                           \
  do {                                                        \
    if (!(cond)) {                                            \
      printf("FAIL line %d: %s\n", __LINE__, #cond);          \
      ++failures;                                             \
    }                                                         \
  } while (0)

static void PrintUtf8(const DBIF_CHAR* s) {
  for (; *s; ++s) {
    unsigned c = *s;
    if (c >= 0xD800 && c < 0xDC00 && s[1] >= 0xDC00 && s[1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[1] - 0xDC00);
      ++s;
    }
    if (c < 0x80) {
      putchar((int)c);
    } else if (c < 0x800) {
      putchar((int)(0xC0 | (c >> 6)));
      putchar((int)(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      putchar((int)(0xE0 | (c >> 12)));
      putchar((int)(0x80 | ((c >> 6) & 0x3F)));
      putchar((int)(0x80 | (c & 0x3F)));
    } else {
      putchar((int)(0xF0 | (c >> 18)));
      putchar((int)(0x80 | ((c >> 12) & 0x3F)));
      putchar((int)(0x80 | ((c >> 6) & 0x3F)));
      putchar((int)(0x80 | (c & 0x3F)));
    }
  }
}

/* A UTF-8 argument (ASCII is enough for paths and connect strings here) as UTF-16. */
static void Widen(const char* in, DBIF_CHAR* out, size_t room) {
  size_t i = 0;
  for (; in[i] && i + 1 < room; ++i) out[i] = (DBIF_CHAR)(unsigned char)in[i];
  out[i] = 0;
}

static int Equal(const DBIF_CHAR* a, const DBIF_CHAR* b) {
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}

/* Every name resolves; the missing ones are printed. */
static int Bind(void* lib) {
  int missing = 0;
#define BIND(n)                                  \
  p_##n = (__typeof__(n)*)dlsym(lib, #n);        \
  if (!p_##n) {                                  \
    printf("MISSING %s\n", #n);                  \
    ++missing;                                   \
  }
  DBIF_ALL_NAMES(BIND)
  return missing;
}

enum { kCanary = 0xABCD, kRoom = 64 };

static void Fill(DBIF_CHAR* b) {
  for (int i = 0; i < kRoom; ++i) b[i] = kCanary;
}

static int Untouched(const DBIF_CHAR* b) {
  for (int i = 0; i < kRoom; ++i)
    if (b[i] != kCanary) return 0;
  return 1;
}

/* Every entry point that takes a session, given an invalid one: its failure value, and
 * no buffer or length touched. */
static void CheckInvalid(DBIF_SESSION h) {
  DBIF_CHAR a[kRoom], b[kRoom];
  int len = 12345;
  unsigned char bytes[16];
  DBIF_CONNECTION* record = calloc(1, sizeof(DBIF_CONNECTION) + 64 * sizeof(DBIF_CHAR));
  DBIF_CHAR* errorText = (DBIF_CHAR*)(record + 1);
  Fill(a);
  Fill(b);
  memset(bytes, 0x5A, sizeof bytes);
  for (int i = 0; i < 64; ++i) errorText[i] = kCanary;
#define ZERO(call) CHECK((call) == 0)
  ZERO(p_DbIf_CloseSession(h));
  ZERO(p_DbIf_SetWorkingDirectory(h, u"/tmp"));
  ZERO(p_DbIf_SetWorkingDirectory(h, u""));
  ZERO(p_DbIf_DisableSetWorkingDirectory(h, 1));
  p_DbIf_SetDebugLevel(h, 1, u"/tmp/never-written.log");
  ZERO(p_DbIf_AllowDynamicCursorType(h, 1));
  ZERO(p_DbIf_OverrideCursorType(h, 0));
  ZERO(p_DbIf_EnableCustomColumnSettings(h, u"[NoLabels:1:Number]"));
  CHECK(p_DbIf_GetColumnForCustomSetting(h, u"NoLabels", a, kRoom, &len) == -1);
  ZERO(p_DbIf_LoadLanguageByCode(h, 44));
  ZERO(p_DbIf_LoadLanguageByName(h, u"English"));
  ZERO(p_DbIf_EnumLanguages(h, NULL, 1));
  ZERO(p_DbIf_EnumLanguageFiles(h, u"/tmp"));
  ZERO(p_DbIf_OpenAlias(h, a, kRoom));
  ZERO(p_DbIf_SaveAlias(h, u"x"));
  ZERO(p_DbIf_DeleteAlias(h, u"x"));
  ZERO(p_DbIf_RenameAlias(h, u"x", u"y"));
  ZERO(p_DbIf_IsAliasNameUnique(h, u"x"));
  ZERO(p_DbIf_EnumAliasNames(h, NULL, 1));
  ZERO(p_DbIf_EnumAliasNamesTC(h, NULL, NULL, 1));
  ZERO(p_DbIf_SetSourceName(h, u"x"));
  ZERO(p_DbIf_GetSourceName(h, a, kRoom, &len));
  ZERO(p_DbIf_OpenConnection(h, record, 64));
  ZERO(p_DbIf_OpenSource(h));
  ZERO(p_DbIf_CloseSource(h));
  ZERO(p_DbIf_IsUnicodeDatabase(h));
  ZERO(p_DbIf_SetSelectList(h, u"[T].[A]"));
  ZERO(p_DbIf_SetSelectListEx(h, u"[T].[A]", 1));
  ZERO(p_DbIf_GetSelectList(h, a, kRoom, &len));
  ZERO(p_DbIf_ClearSelectList(h));
  ZERO(p_DbIf_ChangeSelectedColumnPosition(h, 1, 0));
  ZERO(p_DbIf_SetFilter(h, u"1=1"));
  ZERO(p_DbIf_ClearFilter(h));
  ZERO(p_DbIf_GetFilter(h, a, kRoom, &len));
  ZERO(p_DbIf_ApplyFilter(h));
  ZERO(p_DbIf_GetSqlQuery(h, a, kRoom, &len));
  ZERO(p_DbIf_IsSqlQueryOK(h));
  ZERO(p_DbIf_PreExecuteQuery(h));
  ZERO(p_DbIf_GetNoRecordsInDatabase(h));
  ZERO(p_DbIf_GetColumnType(h, u"[T].[A]"));
  ZERO(p_DbIf_ColumnTypeToString(h, 4, a, kRoom, &len));
  ZERO(p_DbIf_EnumTables(h, NULL, 1));
  ZERO(p_DbIf_EnumTablesEx(h, NULL, 1, 0));
  ZERO(p_DbIf_EnumTablesTC(h, NULL, NULL, 1, 0));
  ZERO(p_DbIf_EnumColumns(h, NULL, u"[T]", 1));
  ZERO(p_DbIf_EnumColumnsTC(h, NULL, u"[T]", NULL, 1, 0));
  ZERO(p_DbIf_EnumTablesColumns(h, NULL, 1));
  ZERO(p_DbIf_ExecuteStatement(h, u"SELECT 1"));
  ZERO(p_DbIf_ExecuteQueryReturnFields(h, u"SELECT 1", 1, a, kRoom, &len));
  ZERO(p_DbIf_FreeDataQuery(h));
  ZERO(p_DbIf_GetFirstRowValue(h, a, kRoom, &len, u"|", u""));
  ZERO(p_DbIf_GetFirstRowValueEx(h, a, kRoom, &len, u"|", u"", 1));
  ZERO(p_DbIf_GetNextRowValue(h, a, kRoom, &len, u"|", u""));
  ZERO(p_DbIf_AppendRowValue(h, u"1", u"|"));
  ZERO(p_DbIf_DeleteRowValue(h, u"1", u"|"));
  ZERO(p_DbIf_ModifyRowValue(h, u"1", u"2", u"|", u""));
  ZERO(p_DbIf_ModifyRowValueEx(h, u"1", u"2", u"|", u"", u"[T].[A]"));
  ZERO(p_DbIf_GetBinaryValue(h, u"1", u"[T].[B]", u"|", bytes, (int)sizeof bytes, &len));
  ZERO(p_DbIf_PutBinaryValue(h, u"1", u"[T].[B]", u"|", bytes, (int)sizeof bytes));
  ZERO(p_DbIf_AliasWizard(h, a, kRoom, b, kRoom));
  ZERO(p_DbIf_AliasWizardEx(h, a, kRoom, b, kRoom, NULL, NULL));
  ZERO(p_DbIf_ConnectionWizard(h, a, kRoom, b, kRoom));
  ZERO(p_DbIf_ConnectionWizardEx(h, a, kRoom, b, kRoom, NULL, NULL));
  ZERO(p_DbIf_DataSourceSelection(h, a, kRoom));
  CHECK(Untouched(a));
  CHECK(Untouched(b));
  CHECK(len == 12345);
  for (int i = 0; i < 64; ++i) CHECK(errorText[i] == kCanary);
  for (size_t i = 0; i < sizeof bytes; ++i) CHECK(bytes[i] == 0x5A);
  free(record);
}

/* Two sessions, each with its own settings; one closed, the other still works; null,
 * forged and closed handles refused by every entry point. */
static int Sessions(void) {
  DBIF_SESSION one = p_DbIf_OpenSession();
  DBIF_SESSION two = p_DbIf_OpenSession();
  DBIF_CHAR out[kRoom];
  int len = 0;
  CHECK(one != NULL && two != NULL && one != two);
  CHECK(p_DbIf_EnableCustomColumnSettings(one, u"[NoLabels:1:Number]") == 1);
  CHECK(p_DbIf_SetFilter(one, u"[T].[A] = 1") == 1);
  CHECK(p_DbIf_SetFilter(two, u"[T].[B] = 2") == 1);
  CHECK(p_DbIf_DisableSetWorkingDirectory(two, 7) == 7);
  CHECK(p_DbIf_GetFilter(one, out, kRoom, &len) == 1 && Equal(out, u"[T].[A] = 1") && len == 11);
  CHECK(p_DbIf_CloseSession(one) == 1);
  CHECK(p_DbIf_GetFilter(two, out, kRoom, &len) == 1 && Equal(out, u"[T].[B] = 2"));
  CHECK(p_DbIf_ColumnTypeToString(two, 4, out, kRoom, &len) == 1 && Equal(out, u"INTEGER"));

  /* The Part's session block, filled as a valid one would be, at an address never issued. */
  struct {
    uint32_t checkWord;
    uintptr_t block;
    void* session;
  } fake = {0x55AA55AAu, 1, &fake};
  DBIF_SESSION forged[] = {
      NULL,
      one, /* closed */
      (DBIF_SESSION)&fake,
      (DBIF_SESSION)((uintptr_t)two ^ ((uintptr_t)1 << 32)), /* another generation */
      (DBIF_SESSION)((uintptr_t)two + 1000),                  /* a slot never used */
      (DBIF_SESSION)(uintptr_t)1,                              /* the default session's value */
      (DBIF_SESSION)(uintptr_t)0x55AA55AAu,
  };
  for (size_t i = 0; i < sizeof forged / sizeof forged[0]; ++i) CheckInvalid(forged[i]);
  /* A new session may take the closed one's slot; the closed handle stays dead. */
  DBIF_SESSION three = p_DbIf_OpenSession();
  CHECK(three != NULL && three != one);
  CheckInvalid(one);
  CHECK(p_DbIf_GetFilter(three, out, kRoom, &len) == 0 && out[0] == 0);
  CHECK(p_DbIf_CloseSession(three) == 1);
  CHECK(p_DbIf_CloseSession(two) == 1);
  CHECK(p_DbIf_CloseSession(two) == 0);
  return failures;
}

/* The twins work on the default session, apart from every opened session. */
static int Twins(void) {
  DBIF_CHAR out[kRoom];
  int len = 0;
  DBIF_SESSION s = p_DbIf_OpenSession();
  CHECK(p_SetFilter(u"[T].[A] = 9") == 1);
  CHECK(p_GetFilter(out, kRoom, &len) == 1 && Equal(out, u"[T].[A] = 9"));
  CHECK(p_DbIf_GetFilter(s, out, kRoom, &len) == 0);
  /* The host's own functions of the same names stay out of the module's calls. */
  CHECK(p_ColumnTypeToString(12, out, kRoom, &len) == 1 && Equal(out, u"VAR CHAR"));
  CHECK(p_SetFilter != HostSetFilter && p_DbIf_ColumnTypeToString != HostColumnTypeToString);
  CHECK(p_DisableSetWorkingDirectory(3) == 3);
  CHECK(p_ClearFilter() == 1);
  CHECK(p_GetFilter(out, kRoom, &len) == 0 && out[0] == 0);
  CHECK(p_DataSourceSelection(NULL, 0) == 1);
  /* The wizards and the selection dialog answer their failure, with emptied buffers. */
  DBIF_CHAR alias[kRoom] = u"Kept", source[kRoom] = u"Kept";
  CHECK(p_AliasWizard(alias, kRoom, source, kRoom) == 0 && alias[0] == 0 && source[0] == 0);
  alias[0] = source[0] = 'x';
  CHECK(p_ConnectionWizardEx(alias, kRoom, source, kRoom, NULL, NULL) == 0 && alias[0] == 0 && source[0] == 0);
  source[0] = 'x';
  CHECK(p_DataSourceSelection(source, kRoom) == 0 && source[0] == 0);
  alias[0] = 'x';
  CHECK(p_DbIf_AliasWizard(s, alias, kRoom, NULL, 0) == 0 && alias[0] == 'x');
  CHECK(p_DbIf_CloseSession(s) == 1);
  return failures;
}

/* The designer's record browser: ARGS are the working folder, the alias, the FROM part and
 * the ORDER BY part of its query. Prints the select list, the filter in force, the fields
 * and every row joined by "|". */
static void Append(DBIF_CHAR* to, size_t* at, const DBIF_CHAR* text) {
  while (*text) to[(*at)++] = *text++;
  to[*at] = 0;
}

static int Designer(const char* folder, const char* alias, const char* from, const char* order) {
  enum { kRowRoom = 512 * 1024 / 2 };
  DBIF_CHAR* row = malloc(kRowRoom * sizeof(DBIF_CHAR));
  DBIF_CHAR text[4096], name[300], select[4096], filter[4096], query[16384], fields[4096];
  int len = 0;
  DBIF_SESSION s = p_DbIf_OpenSession();
  Widen(folder, text, 4096);
  CHECK(p_DbIf_SetWorkingDirectory(s, text) == 1);
  CHECK(p_DbIf_DisableSetWorkingDirectory(s, 1) == 1);
  CHECK(p_DbIf_EnableCustomColumnSettings(s, u"[NoLabels:1:Number]") == 1);
  p_DbIf_LoadLanguageByName(s, u"English");
  Widen(alias, name, 300);
  CHECK(p_DbIf_OpenAlias(s, name, 300) != 0);
  select[0] = '#', select[1] = '#', select[2] = 0;
  CHECK(p_DbIf_GetSelectList(s, select, 4096, &len) == 1);
  filter[0] = '#', filter[1] = '#', filter[2] = 0;
  p_DbIf_GetFilter(s, filter, 4096, &len);
  printf("SELECT ");
  PrintUtf8(select);
  printf("\nFILTER ");
  PrintUtf8(filter);
  printf("\n");
  size_t q = 0;
  query[0] = 0;
  Append(query, &q, u"SELECT ");
  Append(query, &q, select);
  Append(query, &q, u" ");
  Widen(from, text, 4096);
  Append(query, &q, text);
  if (filter[0]) {
    Append(query, &q, u" WHERE ");
    Append(query, &q, filter);
  }
  Append(query, &q, u" ");
  Widen(order, text, 4096);
  Append(query, &q, text);
  const int n = p_DbIf_ExecuteQueryReturnFields(s, query, 1, fields, 4096, &len);
  CHECK(n > 0 && n == len);
  printf("FIELDS ");
  PrintUtf8(fields);
  printf("\n");
  int rows = 0;
  for (int more = p_DbIf_GetFirstRowValue(s, row, kRowRoom, &len, u"|", u""); more;
       more = p_DbIf_GetNextRowValue(s, row, kRowRoom, &len, u"|", u"")) {
    printf("ROW ");
    PrintUtf8(row);
    printf("\n");
    ++rows;
  }
  printf("ROWS %d\n", rows);
  printf("COUNT %d TYPE %d UNICODE %d\n", p_DbIf_GetNoRecordsInDatabase(s), p_DbIf_GetColumnType(s, u"[parts].[id]"),
         p_DbIf_IsUnicodeDatabase(s));
  CHECK(p_DbIf_CloseSource(s) == 1);
  CHECK(p_DbIf_CloseSource(s) == 0);
  CHECK(p_DbIf_DeleteAlias(s, name) == 1);
  CHECK(p_DbIf_OpenAlias(s, name, 300) != 0 || name[0] == 0);
  CHECK(p_DbIf_CloseSession(s) == 1);
  free(row);
  return failures;
}

/* Threads on the twins (one default session, taken in turn), on sessions of their own, and
 * on one shared session that another thread closes while they use it. */
static DBIF_SESSION shared;

static void* TwinWorker(void* arg) {
  DBIF_CHAR out[kRoom];
  int len = 0;
  (void)arg;
  for (int i = 0; i < 300; ++i) {
    CHECK(p_SetFilter(u"[T].[A] = 1") == 1);
    p_GetFilter(out, kRoom, &len);
    CHECK(p_ColumnTypeToString(4, out, kRoom, &len) == 1);
    CHECK(p_ClearFilter() == 1);
  }
  return NULL;
}

static void* OwnSessionWorker(void* arg) {
  DBIF_CHAR filter[2] = {(DBIF_CHAR)(uintptr_t)arg, 0}, out[kRoom];
  int len = 0;
  for (int i = 0; i < 50; ++i) {
    DBIF_SESSION s = p_DbIf_OpenSession();
    CHECK(p_DbIf_SetFilter(s, filter) == 1);
    CHECK(p_DbIf_GetFilter(s, out, kRoom, &len) == 1 && Equal(out, filter));
    CHECK(p_DbIf_CloseSession(s) == 1);
  }
  return NULL;
}

static void* SharedWorker(void* arg) {
  DBIF_CHAR out[kRoom];
  int len = 0;
  (void)arg;
  for (int i = 0; i < 2000; ++i) {
    const int r = p_DbIf_SetFilter(shared, u"x");
    CHECK(r == 0 || r == 1);
    p_DbIf_GetFilter(shared, out, kRoom, &len);
  }
  return NULL;
}

static int Threads(void) {
  pthread_t t[10];
  shared = p_DbIf_OpenSession();
  for (int i = 0; i < 3; ++i) pthread_create(&t[i], NULL, TwinWorker, NULL);
  for (int i = 3; i < 6; ++i) pthread_create(&t[i], NULL, OwnSessionWorker, (void*)(uintptr_t)('a' + i));
  for (int i = 6; i < 9; ++i) pthread_create(&t[i], NULL, SharedWorker, NULL);
  CHECK(p_DbIf_CloseSession(shared) == 1);
  for (int i = 0; i < 9; ++i) pthread_join(t[i], NULL);
  CHECK(p_DbIf_SetFilter(shared, u"x") == 0);
  return failures;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s MODULE SCENARIO [ARGS...]\n", argv[0]);
    return 2;
  }
  void* lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    printf("FAIL dlopen: %s\n", dlerror());
    return 1;
  }
  int missing = Bind(lib);
  int result = 2;
  const char* scenario = argv[2];
  if (strcmp(scenario, "names") == 0) {
    result = missing;
  } else if (missing) {
    result = 1;
  } else if (strcmp(scenario, "sessions") == 0) {
    result = Sessions();
  } else if (strcmp(scenario, "threads") == 0) {
    result = Threads();
  } else if (strcmp(scenario, "twins") == 0) {
    result = Twins();
  } else if (strcmp(scenario, "designer") == 0 && argc >= 7) {
    result = Designer(argv[3], argv[4], argv[5], argv[6]);
  }
  /* Kept loaded, as a program that links the module keeps it: its static data (the default
   * session) goes at exit. */
  printf("END %d\n", result);
  fflush(stdout);
  return result == 0 ? 0 : 1;
}
