// Which coder ports get no progress reports: every port but a numbered COM port or an LPT port.
#pragma once

// 0 when the text from its first "COM" on is a numbered COM port, or when it holds "LPT";
// else 1. Compared in upper case.
int IsQuietPort(const char* name);
