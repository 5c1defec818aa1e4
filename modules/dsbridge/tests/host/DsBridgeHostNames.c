/* Functions of the host program that carry names the module exports too, exported from the
 * program: the module's twins and its calls inside must never reach these. */
#include <uchar.h>

#include "modules/dsbridge/entry/DbIf.h"

static int calls = 0;

int SetFilter(const DBIF_CHAR* filter) {
  (void)filter;
  return ++calls + 1000;
}

int DbIf_ColumnTypeToString(DBIF_SESSION s, int type, DBIF_CHAR* name, int size, int* length) {
  (void)s, (void)type, (void)size, (void)length;
  if (name) name[0] = u'?';
  return ++calls + 1000;
}

int HostSetFilter(const DBIF_CHAR* filter) { return SetFilter(filter); }

int HostColumnTypeToString(DBIF_SESSION s, int type, DBIF_CHAR* name, int size, int* length) {
  return DbIf_ColumnTypeToString(s, type, name, size, length);
}
