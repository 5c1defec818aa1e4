// Entry points of the Data Matrix plug-in DmEnc.so. Texts are 8-bit and NUL-terminated;
// results are 0 for success or a positive result code (DmTypes.h), -1 for a rotation that
// is not a quarter turn.
#pragma once
#include "platform/gdi/Gdi.h"
#include "platform/memory/GlobalMem.h"
#include "platform/module/Export.h"

OVN_EXPORT int DataMatrix_Encode(const char* data, int rotation, int moduleWidth, int moduleHeight, int x, int y,
                                 HDC dc, HBRUSH brush);
OVN_EXPORT int DataMatrix_GetBitmapSize(const char* data, int moduleWidth, int moduleHeight, int* width, int* height);
OVN_EXPORT int DataMatrix_EnumLegalRowsColumns(int restart, int* rows, int* columns);
OVN_EXPORT int DataMatrix_ForceRowsColumns(int rows, int columns);
OVN_EXPORT int DataMatrix_SetEccMode(unsigned mode);
OVN_EXPORT void DataMatrix_GetEC200Version(char* text, int* number);
OVN_EXPORT HBITMAP Datamatrix_DataToBitmap(const char* data, int moduleSize);
OVN_EXPORT plat::HGLOBAL Datamatrix_DataToDib(const char* data, int moduleSize);
OVN_EXPORT plat::HGLOBAL Datamatrix_DataToBmp(const char* data, int moduleSize);
OVN_EXPORT int Datamatrix_DataToTempBmp(const char* data, int moduleSize);
OVN_EXPORT int Datamatrix_Bmp_Init(const char* data, int moduleSize);
OVN_EXPORT int Datamatrix_Bmp_Next();
OVN_EXPORT int Datamatrix_Bmp_Exit();
