// The one question of the field pages before they take data from a database: when the
// connection cannot be used ("No database server", under "Warning"), the user decides
// whether the page keeps the database source anyway. Two forms, as the pages ask.
#pragma once

class QWidget;

namespace designer {

class DialogHost;
class RecordSource;

// Non-zero when database `connection` (1 the server program, 2 the label's own) is usable,
// else the answer to the question: non-zero for yes.
int EnsureDatabaseOpen(RecordSource& source, const DialogHost& host, QWidget* window, int connection);

// `kind` when the database is usable; else the answer to the question: -1 yes, 0 no.
int OpenOrAskDBconnection(RecordSource& source, const DialogHost& host, QWidget* owner, int kind);

}  // namespace designer
