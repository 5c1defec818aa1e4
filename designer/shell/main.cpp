// OVN, the label designer: the start-up before any window, the main window, the shut-down.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "designer/datadialogs/BarcodeDialogSet.h"
#include "designer/datadialogs/DataDialogCommands.h"
#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/barcodeoptions/AutoNumInfo.h"
#include "designer/datadialogs/database/ConvertDsBridge.h"
#include "designer/datadialogs/database/DatabaseDialogs.h"
#include "designer/fieldpages/FieldEditorRegistry.h"
#include "designer/fieldpages/FieldPanes.h"
#include "designer/fieldpages/barcode/BarcodePages.h"
#include "designer/fieldpages/text/TextPages.h"
#include "designer/fieldpages/content/ContentPages.h"
#include "designer/fieldpages/font/FontPages.h"
#include "designer/fieldpages/media/MediaPages.h"
#include "designer/fieldpages/twod/TwoDPages.h"
#include "designer/fieldpages/twod/maxicodablock/MaxiCodablockPages.h"
#include "designer/labeldialogs/DefaultPrinterSettings.h"
#include "designer/labeldialogs/DitherSetup.h"
#include "designer/labeldialogs/LabelFormatSheet.h"
#include "designer/labeldialogs/LanguageDialog.h"
#include "designer/labeldialogs/PrinterConfigCommand.h"
#include "designer/labeldialogs/RotationDialog.h"
#include "designer/labeldialogs/SaveFormatDialog.h"
#include "designer/labeldialogs/print/PasswordDialogs.h"
#include "designer/labeldialogs/print/PrintHost.h"
#include "designer/labeldialogs/print/SetupCommands.h"
#include "designer/shell/DesignerAppHost.h"
#include "designer/shell/DesignerStartup.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/FieldCommands.h"
#include "designer/shell/FieldControlModule.h"
#include "designer/shell/LabelDocument.h"
#include "designer/shell/LabelDocuments.h"
#include "designer/shell/LabelView.h"
#include "designer/shell/LabelViewMouse.h"
#include "designer/shell/LabelFileKind.h"
#include "designer/shell/LabelView.h"
#include "designer/shell/LabelViewDrop.h"
#include "designer/shell/QtTaskMessage.h"
#include "designer/shell/WindowProfile.h"
#include "engine/label/model/Field.h"

int main(int argc, char** argv) {
  // The command line is read before the toolkit takes its own options out of it.
  const std::u16string commandLine = designer::JoinArguments(argc, argv);
  QApplication application(argc, argv);
  std::error_code ec;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", ec);

  designer::WindowProfile profile(designer::WindowProfile::DefaultFile(), QString::fromStdString(executable.string()));
  auto state = std::make_unique<designer::DesignerStartup>();
  state->executable = executable;
  state->commandLine = commandLine;
  state->message = designer::MakeQtTaskMessage();
  state->chooseLanguage = designer::MakeLanguageDialogChooser(*state);
  // the splash goes over the last main window (none on the first start)
  designer::WindowPlacement last;
  std::optional<QRect> lastWindow;
  if (profile.ReadPlacement(last)) lastWindow = QRect(last.left, last.top, last.right - last.left, last.bottom - last.top);
  state->splash = designer::MakeSplash(lastWindow);
  state->askPassword = designer::MakePasswordQuestion(*state);
  // under automatic answers (the program's start tests) the printer list is recorded instead
  const char* autoAnswers = std::getenv("OVN_AUTO_ANSWER");
  state->printerConfiguration = autoAnswers && *autoAnswers ? designer::MakePrinterConfiguration(*state)
                                                             : designer::MakePrinterConfigDialog(
                                                                   *state, [&state](designer::CPS_PrinterSetupSheet& wizard,
                                                                                    const designer::DialogHost& host) {
                                                                     designer::ConnectDefaultSettings(
                                                                         wizard, host, state->workspace, state->setup);
                                                                   });
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    state->screenScale = static_cast<int>(screen->logicalDotsPerInchX()) * 100 / 96;
  std::unique_ptr<plat::Module> fieldControl = designer::LoadFieldControl(executable.parent_path(), nullptr);

  state->firstStart = profile.WriteDefaultPlacementOnce();
  state->makeConverter = [s = state.get()] { return designer::MakeDsBridgeConverter(s->workspace.SqlEngine()); };

  if (!designer::RunStartup(*state)) return 1;

  int result = 0;
  {
    designer::CMainFrame window(*state, profile);
    auto* documents = new designer::LabelDocuments(window, *state, profile);
    const designer::DialogHost dialogHost(*state);
    designer::InstallFieldPanes(*documents, dialogHost);
    designer::RegisterFieldEditors(dialogHost, &window);
    designer::SetCounterCheck([documents](CField& field) {
      if (designer::COVNDoc* doc = documents->DocumentOf(field.GetLabel()); doc && doc->View())
        doc->View()->Editing().CheckCounters();
    });
    designer::RegisterFontAndCounterPages(dialogHost);
    designer::RegisterMediaPages(dialogHost);
    const designer::BarcodeDialogs barcodeDialogs = designer::MakeBarcodeDialogs(dialogHost);
    designer::RegisterTwoDPages(dialogHost, barcodeDialogs);
    designer::RegisterMaxiCodablockPages(dialogHost, barcodeDialogs);
    designer::RegisterTextPages(dialogHost);
    designer::RegisterBarcodePages(dialogHost, barcodeDialogs);
    designer::InstallDataDialogCommands(window, *documents, dialogHost);
    designer::InstallAutoNumInfoCommand(window, *documents, dialogHost);
    designer::RegisterContentPages(dialogHost, &window);
    new designer::FieldCommands(*documents);
    designer::InstallLabelFormatCommand(*documents, dialogHost);
    auto databaseDialogs = std::make_unique<designer::DatabaseDialogs>(window, *documents, dialogHost);
    designer::print::PrintHost printHost(dialogHost);
    designer::print::InstallPrintHost(*documents, printHost);
    if (!autoAnswers || !*autoAnswers) {
      state->askPassword = designer::print::MakeStartPasswordQuestion(*state, dialogHost);
      state->askExitPassword = designer::print::MakeExitPasswordQuestion(*state, dialogHost);
    }
    designer::print::InstallSetupCommands(window, *documents, dialogHost);
    documents->saveFormatQuestion = [&window, &dialogHost, &state](const std::u16string& path) {
      designer::CDlgSaveLabelFormat dialog(path, state->settingsFile, dialogHost, &window);
      if (dialog.exec() != QDialog::Accepted) return -1;
      return dialog.Convert() ? 1 : 0;
    };
    documents->askSmallAngle = [documents, &dialogHost, &window](int& degrees) {
      designer::COVNDoc* doc = documents->Active();
      QWidget* view = doc && doc->View() ? static_cast<QWidget*>(doc->View()) : nullptr;
      designer::CDlgGetRotation dialog(degrees, dialogHost, view, &window);
      return dialog.exec() == QDialog::Accepted;
    };
    // other programs' commands reach the label windows on this thread
    new designer::DesignerAppHost(*documents);
    // the command line's file, a drop and other programs open their labels as documents
    state->openLabel = [documents](const std::u16string& path, int kind) {
      return documents->OpenDocumentFile(path, kind);
    };
    // a colour picture dropped or pasted on a label for a printer without colour
    designer::SetPictureDitherQuestion([&dialogHost, &window](CLabel& label, HBITMAP& picture, std::uint8_t& mode,
                                                              std::uint8_t& brightness) {
      designer::CDlgDitherSetup dialog(mode, brightness, picture, label, dialogHost, &window);
      return dialog.exec() == QDialog::Accepted;
    });
    window.ShowFirst();
    documents->OfferRecovery();
    designer::FinishStartup(*state);
    window.StateChanged();  // the password's locks
    // a refused password ends the program as a close of the window does
    if (state->closedByPassword) {
      window.close();
    } else {
      if (state->hideWindow) window.hide();
      result = application.exec();
    }
    state->openLabel = nullptr;
    designer::SetPictureDitherQuestion(nullptr);
    databaseDialogs.reset();
    delete documents;  // the label windows close while the main window is whole
  }
  designer::RunShutdown(*state);
  state.reset();
  fieldControl.reset();
  return result;
}
