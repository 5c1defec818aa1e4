// The page of a property sheet. The sheet fills every page once when it opens (under the
// initialising guard, so that change handlers do not run while controls are filled) and,
// on OK, applies its pages in order. Every page exists from the start, so each one says
// whether it applies even when its tab was never shown (field and label sheets) or only
// when it was (pages whose apply would write what the user never saw).
#pragma once
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ui/sheet/Refusal.h"

namespace ui {

enum class ApplyWhen { Always, OnlyIfShown };

class OvnPage : public QWidget {
 public:
  // `dialogId`: the page's template number, for its help topic.
  OvnPage(int dialogId, ApplyWhen when, QWidget* parent = nullptr);
  ~OvnPage() override;

  int DialogId() const { return dialogId_; }
  ApplyWhen When() const { return when_; }
  bool WasShown() const { return shown_; }
  bool Initialising() const { return initialising_ > 0; }

  // Fills the controls from the data; the sheet calls it once, under the guard.
  virtual void Fill() {}
  // What the page does after filling, with signals flowing again (enable rules and the like).
  virtual void AfterFill() {}
  // Writes the page's settings; a refusal keeps the sheet open with nothing more applied.
  virtual std::optional<Refusal> Apply() { return std::nullopt; }

  // Blocks the signals of the page and all its controls and raises the initialising flag
  // for its life; guards nest. A control the filling deletes is left alone at the end.
  class InitGuard {
   public:
    explicit InitGuard(OvnPage& page);
    ~InitGuard();
    InitGuard(const InitGuard&) = delete;
    InitGuard& operator=(const InitGuard&) = delete;

   private:
    struct Blocked {
      QPointer<QObject> object;
      bool wasBlocked;
    };
    OvnPage& page_;
    std::vector<Blocked> blocked_;
  };

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  int dialogId_;
  ApplyWhen when_;
  bool shown_ = false;
  int initialising_ = 0;
};

}  // namespace ui
