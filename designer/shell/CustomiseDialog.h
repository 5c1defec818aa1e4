// The quick access toolbar's customise dialog: our own small dialog whose controls take
// their texts by number when it opens (each opening translates it anew), keeping the
// English text where the language has none.
#pragma once
#include <QDialog>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QListWidget;

namespace designer {

class CustomiseDialog : public QDialog {
 public:
  struct Command {
    int id;
    QString label;
  };
  // A further entry of "Choose commands from": its commands, in their order.
  struct CommandSource {
    QString label;
    std::vector<int> ids;
  };
  // `commands`: every command that can go on the toolbar, with its label (the first
  // source); `sources` the further ones (commands without a label are left out).
  CustomiseDialog(const std::vector<Command>& commands, const std::vector<int>& onToolbar, bool below,
                  std::function<QString(int)> textOf, QWidget* parent = nullptr, std::vector<CommandSource> sources = {});

  std::vector<int> Chosen() const;
  bool Below() const;
  // The control of that name ("source", "commands", "add", "remove", "reset", "below"), or null.
  QWidget* Control(const QString& name) const;
  QListWidget* Available() const { return available_; }
  QListWidget* OnToolbar() const { return toolbar_; }
  QComboBox* Source() const { return source_; }

 private:
  void Add();
  void Remove();
  // The command list of the chosen source.
  void Fill(int source);

  std::vector<Command> commands_;
  std::vector<CommandSource> sources_;
  QComboBox* source_;
  QListWidget* available_;
  QListWidget* toolbar_;
  QCheckBox* below_;
};

}  // namespace designer
