// The driver's own parameter page that the host embeds in its printer set-up page
// (sub-code 162): the host's record, the page as a modeless child of the host's window,
// and the holder that creates, refreshes and closes it across the host's requests. The
// page reaches the host's controls only through their IDriverHostText words.
#pragma once
#include <QList>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>

#include "PrinterDrivers/framework/PrnIO.h"
#include "PrinterDrivers/framework/dialogs/DriverDialog.h"

class IDriverHostText;

// The host's controls are IDriverHostText words (DriverWindowWords.h), or 0; the host keeps
// them alive while the page is open.
struct PRNIO_DRIVERPARAMS {
  std::int32_t size;          // kDriverParamsSize, else the request is refused
  char model[52];             // the printer model's name, 8-bit, zero-terminated
  PrnWord parent;             // QWidget*: the host window the page lives in
  PrnWord parameterText;      // the host's driver parameter text
  PrnWord codePageText;       // the host's code-page (character table) number
  PrnWord captionText;        // the host's caption over the parameters
  std::int32_t x, y;          // the page's place inside the parent
  std::int32_t reserved[2];
  std::int32_t close;         // non-zero: close the page
};
inline constexpr std::int32_t kDriverParamsSize = 92;

class DriverParamsPage : public DriverDialog {
 public:
  explicit DriverParamsPage(const PRNIO_DRIVERPARAMS& record, const QString& name = QStringLiteral("DRIVERPARAMS"));

  const PRNIO_DRIVERPARAMS& Record() const { return record_; }
  QString Model() const;
  // The host's parameter text, and writing the page's rebuilt text back into it.
  QString ParameterText() const;
  void SetParameterText(const QString& text);
  // The host's code-page number text, and writing the page's choice into it.
  QString CodePageText() const;
  void SetCodePageText(const QString& text);

  // A further request while the page is open: the record is kept and the controls follow
  // the parameter text again.
  void Update(const PRNIO_DRIVERPARAMS& record);
  virtual void Refresh() {}
  // True for a page that takes the place of the host's code-page number and caption, which
  // are hidden while it shows.
  virtual bool HidesHostWindows() const { return true; }

 private:
  PRNIO_DRIVERPARAMS record_;
};

class DriverParamsHolder {
 public:
  using Factory = std::function<DriverParamsPage*(const PRNIO_DRIVERPARAMS& record)>;
  DriverParamsHolder() = default;
  DriverParamsHolder(const DriverParamsHolder&) = delete;
  DriverParamsHolder& operator=(const DriverParamsHolder&) = delete;
  ~DriverParamsHolder() { Close(); }

  // The answer to sub-code 162: 0 for a record of another size (nothing changes); with the
  // close flag the page is destroyed, 1; an open page is refreshed, 1; else a new page is
  // made, placed, shown and initialised: 1 when it exists (0 without a screen).
  PrnWord Request(const PRNIO_DRIVERPARAMS* record, const Factory& make);
  DriverParamsPage* Page() const { return page_.data(); }
  // Destroys the page and shows the host windows it hid.
  void Close();

 private:
  QPointer<DriverParamsPage> page_;
  QList<IDriverHostText*> hidden_;
};
