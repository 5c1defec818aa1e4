// The controls of a field page that belong to its data source, shown or hidden by the
// source's code: "Import Textfile..." 1565, "Database Setup..." 1569, "Format data" 1100,
// the field-name box 1570 with its label 1481, and the line-break help line 1493.
#pragma once

class QWidget;

namespace designer {

class DialogHost;

// Space: fixed data; the double quote: other fields; "#" and "$": a database column (the
// same controls). Any other code changes nothing. Controls the page lacks are skipped.
void ShowDataSourceControls(QWidget* page, char16_t code);

// Writes the line-break help line 1493 of the page ("\\r = ..., \\n = ..." in the host's
// language); a page without one is left alone.
void SetLineBreakHelpText(QWidget* page, const DialogHost& host);

}  // namespace designer
