#include "engine/remote/ExtProgSimulateData.h"

#include "engine/core/setup/SetupBlock.h"
#include "engine/core/workspace/Workspace.h"
#include "platform/file/FileIO.h"

namespace {

char16_t Fold(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }

bool SameIgnoringCase(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

std::unique_ptr<CDbFileIO> OpenExisting(CWorkspace& workspace, const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
  auto io = std::make_unique<CDbFileIO>(nullptr, &workspace.SqlEngine(), CDbFileIO::kFileVersion, u"", u"", 1);
  if (!io->OpenLabelFile(plat::WideFromPath(file).c_str(), 0, 0)) return nullptr;
  return io;
}

}  // namespace

int CExtProgSimulateData::Fld_ReadFieldsFromFile(CWorkspace& workspace, const std::filesystem::path& file) {
  auto io = OpenExisting(workspace, file);
  if (!io) return 0;
  fields_.clear();
  const int ok = io->ReadExtProgFields(fields_);
  if (!ok) fields_.clear();
  io->CloseLabelFile();
  return ok ? 1 : 0;
}

int CExtProgSimulateData::Fld_WriteFieldsToFile(CWorkspace& workspace, const std::filesystem::path& file) const {
  auto io = OpenExisting(workspace, file);
  if (!io) return 0;
  const int ok = io->WriteExtProgFields(fields_);
  io->CloseLabelFile();
  return ok ? 1 : 0;
}

const CExtProgSimulatedDbField* CExtProgSimulateData::Fld_GetField(int index) const {
  return index < 0 || index >= int(fields_.size()) ? nullptr : fields_[std::size_t(index)].get();
}

std::unique_ptr<CExtProgSimulatedDbField> CExtProgSimulateData::Fld_CreateNewVariable(const std::u16string& name,
                                                                                       const std::u16string& value) {
  return std::make_unique<CExtProgSimulatedDbField>(CExtProgSimulatedDbField{name, value});
}

void CExtProgSimulateData::Fld_AddNewField(std::unique_ptr<CExtProgSimulatedDbField> field) {
  if (field) fields_.push_back(std::move(field));
}

const CExtProgSimulatedDbField* CExtProgSimulateData::Find(const std::u16string& name) const {
  for (const auto& f : fields_)
    if (SameIgnoringCase(f->name, name)) return f.get();
  return nullptr;
}

int CExtProgSimulateData::ReadExtProgSimulateFields(CWorkspace& workspace, const tagINIFILE_SETUPDATA& setup,
                                                    const std::filesystem::path& setupFolder) {
  const std::filesystem::path folder =
      setup.ConfigFileDirectory[0] ? plat::PathFromWide(setup.ConfigFileDirectory) : setupFolder;
  return Fld_ReadFieldsFromFile(workspace, folder / "Ovn.dbc");
}

int CExtProgSimulateData::CheckIfExtprogFakeFieldsDefined(const tagINIFILE_SETUPDATA& setup,
                                                          const CExtProgSimulateData* fields, int kind) {
  return kind == 1 && setup.Config == kConfigCode && setup.AllowExternalProgSimulator &&
                 setup.EnableExternalProgSimulator && fields && fields->Fld_GetNoFields() > 0
             ? 1
             : 0;
}
