// Database values of the text fields. The record access of the label (a database server
// program or the database connection module) is registered once at start-up; without it a
// database field's fetch fails.
#pragma once
#include <functional>
#include <string>

class CLabel;

namespace textdb {

constexpr int kNoDatabase = -1;

// Answers 0 or more with the column's value of the current record, a negative code when
// the value cannot be had.
using DatabaseFetch =
    std::function<int(CLabel& label, int databaseNumber, const std::u16string& column, std::u16string& value)>;

void SetDatabaseFetch(DatabaseFetch fetch);
int Fetch(CLabel& label, int databaseNumber, const std::u16string& column, std::u16string& value);

}  // namespace textdb
