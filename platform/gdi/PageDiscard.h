// A page dropped from a printer context's document: ends the page begun with StartPage
// without putting it in the document, so what was drawn on it never prints while the pages
// before it stay (no Windows call does this; a job drops the label it could not finish).
// 1 for success, SP_ERROR without an open page.
#pragma once
#include "platform/gdi/GdiTypes.h"

int DiscardPage(HDC dc);
