// The DbIf_ entry points of sessions, settings, language, aliases, the definition and the
// dialogs. Each copies the caller's texts, calls its session's operation and copies the
// result into the caller's buffer within its room.
#include <cstring>

#include "modules/dsbridge/core/ConnectionRecord.h"
#include "modules/dsbridge/entry/DbIfCall.h"
#include "platform/ui/ListSink.h"

using namespace dsbridge;

// DbIf_OpenConnection copies the caller's record byte by byte into a DbIfConnection, so both
// layouts must agree. With the declared arrays the last field starts at byte 1808 and the record
// ends at 2208; a field added to only one of the two types stops the build here.
static_assert(sizeof(DBIF_CONNECTION) == sizeof(DbIfConnection) &&
              offsetof(DBIF_CONNECTION, database) == offsetof(DbIfConnection, database));

namespace {

// A text operation whose output goes into the caller's buffer: 0 and an empty buffer when
// the operation fails or the text does not fit.
template <class Op>
int TextOut(CDbIfSession& s, char16_t* buffer, int size, int* length, Op&& op) {
  // A null buffer ends the call before the operation runs and leaves the length untouched. To ask
  // only for the length, pass a real buffer with size 0: the operation then runs, the length is
  // set and the result is 0.
  if (!buffer) return 0;
  std::u16string text;
  const int ok = op(s, text);
  if (!CopyOut(text, buffer, size, length)) return 0;
  return ok;
}

// The list or combo box the flag names; null when the handle names no such control.
std::shared_ptr<plat::IListSink> ListTarget(DBIF_WINDOW window, int listBox) {
  // The returned pointer shares ownership of the sink, so it stays alive while the session fills
  // it. Any nonzero flag asks for a list box and 0 for a combo box; a sink of the other kind is
  // treated like an unknown window.
  std::shared_ptr<plat::IListSink> sink = plat::FindListSink(window);
  if (!sink) return nullptr;
  const auto wanted = listBox ? plat::IListSink::Kind::ListBox : plat::IListSink::Kind::ComboBox;
  return sink->GetKind() == wanted ? sink : nullptr;
}

// Same lookup for the TC entry points, which hang items under a parent and so accept a tree only.
std::shared_ptr<plat::IListSink> TreeTarget(DBIF_WINDOW window) {
  std::shared_ptr<plat::IListSink> sink = plat::FindListSink(window);
  return sink && sink->GetKind() == plat::IListSink::Kind::Tree ? sink : nullptr;
}

// The caller's help callback, handed to the session for the length of a wizard.
class HelpWhileRunning {
 public:
  // The function pointer and the context are captured by value; what the context points to must
  // stay valid until the wizard returns. With no callback the session's help is left as it is.
  HelpWhileRunning(CDbIfSession& s, DBIF_HELP_CALLBACK help, void* context) : s_(s) {
    if (help) s_.help = [help, context](const char* topic) { help(context, topic); };
  }
  // Runs on each way out of the wizard, exceptions included, so the session cannot later call back
  // with a context the caller has already released.
  ~HelpWhileRunning() { s_.help = nullptr; }
  HelpWhileRunning(const HelpWhileRunning&) = delete;
  HelpWhileRunning& operator=(const HelpWhileRunning&) = delete;

 private:
  CDbIfSession& s_;
};

}  // namespace

// Session and settings.

DBIF_SESSION DbIf_OpenSession(void) {
  // There is no session to look up or lock yet, so this goes straight to the entry guard and names
  // itself; an exception while making the session gives a null handle.
  return plat::GuardEntry(kModule, "DbIf_OpenSession", DBIF_SESSION{nullptr}, [] { return OpenSessionHandle(); });
}

int DbIf_CloseSession(DBIF_SESSION s) {
  return plat::GuardEntry(kModule, "DbIf_CloseSession", 0, [&] {
    // Taking the handle out of the table comes first, so that no later call can find the session
    // while this one waits for its mutex. Closing the same handle twice gives 0 the second time.
    std::shared_ptr<CDbIfSession> session = CloseSessionHandle(s);
    if (!session) return 0;
    // A call still running on another thread ends first; the last holder destroys it.
    { std::lock_guard lock(session->Mutex()); }
    return 1;
  });
}

int DbIf_SetWorkingDirectory(DBIF_SESSION h, const DBIF_CHAR* folder) {
  return OnSession(h, 0, [&](CDbIfSession& s) { return s.SetWorkingDirectory(In(folder)); });
}

int DbIf_DisableSetWorkingDirectory(DBIF_SESSION h, int flag) {
  return OnSession(h, 0, [&](CDbIfSession& s) { return s.SetWorkingFolderLock(flag); });
}

void DbIf_SetDebugLevel(DBIF_SESSION h, int level, const DBIF_CHAR* file) {
  // The 0 is a dummy: OnSession needs a result type, and this entry point has nothing to report,
  // not even an invalid handle.
  OnSession(h, 0, [&](CDbIfSession& s) {
    s.SetDebugLevel(level, In(file));
    return 0;
  });
}

int DbIf_AllowDynamicCursorType(DBIF_SESSION h, int flag) {
  return OnSession(h, 0, [&](CDbIfSession& s) { return s.AllowDynamicCursorType(flag); });
}

int DbIf_OverrideCursorType(DBIF_SESSION h, int type) {
  return OnSession(h, 0, [&](CDbIfSession& s) { return s.OverrideCursorType(type); });
}

int DbIf_EnableCustomColumnSettings(DBIF_SESSION h, const DBIF_CHAR* settings) {
  return OnSession(h, 0, [&](CDbIfSession& s) { return s.EnableCustomColumnSettings(In(settings)); });
}

int DbIf_GetColumnForCustomSetting(DBIF_SESSION h, const DBIF_CHAR* name, DBIF_CHAR* column, int size, int* length) {
  return OnSession(h, -1, [&](CDbIfSession& s) {
    std::u16string text;
    const int position = s.GetColumnForCustomSetting(In(name), text);
    // A text that does not fit turns a found position into -1, but the length is still set. A
    // 12-character column name with size 10 gives -1 and length 12; a second call with size 13
    // returns the position. Unlike in TextOut, the lookup also runs for a null buffer.
    if (!CopyOut(text, column, size, length)) return -1;
    return position;
  });
}

// Language.

int DbIf_LoadLanguageByCode(DBIF_SESSION h, int code) {
  return OnSession(h, 0, [&](CDbIfSession& s) { return s.Language().LoadByCode(code); });
}

int DbIf_LoadLanguageByName(DBIF_SESSION h, const DBIF_CHAR* name) {
  return OnSession(h, 0, [&](CDbIfSession& s) { return s.Language().LoadByName(In(name)); });
}

int DbIf_EnumLanguages(DBIF_SESSION h, DBIF_WINDOW window, int listBox) {
  return OnSession(h, 0, [&](CDbIfSession& s) {
    // The window is checked before the session does any work, so a wrong kind of control gives 0
    // and nothing is filled.
    const auto sink = ListTarget(window, listBox);
    return sink ? s.FillLanguageList(*sink) : 0;
  });
}

int DbIf_EnumLanguageFiles(DBIF_SESSION h, const DBIF_CHAR* folder) {
  return OnSession(h, 0, [&](CDbIfSession& s) { return s.Language().ScanLanguageFiles(In(folder)); });
}

// Aliases.

int DbIf_OpenAlias(DBIF_SESSION h, DBIF_CHAR* name, int size) {
  return OnSession(h, 0, [&](CDbIfSession& s) {
    if (!name || size <= 0) return 0;
    // The buffer is read only up to its size: "Sales" in a buffer declared as 4 characters is
    // taken as "Sale". After a success the name stays as the caller wrote it; after a failure it
    // is emptied, so the caller can tell from the buffer alone.
    const int ok = s.OpenAlias(InOut(name, size));
    if (!ok) name[0] = u'\0';
    return ok;
  });
}

int DbIf_SaveAlias(DBIF_SESSION h, const DBIF_CHAR* name) {
  // A null name is refused here, while an empty one still reaches the session. The other alias
  // calls that take a name do the same.
  return OnSession(h, 0, [&](CDbIfSession& s) { return name ? s.SaveAlias(name) : 0; });
}

int DbIf_DeleteAlias(DBIF_SESSION h, const DBIF_CHAR* name) {
  return OnSession(h, 0, [&](CDbIfSession& s) { return name ? s.DeleteAlias(name) : 0; });
}

int DbIf_RenameAlias(DBIF_SESSION h, const DBIF_CHAR* oldName, const DBIF_CHAR* newName) {
  return OnSession(h, 0, [&](CDbIfSession& s) { return oldName && newName ? s.RenameAlias(oldName, newName) : 0; });
}

int DbIf_IsAliasNameUnique(DBIF_SESSION h, const DBIF_CHAR* name) {
  // A null name or a dead handle also gives 0, so 0 alone does not prove that the name is taken.
  return OnSession(h, 0, [&](CDbIfSession& s) { return name ? s.IsAliasNameUnique(name) : 0; });
}

int DbIf_EnumAliasNames(DBIF_SESSION h, DBIF_WINDOW window, int listBox) {
  return OnSession(h, 0, [&](CDbIfSession& s) {
    const auto sink = ListTarget(window, listBox);
    return sink ? s.EnumAliasNames(*sink) : 0;
  });
}

int DbIf_EnumAliasNamesTC(DBIF_SESSION h, DBIF_WINDOW tree, DBIF_TREEITEM parent, int image) {
  return OnSession(h, 0, [&](CDbIfSession& s) {
    // Both the parent item and the image are required here, whereas the table and column trees
    // accept a null parent.
    if (!parent || !image) return 0;
    const auto sink = TreeTarget(tree);
    return sink ? s.EnumAliasNamesTC(*sink, parent, image) : 0;
  });
}

// Data source and definition.

int DbIf_SetSourceName(DBIF_SESSION h, const DBIF_CHAR* name) {
  // Null is passed on as an empty name and not refused.
  return OnSession(h, 0, [&](CDbIfSession& s) { return s.SetSourceName(In(name)); });
}

int DbIf_GetSourceName(DBIF_SESSION h, DBIF_CHAR* name, int size, int* length) {
  return OnSession(h, 0, [&](CDbIfSession& s) {
    return TextOut(s, name, size, length, [](CDbIfSession& x, std::u16string& t) { return x.GetSourceName(t); });
  });
}

int DbIf_OpenConnection(DBIF_SESSION h, DBIF_CONNECTION* record, int errorChars) {
  return OnSession(h, 0, [&](CDbIfSession& s) {
    if (!record) return 0;
    DbIfConnection copy;
    // The session works on its own copy, and changes to that copy do not go back to the caller's
    // record. Only the error text is written to the caller's memory.
    std::memcpy(static_cast<void*>(&copy), record, sizeof copy);
    // The error text's room follows the record.
    auto* errorText = reinterpret_cast<char16_t*>(record + 1);
    // The caller must allocate the record and the text's room as one block: for 256 characters
    // that is 2208 + 512 = 2720 bytes. With errorChars of 0 or less the session gets no error
    // buffer, so a bare record is enough.
    return s.OpenConnection(copy, errorChars > 0 ? errorText : nullptr,
                            errorChars > 0 ? static_cast<std::size_t>(errorChars) : 0);
  });
}

int DbIf_OpenSource(DBIF_SESSION h) {
  return OnSession(h, 0, [&](CDbIfSession& s) { return s.OpenSource(); });
}

int DbIf_CloseSource(DBIF_SESSION h) {
  return OnSession(h, 0, [&](CDbIfSession& s) { return s.CloseSource(); });
}

int DbIf_IsUnicodeDatabase(DBIF_SESSION h) {
  return OnSession(h, 0, [&](CDbIfSession& s) { return s.IsUnicodeDatabase(); });
}

int DbIf_SetSelectList(DBIF_SESSION h, const DBIF_CHAR* list) {
  // A null list counts as an empty one, unlike a null filter, which DbIf_SetFilter refuses.
  return OnSession(h, 0, [&](CDbIfSession& s) { return s.SetSelectList(In(list)); });
}

int DbIf_SetSelectListEx(DBIF_SESSION h, const DBIF_CHAR* list, int run) {
  return OnSession(h, 0, [&](CDbIfSession& s) { return s.SetSelectListEx(In(list), run != 0); });
}

int DbIf_GetSelectList(DBIF_SESSION h, DBIF_CHAR* list, int size, int* length) {
  return OnSession(h, 0, [&](CDbIfSession& s) {
    // The buffer is input as well: a leading "##" chooses the raw form. It must be read before
    // TextOut overwrites it, and the caller has to put a terminator or the mark there before the
    // call, as leftover characters would be taken as the request. The mark needs a size of at
    // least 2.
    const bool raw = InOut(list, size).starts_with(u"##");
    return TextOut(s, list, size, length,
                   [raw](CDbIfSession& x, std::u16string& t) { return x.GetSelectList(t, !raw); });
  });
}

int DbIf_ClearSelectList(DBIF_SESSION h) {
  return OnSession(h, 0, [&](CDbIfSession& s) { return s.ClearSelectList(); });
}

int DbIf_ChangeSelectedColumnPosition(DBIF_SESSION h, int from, int to) {
  // Both positions go on unchecked; judging their range is left to the session.
  return OnSession(h, 0, [&](CDbIfSession& s) { return s.ChangeSelectedColumnPosition(from, to); });
}

int DbIf_SetFilter(DBIF_SESSION h, const DBIF_CHAR* filter) {
  // Null gives 0 and leaves the filter alone; removing it is the job of DbIf_ClearFilter.
  return OnSession(h, 0, [&](CDbIfSession& s) { return filter ? s.SetFilter(filter) : 0; });
}

int DbIf_ClearFilter(DBIF_SESSION h) {
  return OnSession(h, 0, [&](CDbIfSession& s) { return s.ClearFilter(); });
}

int DbIf_GetFilter(DBIF_SESSION h, DBIF_CHAR* filter, int size, int* length) {
  return OnSession(h, 0, [&](CDbIfSession& s) {
    // The same "##" request as in DbIf_GetSelectList, here choosing the filter in force. The
    // output replaces the mark, so a retry with a larger buffer has to write it again.
    const bool inForce = InOut(filter, size).starts_with(u"##");
    return TextOut(s, filter, size, length,
                   [inForce](CDbIfSession& x, std::u16string& t) { return x.GetFilter(t, !inForce); });
  });
}

int DbIf_ApplyFilter(DBIF_SESSION h) {
  return OnSession(h, 0, [&](CDbIfSession& s) { return s.ApplyFilter(); });
}

int DbIf_GetSqlQuery(DBIF_SESSION h, DBIF_CHAR* query, int size, int* length) {
  return OnSession(h, 0, [&](CDbIfSession& s) {
    return TextOut(s, query, size, length, [](CDbIfSession& x, std::u16string& t) { return x.GetSqlQuery(t); });
  });
}

int DbIf_IsSqlQueryOK(DBIF_SESSION h) {
  return OnSession(h, 0, [&](CDbIfSession& s) { return s.IsSqlQueryOK(); });
}

int DbIf_PreExecuteQuery(DBIF_SESSION h) {
  return OnSession(h, 0, [&](CDbIfSession& s) { return s.PreExecuteQuery(); });
}

int DbIf_GetNoRecordsInDatabase(DBIF_SESSION h) {
  return OnSession(h, 0, [&](CDbIfSession& s) { return s.GetNoRecordsInDatabase(); });
}

int DbIf_GetColumnType(DBIF_SESSION h, const DBIF_CHAR* column) {
  // A null column is looked up as an empty name.
  return OnSession(h, 0, [&](CDbIfSession& s) { return s.GetColumnType(In(column)); });
}

int DbIf_ColumnTypeToString(DBIF_SESSION h, int type, DBIF_CHAR* name, int size, int* length) {
  return OnSession(h, 0, [&](CDbIfSession& s) {
    return TextOut(s, name, size, length,
                   [type](CDbIfSession& x, std::u16string& t) { return x.ColumnTypeToString(type, t); });
  });
}

// Filling the caller's controls.

int DbIf_EnumTables(DBIF_SESSION h, DBIF_WINDOW window, int listBox) {
  return OnSession(h, 0, [&](CDbIfSession& s) {
    const auto sink = ListTarget(window, listBox);
    return sink ? s.EnumTables(*sink, false) : 0;
  });
}

int DbIf_EnumTablesEx(DBIF_SESSION h, DBIF_WINDOW window, int listBox, int) {
  return OnSession(h, 0, [&](CDbIfSession& s) {
    const auto sink = ListTarget(window, listBox);
    return sink ? s.EnumTables(*sink, false) : 0;
  });
}

int DbIf_EnumTablesTC(DBIF_SESSION h, DBIF_WINDOW tree, DBIF_TREEITEM parent, int image, int definedOnly) {
  return OnSession(h, 0, [&](CDbIfSession& s) {
    // Image 0 is refused before the tree is looked up; a null parent is handed to the session as
    // it is.
    if (!image) return 0;
    const auto sink = TreeTarget(tree);
    return sink ? s.EnumTablesTC(*sink, parent, image, definedOnly != 0) : 0;
  });
}

int DbIf_EnumColumns(DBIF_SESSION h, DBIF_WINDOW window, const DBIF_CHAR* table, int listBox) {
  return OnSession(h, 0, [&](CDbIfSession& s) {
    const auto sink = ListTarget(window, listBox);
    // The table name is required: null gives 0 even when the control is valid.
    return sink && table ? s.EnumColumns(*sink, table) : 0;
  });
}

int DbIf_EnumColumnsTC(DBIF_SESSION h, DBIF_WINDOW tree, const DBIF_CHAR* table, DBIF_TREEITEM parent, int image,
                       int selectedOnly) {
  return OnSession(h, 0, [&](CDbIfSession& s) {
    // Needs a table and a nonzero image; as with the table tree, the parent may be null.
    if (!table || !image) return 0;
    const auto sink = TreeTarget(tree);
    return sink ? s.EnumColumnsTC(*sink, table, parent, image, selectedOnly != 0) : 0;
  });
}

int DbIf_EnumTablesColumns(DBIF_SESSION h, DBIF_WINDOW window, int listBox) {
  return OnSession(h, 0, [&](CDbIfSession& s) {
    const auto sink = ListTarget(window, listBox);
    return sink ? s.EnumTablesColumns(*sink) : 0;
  });
}

// Wizards and dialogs: both buffers must be there; a failed or cancelled wizard empties them.

int DbIf_AliasWizardEx(DBIF_SESSION h, DBIF_CHAR* alias, int aliasSize, DBIF_CHAR* source, int sourceSize,
                       DBIF_HELP_CALLBACK help, void* helpContext) {
  return OnSession(h, 0, [&](CDbIfSession& s) {
    // Leaves before the wizard opens and without touching either buffer; only later failures empty
    // them.
    if (!alias || !source || aliasSize <= 0 || sourceSize <= 0) return 0;
    // The alias buffer gives the wizard its starting name, so it must hold a terminated text on
    // entry. The source buffer is output only.
    std::u16string name = InOut(alias, aliasSize), sourceName;
    const HelpWhileRunning helpScope(s, help, helpContext);
    const int ok = s.AliasWizardEx(name, sourceName);
    // The alias may already be written when the source turns out not to fit, so both are emptied
    // below and the caller never gets half a result. A 60-character source with size 50 ends in 0
    // although the wizard succeeded, and no length is reported, so the buffers should be generous
    // from the start.
    if (ok && CopyOut(name, alias, aliasSize, nullptr) && CopyOut(sourceName, source, sourceSize, nullptr)) return 1;
    alias[0] = source[0] = u'\0';
    return 0;
  });
}

int DbIf_AliasWizard(DBIF_SESSION h, DBIF_CHAR* alias, int aliasSize, DBIF_CHAR* source, int sourceSize) {
  return DbIf_AliasWizardEx(h, alias, aliasSize, source, sourceSize, nullptr, nullptr);
}

int DbIf_ConnectionWizardEx(DBIF_SESSION h, DBIF_CHAR* alias, int aliasSize, DBIF_CHAR* source, int sourceSize,
                            DBIF_HELP_CALLBACK help, void* helpContext) {
  return OnSession(h, 0, [&](CDbIfSession& s) {
    if (!alias || !source || aliasSize <= 0 || sourceSize <= 0) return 0;
    // Unlike in the alias wizard, the name starts empty: what the caller left in the alias buffer
    // is not read.
    std::u16string name, sourceName;
    const HelpWhileRunning helpScope(s, help, helpContext);
    const int ok = s.ConnectionWizardEx(name, sourceName);
    if (ok && CopyOut(name, alias, aliasSize, nullptr) && CopyOut(sourceName, source, sourceSize, nullptr)) return 1;
    alias[0] = source[0] = u'\0';
    return 0;
  });
}

int DbIf_ConnectionWizard(DBIF_SESSION h, DBIF_CHAR* alias, int aliasSize, DBIF_CHAR* source, int sourceSize) {
  return DbIf_ConnectionWizardEx(h, alias, aliasSize, source, sourceSize, nullptr, nullptr);
}

int DbIf_DataSourceSelection(DBIF_SESSION h, DBIF_CHAR* source, int size) {
  return OnSession(h, 0, [&](CDbIfSession& s) {
    // With a null buffer the answer is 1 and no dialog is shown, so 1 means that a source was
    // chosen only when a buffer was passed. The handle must still be valid.
    if (!source) return 1;
    if (size <= 0) return 0;
    std::u16string name;
    // Cancelling and a name that does not fit look the same to the caller: 0 and an empty buffer,
    // with no length to tell them apart.
    if (s.DataSourceSelection(name) && CopyOut(name, source, size, nullptr)) return 1;
    source[0] = u'\0';
    return 0;
  });
}
