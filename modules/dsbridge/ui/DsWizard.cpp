#include "modules/dsbridge/ui/DsWizard.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "modules/dsbridge/entry/DbIfSession.h"
#include "modules/dsbridge/ui/ColumnPropertyPage.h"
#include "modules/dsbridge/ui/ColumnsPage.h"
#include "modules/dsbridge/ui/DSourcePage.h"
#include "modules/dsbridge/ui/EmployPage.h"
#include "modules/dsbridge/ui/FilterPage.h"
#include "modules/dsbridge/ui/PreviewPage.h"
#include "modules/dsbridge/ui/TablesPage.h"

namespace dsbridge {

CUIWizardPage::CUIWizardPage(CUIDSPropSheet& sheet, const char* titleKey, const char* helpTopic,
                             const QString& caption)
    : sheet_(sheet), topic_(helpTopic) {
  const QString title = sheet.Text(titleKey);
  setTitle(title.isEmpty() ? caption : title);
}

void CUIWizardPage::Activate() {
  if (!initialised_) {
    initialised_ = true;
    OnInitDialog();
  }
  OnSetActive();
}

void CUIWizardPage::SetWizardButtons(int flags) {
  buttons_ = flags;
  emit completeChanged();
  // The wizard enables Back whenever there is a page behind; the page decides here.
  if (wizard() && wizard()->currentPage() == this)
    if (QAbstractButton* back = wizard()->button(QWizard::BackButton)) back->setEnabled((flags & kWizBack) != 0);
}

bool CUIWizardPage::isComplete() const { return (buttons_ & (kWizNext | kWizFinish)) != 0; }

void CUIWizardPage::Help() { sheet_.PostHelpTopic(topic_); }

QPushButton* CUIWizardPage::NewButton(const char* text, const QString& id) {
  auto* b = new QPushButton(QString::fromUtf8(text), this);
  b->setObjectName(id);
  return b;
}

void CUIWizardPage::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F1) {
    Help();
    e->accept();
    return;
  }
  QWizardPage::keyPressEvent(e);
}

CUIDSPropSheet::CUIDSPropSheet(CDbIfSession& session, std::u16string alias, int mode, const QString& caption,
                               QWidget* parent)
    : QWizard(parent), aliasName(mode == kAliasMode ? std::move(alias) : std::u16string()), session_(session),
      mode_(mode) {
  setWindowTitle(caption);
  setWizardStyle(QWizard::ClassicStyle);
  setOption(QWizard::NoBackButtonOnStartPage, false);
  setOption(QWizard::IndependentPages, true);
  if (mode_ == kConnectionMode) setPage(kDSource, dsourcePage = new CUIPP_DSource(*this));
  setPage(kTables, tablesPage = new CUIPP_Tables(*this));
  setPage(kColumns, columnsPage = new CUIPP_Columns(*this));
  setPage(kFilter, filterPage = new CUIPP_Filter(*this));
  setPage(kPreview, previewPage = new CUIPP_PreView(*this));
  setPage(kColumnProperty, columnPropertyPage = new CUIPP_ColumnProperty(*this));
  setPage(kEmploy, employPage = new CUIPP_Employ(*this));
  setStartId(mode_ == kConnectionMode ? kDSource : kTables);

  auto text = [this](WizardButton which, const char* key) {
    const QString t = Text(key);
    if (!t.isEmpty()) setButtonText(which, t);
  };
  text(CancelButton, "IDCANCEL");
  text(BackButton, "ID_WIZBACK");
  text(NextButton, "ID_WIZNEXT");
  text(FinishButton, "ID_WIZFINISH");

  // Back asks the page first, as the column property page may refuse to be left.
  QAbstractButton* back = button(BackButton);
  disconnect(back, &QAbstractButton::clicked, this, nullptr);
  connect(back, &QAbstractButton::clicked, this, [this] { OnBack(); });
  connect(this, &QWizard::currentIdChanged, this, [this](int id) { OnPageChanged(id); });
}

CUIDSPropSheet::~CUIDSPropSheet() = default;

CUIWizardPage* CUIDSPropSheet::Page(int id) const { return static_cast<CUIWizardPage*>(page(id)); }

void CUIDSPropSheet::OnPageChanged(int id) {
  if (CUIWizardPage* p = Page(id)) p->Activate();
}

void CUIDSPropSheet::OnBack() {
  CUIWizardPage* p = Page(currentId());
  if (p && !p->OnWizardBack()) return;
  back();
  const QList<int> ids = pageIds();
  if (IsFirstPage(currentId())) {
    if (CUIWizardPage* first = Page(currentId())) first->SetWizardButtons(kWizNext);
  } else if (!ids.isEmpty() && currentId() == ids.last()) {
    if (CUIWizardPage* last = Page(currentId())) last->SetWizardButtons(kWizBack | kWizNext);
  }
}

void CUIDSPropSheet::PostHelpTopic(const char* topic) {
  if (session_.help) session_.help(topic);
}

QString CUIDSPropSheet::Text(const char* key) const {
  const std::u16string k(key, key + std::char_traits<char>::length(key));
  return QString::fromStdU16String(session_.Language().GetText(k));
}

void CUIDSPropSheet::ApplyText(QAbstractButton* button, const char* key) const {
  const QString t = Text(key);
  if (!t.isEmpty()) button->setText(t);
}

void CUIDSPropSheet::ApplyText(QWidget* label, const char* key) const {
  const QString t = Text(key);
  if (t.isEmpty()) return;
  if (auto* l = qobject_cast<QLabel*>(label)) l->setText(t);
}

bool CUIDSPropSheet::GetBracketedItem(std::u16string_view text, int n, std::u16string& out) {
  out.clear();
  std::size_t at = 0;
  for (int i = 0; i < n; ++i) {
    const std::size_t open = text.find(u'[', at);
    if (open == std::u16string_view::npos) return false;
    const std::size_t close = text.find(u']', open + 1);
    if (close == std::u16string_view::npos) return false;
    if (i == n - 1) out.assign(text.substr(open, close - open + 1));
    at = close + 1;
  }
  return !out.empty();
}

bool CUIDSPropSheet::GetQualifiedColumn(std::u16string_view text, int n, std::u16string& out) {
  out.clear();
  std::u16string table, column;
  if (!GetBracketedItem(text, 2 * n - 1, table) || !GetBracketedItem(text, 2 * n, column)) return false;
  out = table + u"." + column;
  return true;
}

std::u16string CUIDSPropSheet::TrimBlanks(std::u16string_view text, bool left, bool right) {
  std::size_t b = 0, e = text.size();
  if (left)
    while (b < e && text[b] == u' ') ++b;
  if (right)
    while (e > b && text[e - 1] == u' ') --e;
  return std::u16string(text.substr(b, e - b));
}

void CUIDSPropSheet::done(int result) {
  // The wizard validates the last page here; a page that refuses keeps it open.
  QWizard::done(result);
  if (result != Accepted || isVisible()) return;
  // Both sources: saving may have opened the second one.
  session_.CloseSource();
}

void CUIDSPropSheet::reject() {
  if (session_.IsConnected()) {
    session_.CloseSource();
    sourceName.clear();
    aliasName.clear();
    tables.clear();
    selectList.clear();
    filter.clear();
    decimals.clear();
  }
  QWizard::reject();
}

void CUIDSPropSheet::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F1) {
    if (CUIWizardPage* p = Page(currentId())) p->Help();
    e->accept();
    return;
  }
  QWizard::keyPressEvent(e);
}

bool CUIDSPropSheet::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate && dsourcePage && currentPage() == dsourcePage)
    dsourcePage->OnWindowActivated();
  return QWizard::event(e);
}

}  // namespace dsbridge
