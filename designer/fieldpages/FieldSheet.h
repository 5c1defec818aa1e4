// The field property sheet: the type pages of the field's kind first, the general page
// last, OK and Cancel, F1 for the page in front. `EditFieldProperties` runs one edit.
#pragma once
#include <QString>

#include <functional>

#include "ui/sheet/OvnSheet.h"

class CField;

namespace designer {

class CPrpFldGeneralPage;
class DialogHost;
class FieldEditSession;

class CPrpFldGeneralSheet : public ui::OvnSheet {
 public:
  CPrpFldGeneralSheet(FieldEditSession& session, const QString& caption, const DialogHost& host,
                      QWidget* owner = nullptr);

  // Adds a type page; the first one holds the field's name.
  void AddTypePage(ui::OvnPage* page, const QString& title);
  // Adds the general page after the type pages (tab title text IDS_GENERAL).
  void AddGeneralPage();
  CPrpFldGeneralPage* GeneralPage() const { return general_; }
  FieldEditSession& Session() { return session_; }

 private:
  FieldEditSession& session_;
  const DialogHost& host_;
  CPrpFldGeneralPage* general_;
  int typePages_ = 0;
};

// Builds the type pages of a field's kind into the sheet (registered by the kinds' pages).
using TypePageBuilder = std::function<void(CPrpFldGeneralSheet& sheet, FieldEditSession& session)>;

// Opens the sheet on a copy of the field; on OK, a copy that differs replaces the field
// (with an undo point unless the field is new). 1 when the field changed, else 0.
// `run` runs the sheet modally (a test answers it); by default `exec`.
// `caption`: the sheet's caption; by default the kind's display name.
int EditFieldProperties(CField& field, bool newField, const DialogHost& host, const TypePageBuilder& typePages,
                        QWidget* owner = nullptr, const std::function<int(CPrpFldGeneralSheet&)>& run = {},
                        const QString& caption = {});

}  // namespace designer
