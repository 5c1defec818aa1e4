// The SQLite label file: one database per label holding the label's property text split
// into rows, in versions that can be released and deleted, plus the label's variables,
// named extra texts and simulated external-program fields.
//
// Every value placed in a statement is a quoted literal with its apostrophes doubled or
// a decimal number; byte blocks are bound as blob parameters. Operations that change
// several tables run in one transaction, so a failure leaves the file as it was.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/memory/GlobalMem.h"

class CLabel;
class CSql3Engine;
class CSql3If;
class CLabelVariable;

// One simulated external-program database field: a name and a value.
struct CExtProgSimulatedDbField {
  std::u16string name;
  std::u16string value;
};
using ExtProgFieldList = std::vector<std::unique_ptr<CExtProgSimulatedDbField>>;

class CDbFileIO {
 public:
  // The file format this program writes and upgrades to.
  static constexpr const char16_t* kFileVersion = u"1.01";

  CDbFileIO(CLabel* label, CSql3Engine* engine, const char16_t* fileVersion, const char16_t* programVersion,
            const char16_t* password, int createWithoutKey);
  virtual ~CDbFileIO();
  CDbFileIO(const CDbFileIO&) = delete;
  CDbFileIO& operator=(const CDbFileIO&) = delete;

  // File. Results are non-zero for success.
  int OpenLabelFile(const char16_t* path, int readOnly, int create);
  int CloseLabelFile();
  // Builds the new file under a temporary name in the same folder and renames it into
  // place; an existing file at path is never replaced or deleted.
  int CreateEmptyLabelFile(const char16_t* path);
  // A save works on a copy beside the file (a new empty label file when `fresh`, else a
  // copy of the file at path): the file is never seen half written. The copy's name, the
  // copy open for writing, or empty when it cannot be made. Its commits do not wait for
  // the disk: nothing reads the copy before CommitWorkingCopy, which syncs it once before
  // it takes the file's name. Stale copies of killed saves are removed first.
  std::u16string BeginWorkingCopy(const char16_t* path, bool fresh);
  // Closes the copy, checks with this reader that its version 0 and `version` read, and
  // renames it over path; 0 (and the copy removed) when it does not read.
  int CommitWorkingCopy(const std::u16string& copy, const char16_t* path, int version);
  void DiscardWorkingCopy(const std::u16string& copy);
  int GetNoFileVersions();
  int GetNoLabelVersionsCheckOK(const char16_t* path, int upgrade);
  int IsOkLabelFile(int version);
  // Whether a usable label file is at path (upgraded when older); an unusable file is
  // left where it is.
  int CheckIfLabelFileExists(const char16_t* path);
  bool IsOpen() const { return db_ != nullptr; }
  int OpenedWithoutKey() const { return openedWithoutKey_; }
  // Why the last open refused a file that is a database, in words that follow "was not
  // opened: "; empty when it did not.
  const std::u16string& Refusal() const { return refusal_; }

  // Versions: callers number them logically, 0 for the oldest present one.
  int CreateNewLabelVersionInfo();
  int GetLabelVersions(std::vector<std::u16string>& out, int version);
  plat::HGLOBAL FromGUI_GetLabelVersions(int version);
  int GetHighestReleaseVersion();
  int MakeNewRelease(const char16_t* remarks);
  int DeleteLabelVersion(int version);

  // Field numbers whose first save id the save gives (as SetFieldOrgAutoIds would, in the
  // save's own transaction), and the ids they got, 0 where none.
  struct FirstSaveIds {
    std::vector<int> numbers;
    std::vector<int> ids;
  };
  // Content: the label block ("LABELFORMAT") and the field blocks of the property text.
  int SaveLabel(int version, const char* formatText, const char* fieldsText, int keepExisting,
                FirstSaveIds* firstSave = nullptr);
  // Adds a version holding the texts and, when deleteVersion is 0 or more, removes that
  // version, all in one transaction. The new version's logical number, or -1 (the file
  // keeps its versions).
  int SaveLabelAsNewVersion(const char* formatText, const char* fieldsText, int deleteVersion,
                            FirstSaveIds* firstSave = nullptr);
  int SetFieldOrgAutoId(int version, int fieldNumber);
  // The same for many fields in one pass and one transaction: the id each field number
  // got, 0 where it got none (all 0 when the transaction failed).
  std::vector<int> SetFieldOrgAutoIds(int version, const std::vector<int>& fieldNumbers);
  // The version's property text as UTF-8 in a new block the caller frees; null when the
  // version does not exist or holds no usable label format.
  plat::HGLOBAL GetTextLabelImage(int version, int hexadecimal);
  // The same as a string; false where the block form gives null.
  bool GetTextLabelImage(int version, int hexadecimal, std::string& text);

  // The label variables whose global flag equals global replace the file's; reading
  // appends a variable per row of a kind with a data class (clear empties the list first).
  int SaveVariables(const std::vector<CLabelVariable*>& list, int global);
  int ReadVariablesFromLabelFile(std::vector<CLabelVariable*>& list, int clear);
  // The open database (null while closed), for the readers that share it.
  CSql3If* Database() const { return db_.get(); }

  // Named texts of the label.
  int WriteExtraData(const char16_t* property, const char16_t* value);
  int ReadExtraData(const char16_t* property, char16_t* buffer, int chars);
  // Simulated external-program fields.
  int WriteExtProgFields(const ExtProgFieldList& fields);
  int ReadExtProgFields(ExtProgFieldList& fields);

  // Kind and length of a stored reference "<kind,length>" (text after the length is
  // ignored): kind cut to kindChars - 1 characters; success needs a readable length.
  static int DecodeBinaryInfo(std::string_view reference, std::string* kind, int kindChars, long long* length);

 private:
  int SQLiteOpenDatabaseFile(CSql3If& db, const char16_t* path, int readOnly, int create);
  // BeginWorkingCopy's two kinds of copy, opened for writing.
  // 1 when the working copy is open; 0 when this save made a copy it could not use; -1 when
  // the copy's name was taken and nothing was made.
  int OpenWorkingCopy(const std::filesystem::path& target, const std::u16string& copy);
  int CreateWorkingFile(const std::u16string& copy);
  // Opens a new database at path as this object makes label files (its key, no syncs) and
  // gives it the format's empty tables; 0 (and db closed) when it cannot.
  int OpenEmptyFile(CSql3If& db, const std::u16string& path);
  // OpenLabelFile; a `oneThread` connection is used by one thread at a time (a save's copy).
  int OpenFile(const char16_t* path, int readOnly, int create, bool oneThread);
  int GetPhysicalVersion(int logical);
  std::vector<long long> PhysicalVersions();
  int LocalDeleteLabelVersion(int physical, bool label, bool fields);
  int SaveFormat(int physical, const char* text, int keepExisting);
  // The rows of the field blocks; the first save ids of firstSaveNumbers go in with them
  // where the new rows' ids are known beforehand.
  // knownIds gets the first save ids of firstSaveNumbers where the rows' ids show them
  // without reading the rows back (left alone otherwise).
  int SaveFields(int physical, const char* text, int keepExisting, const std::vector<int>* firstSaveNumbers = nullptr,
                 std::vector<int>* knownIds = nullptr);
  // SaveFields, and the first save ids of firstSave's numbers (when given), inside the
  // caller's transaction.
  int SaveFieldsGivingIds(int physical, const char* text, int keepExisting, FirstSaveIds* firstSave);
  // The first save ids of the numbers in a physical version, inside the caller's
  // transaction; false when the version's rows cannot be read.
  bool GiveFirstSaveIds(int physical, const std::vector<int>& fieldNumbers, std::vector<int>& ids);
  int WriteBinaryData(long long autoId, std::string_view kind, const void* data, std::size_t length);
  int ReadBinaryData(long long autoId, std::string* kind, long long* length, std::vector<unsigned char>& buffer);
  bool CheckFormatRows(int physical, std::string* text);
  bool GetAllFields(int physical, int hexadecimal, std::string& text);
  int PossiblyUpgradeLabelFile(CSql3If& db, std::u16string_view target);
  int UpgradeLabelFile(CSql3If& db, int from, int to);
  int MakeNewColumnsInTable(CSql3If& db);
  int UpdateFileVersion(CSql3If& db, int version);
  int CreateTables(CSql3If& db);
  // Commits of a file under a temporary name wait for no disk write (no sync, the journal
  // in memory); the file is synced once before it is renamed into place.
  static int WriteWithoutSync(CSql3If& db);
  int CreateExtraDataTable();
  int CreateExtProgFieldsTable();
  // Fetches and drops the database's last error; the caller reports in its own words.
  void DropLastError(CSql3If& db);

  CSql3Engine* engine_;
  std::u16string fileVersion_;
  std::u16string programVersion_;
  std::u16string password_;
  int createWithoutKey_;
  std::unique_ptr<CSql3If> db_;
  int openedWithoutKey_ = 0;
  std::u16string refusal_;
  CLabel* label_;
};
