// Every operation of both host interfaces: with a recording host it arrives with its code,
// its block words and the host's user value; without a host it gives its default answer.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/CommandInterpreter.h"
#include "engine/core/hostif/GuiIf.h"
#include "testsupport/host/RecordingHost.h"
#include "testsupport/host/TestLabel.h"

namespace {

constexpr HostWord kAnswer = 4321;

class FakeInterpreter : public ICommandInterpreter {
 public:
  int ServerExecute(const char* command) override {
    executed = command;
    return 1;
  }
  int ServerRequest(const char* request, char* reply, int limit, plat::HGLOBAL*, int*, int) override {
    requested = request;
    this->limit = limit;
    std::snprintf(reply, static_cast<std::size_t>(limit), "%s", "answer");
    return 1;
  }
  std::string executed, requested;
  int limit = 0;
};

// Objects whose addresses travel in the block words.
struct Objects {
  testsupport::TestLabel label{nullptr, nullptr, nullptr, nullptr};
  std::u16string text1 = u"one", text2 = u"two", text3 = u"three";
  char buffer8[64] = "not empty";
  char16_t buffer16[64] = u"wide";
  char reply[32] = {};
  int replyLength = 0, memoryLength = 0;
  plat::HGLOBAL memory = nullptr;
  FakeInterpreter interpreter, interpreter2;
  HostWord W(const void* p) const { return reinterpret_cast<HostWord>(p); }
};

template <typename Iface>
struct Row {
  const char* name;
  int code;
  std::function<HostWord(Iface&, Objects&)> call;
  bool nullBlock;
  std::function<std::vector<HostWord>(Objects&)> words;
  std::optional<HostWord> noHost;  // the answer without a host; none for operations without a result
};

template <typename Iface>
void RunTable(const std::vector<Row<Iface>>& rows,
              const std::function<std::unique_ptr<Iface>(HostFunction, HostWord)>& make) {
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Objects o;
    testsupport::RecordingHost host;
    host.SetDefaultAnswer(kAnswer);
    auto withHost = make(host.Function(), host.UserValue());
    HostWord result = row.call(*withHost, o);
    auto calls = host.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].code, row.code);
    EXPECT_EQ(calls[0].user, host.UserValue());
    EXPECT_EQ(calls[0].hasBlock, !row.nullBlock);
    std::vector<HostWord> expected = row.words ? row.words(o) : std::vector<HostWord>{};
    expected.resize(10, 0);
    for (int i = 0; i < 10 && !row.nullBlock; ++i) EXPECT_EQ(calls[0].words[i], expected[i]) << "word " << i;
    if (row.noHost) {
      EXPECT_EQ(result, kAnswer);
    }

    Objects o2;
    auto without = make(nullptr, 0);
    HostWord plain = row.call(*without, o2);
    if (row.noHost) {
      EXPECT_EQ(plain, *row.noHost);
    }
  }
}

}  // namespace

TEST(HostTable, ApplicationInterface) {
  using R = Row<CAppIf>;
  using O = Objects;
  // Results of operations that answer a label come back as words.
  std::vector<R> rows = {
      {"NotifyLabelCreated", 0, [](CAppIf& a, O& o) { return HostWord(a.NotifyLabelCreated(&o.label)); }, false,
       [](O& o) { return std::vector<HostWord>{o.W(&o.label)}; }, 0},
      {"GetActiveLabel", 3, [](CAppIf& a, O&) { return ToWord(a.GetActiveLabel()); }, true, nullptr, 0},
      {"NotifyLabelDeleted", 4, [](CAppIf& a, O& o) { return a.NotifyLabelDeleted(&o.label), HostWord(0); }, false,
       nullptr, std::nullopt},
      {"MayOpenDatabaseConnection", 6, [](CAppIf& a, O&) { return HostWord(a.MayOpenDatabaseConnection(2)); }, false,
       [](O&) { return std::vector<HostWord>{2}; }, 0},
      {"ShowMainWindow", 10, [](CAppIf& a, O&) { return a.ShowMainWindow(6), HostWord(0); }, false,
       [](O&) { return std::vector<HostWord>{6}; }, std::nullopt},
      {"ActivateLabel", 11, [](CAppIf& a, O& o) { return a.ActivateLabel(&o.label), HostWord(0); }, false,
       [](O& o) { return std::vector<HostWord>{o.W(&o.label)}; }, std::nullopt},
      {"RefreshLabelView", 13, [](CAppIf& a, O& o) { return a.RefreshLabelView(&o.label), HostWord(0); }, false,
       [](O& o) { return std::vector<HostWord>{o.W(&o.label)}; }, std::nullopt},
      {"FlipLabel", 15, [](CAppIf& a, O& o) { return a.FlipLabel(&o.label), HostWord(0); }, false,
       [](O& o) { return std::vector<HostWord>{o.W(&o.label)}; }, std::nullopt},
      {"SetPreventQuitMessage", 21, [](CAppIf& a, O& o) { return a.SetPreventQuitMessage(&o.text1), HostWord(0); },
       false, [](O& o) { return std::vector<HostWord>{o.W(&o.text1)}; }, std::nullopt},
      {"CreateNewLabel", 26,
       [](CAppIf& a, O& o) {
         return ToWord(a.CreateNewLabel(reinterpret_cast<const tagBASIC_LABEL_DATA*>(o.buffer8)));
       },
       false, [](O& o) { return std::vector<HostWord>{o.W(o.buffer8)}; }, 0},
      {"HostEvent28", 28, [](CAppIf& a, O& o) { return a.HostEvent28(o.buffer8) + (o.buffer8[0] ? 1000000 : 0); },
       false, [](O& o) { return std::vector<HostWord>{o.W(o.buffer8)}; }, 0},
      {"HostEvent29", 29, [](CAppIf& a, O&) { return a.HostEvent29(); }, true, nullptr, 0},
      {"HostEvent30", 30, [](CAppIf& a, O& o) { return a.HostEvent30(o.buffer16); }, false,
       [](O& o) { return std::vector<HostWord>{o.W(o.buffer16)}; }, 0},
      {"SetClientName", 31, [](CAppIf& a, O& o) { return a.SetClientName(o.reply); }, false,
       [](O& o) { return std::vector<HostWord>{o.W(o.reply)}; }, 0},
      {"ExecuteCommand", 32, [](CAppIf& a, O& o) { return HostWord(a.ExecuteCommand(o.reply, 4, 5, &o.interpreter)); },
       false,
       [](O& o) {
         return std::vector<HostWord>{o.W(o.reply), 4, 5};
       },
       1},
      {"DisplayDatabaseError", 36,
       [](CAppIf& a, O& o) { return a.DisplayDatabaseError(1, 2, &o.interpreter), HostWord(0); }, false,
       [](O& o) {
         return std::vector<HostWord>{1, 2, o.W(&o.interpreter)};
       },
       std::nullopt},
      {"MayShowDatabaseError", 37,
       [](CAppIf& a, O& o) { return HostWord(a.MayShowDatabaseError(1, 329, &o.interpreter)); }, false,
       [](O& o) {
         return std::vector<HostWord>{1, 329, o.W(&o.interpreter)};
       },
       0},
      {"ShowDatabaseErrorText", 38,
       [](CAppIf& a, O& o) { return a.ShowDatabaseErrorText(3, o.text1.c_str(), o.text2.c_str()), HostWord(0); }, false,
       [](O& o) {
         return std::vector<HostWord>{o.W(o.text1.c_str()), o.W(o.text2.c_str()), 16, 3};
       },
       std::nullopt},
      {"SetFieldStatusText", 45,
       [](CAppIf& a, O& o) { return a.SetFieldStatusText(99, o.text1.c_str(), o.text2.c_str()), HostWord(0); }, false,
       [](O& o) {
         return std::vector<HostWord>{11, o.W(o.text1.c_str()), o.W(o.text2.c_str())};
       },
       std::nullopt},
      {"NotifySelectionChanged", 47, [](CAppIf& a, O&) { return HostWord(a.NotifySelectionChanged()); }, false, nullptr,
       0},
      {"ShowFieldMessage", 48,
       [](CAppIf& a, O& o) { return a.ShowFieldMessage(o.text1.c_str(), o.text2.c_str()), HostWord(0); }, false,
       [](O& o) {
         return std::vector<HostWord>{o.W(o.text1.c_str()), o.W(o.text2.c_str())};
       },
       std::nullopt},
      {"NotifyPrinterSelected", 51,
       [](CAppIf& a, O& o) {
         return a.NotifyPrinterSelected(o.text1.c_str(), o.text2.c_str(), o.text3.c_str()), HostWord(0);
       },
       false,
       [](O& o) {
         return std::vector<HostWord>{o.W(o.text1.c_str()), o.W(o.text2.c_str()), o.W(o.text3.c_str())};
       },
       std::nullopt},
      {"NotifyFieldsCleared", 53, [](CAppIf& a, O&) { return a.NotifyFieldsCleared(), HostWord(0); }, false,
       [](O&) { return std::vector<HostWord>{1}; }, std::nullopt},
      {"ConfirmOpenLabel", 58, [](CAppIf& a, O&) { return HostWord(a.ConfirmOpenLabel()); }, false, nullptr, 1},
      {"AskYesNo", 60, [](CAppIf& a, O& o) { return HostWord(a.AskYesNo(o.text1.c_str())); }, false,
       [](O& o) { return std::vector<HostWord>{o.W(o.text1.c_str())}; }, 7},
      {"NotifyPrintJob", 61, [](CAppIf& a, O&) { return HostWord(a.NotifyPrintJob(1, 2, 3, 4)); }, false,
       [](O&) {
         return std::vector<HostWord>{1, 2, 3, 4};
       },
       0},
      {"NotifyIpClientCount", 66, [](CAppIf& a, O&) { return a.NotifyIpClientCount(3), HostWord(0); }, false,
       [](O&) { return std::vector<HostWord>{3}; }, std::nullopt},
      {"HandleIpClientData", 67, [](CAppIf& a, O&) { return HostWord(a.HandleIpClientData(77)); }, false,
       [](O&) { return std::vector<HostWord>{77}; }, 0},
      {"IpSendCommand", 70, [](CAppIf& a, O& o) { return HostWord(a.IpSendCommand(5, o.reply)); }, false,
       [](O& o) {
         return std::vector<HostWord>{5, o.W(o.reply)};
       },
       0},
      {"IpRequestData", 71, [](CAppIf& a, O& o) { return HostWord(a.IpRequestData(5, o.reply, o.buffer8)); }, false,
       [](O& o) {
         return std::vector<HostWord>{5, o.W(o.reply), o.W(o.buffer8), 32767};
       },
       0},
  };
  RunTable<CAppIf>(rows, [](HostFunction f, HostWord u) { return std::make_unique<CAppIf>(nullptr, nullptr, f, u); });
}

// Codes 22 and 33 carry texts and out-parameters of the call itself.
TEST(HostTable, ApplicationInterfaceTextWords) {
  testsupport::RecordingHost host;
  host.SetDefaultAnswer(kAnswer);
  CAppIf app(nullptr, nullptr, host.Function(), host.UserValue());
  const char16_t* code = u"Deu";
  EXPECT_EQ(app.SetLanguage(code), kAnswer);
  char reply[32] = {};
  int replyLength = 0, memoryLength = 0;
  plat::HGLOBAL memory = nullptr;
  FakeInterpreter interpreter;
  EXPECT_EQ(
      app.RequestData("GETX", reply, sizeof reply, &replyLength, &memory, &memoryLength, 9, &interpreter, nullptr),
      kAnswer);
  auto calls = host.Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].code, 22);
  EXPECT_EQ(calls[0].words[0], ToWord(code));
  EXPECT_EQ(calls[1].code, 33);
  EXPECT_EQ(std::string(FromWord<const char>(calls[1].words[0])), "GETX");
  const HostWord expected[] = {calls[1].words[0],
                               ToWord(reply),
                               ToWord(&replyLength),
                               ToWord(&memory),
                               ToWord(&memoryLength),
                               9,
                               ToWord(&interpreter),
                               32,
                               0,
                               0};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(calls[1].words[i], expected[i]) << "word " << i;

  // Without a host the second interpreter answers, told the buffer's real size.
  CAppIf plain(nullptr, nullptr);
  FakeInterpreter second;
  EXPECT_EQ(
      plain.RequestData("GETX", reply, sizeof reply, &replyLength, &memory, &memoryLength, 9, &interpreter, &second),
      1);
  EXPECT_EQ(second.requested, "GETX");
  EXPECT_EQ(second.limit, 32);
  EXPECT_EQ(std::string(reply), "answer");
  EXPECT_EQ(replyLength, 7);
  EXPECT_EQ(plain.ExecuteCommand("PRINT", 0, 0, &second), 1);
  EXPECT_EQ(second.executed, "PRINT");
}

TEST(HostTable, ViewInterface) {
  using R = Row<CGuiIf>;
  using O = Objects;
  std::vector<R> rows = {
      {"NotifyLabelCreated", 0, [](CGuiIf& g, O& o) { return HostWord(g.NotifyLabelCreated(&o.label)); }, false,
       [](O& o) { return std::vector<HostWord>{o.W(&o.label)}; }, 1},
      {"SetFieldProperty", 19,
       [](CGuiIf& g, O& o) { return g.SetFieldProperty(7, o.text1.c_str(), o.text2.c_str(), 9), HostWord(0); }, false,
       [](O& o) {
         return std::vector<HostWord>{7, o.W(o.text1.c_str()), o.W(o.text2.c_str()), 9};
       },
       std::nullopt},
      {"DisplayErrorMessage", 20, [](CGuiIf& g, O& o) { return g.DisplayErrorMessage(o.text1.c_str()), HostWord(0); },
       false, [](O& o) { return std::vector<HostWord>{o.W(o.text1.c_str())}; }, std::nullopt},
      {"UpdateFieldInfoInTreeView", 21,
       [](CGuiIf& g, O& o) { return g.UpdateFieldInfoInTreeView(o.buffer8), HostWord(0); }, false,
       [](O& o) { return std::vector<HostWord>{o.W(o.buffer8)}; }, std::nullopt},
      {"SetLabelModified", 24, [](CGuiIf& g, O&) { return g.SetLabelModified(1), HostWord(0); }, false,
       [](O&) { return std::vector<HostWord>{1}; }, std::nullopt},
      {"NotifyPrintStart", 27, [](CGuiIf& g, O&) { return g.NotifyPrintStart(12), HostWord(0); }, false,
       [](O&) { return std::vector<HostWord>{12}; }, std::nullopt},
      {"StartBitmapPrintStatus", 33, [](CGuiIf& g, O&) { return HostWord(g.StartBitmapPrintStatus(5)); }, false,
       [](O&) { return std::vector<HostWord>{5}; }, 0},
      {"UpdateBitmapPrintStatus", 34, [](CGuiIf& g, O&) { return g.UpdateBitmapPrintStatus(6), HostWord(0); }, false,
       [](O&) { return std::vector<HostWord>{6}; }, std::nullopt},
      {"SetPrintProgressPos", 38, [](CGuiIf& g, O&) { return g.SetPrintProgressPos(40), HostWord(0); }, false,
       [](O&) { return std::vector<HostWord>{40}; }, std::nullopt},
      {"SetPrintCountText", 39, [](CGuiIf& g, O&) { return g.SetPrintCountText(3), HostWord(0); }, false,
       [](O&) { return std::vector<HostWord>{3}; }, std::nullopt},
      {"OpenPrintStatusWindow", 40, [](CGuiIf& g, O&) { return HostWord(g.OpenPrintStatusWindow(1, 2, 3, 4)); }, false,
       [](O&) {
         return std::vector<HostWord>{1, 2, 3, 4};
       },
       0},
      {"SetPrintProgressRange", 41, [](CGuiIf& g, O&) { return g.SetPrintProgressRange(100), HostWord(0); }, false,
       [](O&) { return std::vector<HostWord>{100}; }, std::nullopt},
      {"UpdatePrintStatus", 42, [](CGuiIf& g, O&) { return HostWord(g.UpdatePrintStatus(5, 6, 7, 8)); }, false,
       [](O&) {
         return std::vector<HostWord>{5, 6, 7, 8};
       },
       0},
      {"TestCancelPrint", 44, [](CGuiIf& g, O&) { return HostWord(g.TestCancelPrint(2)); }, false,
       [](O&) { return std::vector<HostWord>{2}; }, 0},
      {"GetFieldUnderMouse", 51, [](CGuiIf& g, O&) { return HostWord(g.GetFieldUnderMouse(10, 20, 30)); }, false,
       [](O&) {
         return std::vector<HostWord>{10, 20, 30};
       },
       0},
      {"GetMultiDatasetData", 65, [](CGuiIf& g, O&) { return HostWord(g.GetMultiDatasetData(1, 2, 3, 4)); }, false,
       [](O&) {
         return std::vector<HostWord>{1, 2, 3, 4};
       },
       0},
      {"ShowVariablePrintScreen", 67, [](CGuiIf& g, O&) { return HostWord(g.ShowVariablePrintScreen(3)); }, false,
       [](O&) { return std::vector<HostWord>{3}; }, 0},
      {"SelectPrinterForLabel 5", 68, [](CGuiIf& g, O&) { return HostWord(g.SelectPrinterForLabel(5)); }, false,
       [](O&) { return std::vector<HostWord>{5}; }, 0},
      {"SelectPrinterForLabel -1", 68, [](CGuiIf& g, O&) { return HostWord(g.SelectPrinterForLabel(-1)); }, false,
       [](O&) { return std::vector<HostWord>{-1}; }, -1},
      {"ConfirmPrinterForLabel", 69,
       [](CGuiIf& g, O& o) { return HostWord(g.ConfirmPrinterForLabel(4, o.text1.c_str(), o.text2.c_str(), 8)); },
       false,
       [](O& o) {
         return std::vector<HostWord>{4, o.W(o.text1.c_str()), o.W(o.text2.c_str()), 8};
       },
       1},
  };
  RunTable<CGuiIf>(rows, [](HostFunction f, HostWord u) { return std::make_unique<CGuiIf>(f, u); });
}

TEST(HostTable, CloseLabelWithAndWithoutHost) {
  bool destroyed = false;
  auto* label = new testsupport::TestLabel(nullptr, nullptr, nullptr, nullptr);
  label->destroyed = &destroyed;
  testsupport::RecordingHost host;
  CGuiIf withHost(host.Function(), host.UserValue());
  withHost.CloseLabel(label, 3);
  ASSERT_EQ(host.Codes(), std::vector<int>{52});
  EXPECT_EQ(host.Calls()[0].words[0], ToWord(label));
  EXPECT_EQ(host.Calls()[0].words[1], 3);
  EXPECT_FALSE(destroyed);
  CGuiIf plain;
  plain.CloseLabel(label, 3);
  EXPECT_TRUE(destroyed);
}

TEST(HostTable, LabelOwnsItsViewInterface) {
  struct CountedGui : CGuiIf {
    explicit CountedGui(int* deaths) : deaths_(deaths) {}
    ~CountedGui() override { ++*deaths_; }
    int* deaths_;
  };
  int deaths = 0;
  { testsupport::TestLabel label(new CountedGui(&deaths), nullptr, nullptr, nullptr); }
  EXPECT_EQ(deaths, 1);
  { testsupport::TestLabel label(nullptr, nullptr, nullptr, nullptr); }
  EXPECT_EQ(deaths, 1);
}
