// The multi-line text field in the older binary label file: its type part and long data.
#include "engine/fields/FldMultiLineText.h"

void CFldMultiLineText::InitializeUFieldFromFileFormat(const tagFIELD_FILE*, long, long, int) {}
void CFldMultiLineText::CopyUFieldIntoFileFormat(tagFIELD_FILE*, void*, int) {}
int CFldMultiLineText::SaveInFile_LongData_DbName_OtherFieldNames(void*, void*, int, long*) { return 1; }
