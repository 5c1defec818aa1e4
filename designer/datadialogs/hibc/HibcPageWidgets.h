// The five data pages of the HIBC composer. Each shows its part of the composer's model
// (`HibcPages.h`) and hands every edit, radio and box change to the composer, which runs
// the filter, refreshes the checks and shows the model again.
#pragma once
#include <QGroupBox>

#include <functional>
#include <string>
#include <string_view>

#include "designer/datadialogs/hibc/HibcPages.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace designer {

// What a page asks of its composer.
class HibcPageHost {
 public:
  using Field = std::function<std::u16string&()>;
  using Filter = std::function<hibcdlg::Edited(std::u16string_view)>;
  using Flag = std::function<bool&()>;

  virtual ~HibcPageHost() = default;
  virtual hibcdlg::Pages& Model() = 0;
  // The edit shows `field`; typing runs `filter` into it; the focus shows text `hint` on the
  // composer's hint line.
  virtual void BindEdit(QLineEdit* edit, int hint, Field field, Filter filter) = 0;
  virtual void BindBox(QCheckBox* box, Flag flag) = 0;
  // After a radio choice: refresh the checks and show the model.
  virtual void Changed() = 0;
  // The page captions in the current language.
  virtual QString Text(int number) const = 0;
};

class CDlgHibcPage : public QGroupBox {
 public:
  CDlgHibcPage(int templateId, const QString& title, HibcPageHost& host, QWidget* parent);
  virtual void Show(const hibcdlg::Pages& pages) = 0;
  int TemplateId() const { return templateId_; }

 protected:
  QLineEdit* Edit(int id, int limit);
  QLineEdit* Display(int id);  // a read-only link or check box
  QCheckBox* Variable(int id, HibcPageHost::Flag flag);
  QRadioButton* Radio(const QString& text, const char* name, std::function<void()> choose);
  // The quantity and date radios, edits and boxes that the LIC secondary and AI 22 pages
  // share, bound to the page model `m` (`LicSecPage` or `Ai22Page`).
  template <class M>
  void QuantityDateLot(M& m, QRadioButton** quantities, QRadioButton** dates, QLineEdit* quantity, QLineEdit* date,
                       QLineEdit* lot, int quantityHint, int dateHint);
  // A caption, a control and (when given) its box on one row of the page's grid.
  void Row(QGridLayout* grid, int row, int caption, QWidget* control, QWidget* box = nullptr);

  HibcPageHost& host_;
  int templateId_;
};

// HIBC LIC primary (template 371).
class CDlgLICPriDlgProc : public CDlgHibcPage {
 public:
  CDlgLICPriDlgProc(HibcPageHost& host, QWidget* parent);
  void Show(const hibcdlg::Pages& pages) override;
  QLineEdit *lic, *pcn, *um, *link;
  QLabel* linkCaption;
};

// UCC/EAN SCC-14 primary (template 372).
class CDlgEANPriDlgProc : public CDlgHibcPage {
 public:
  CDlgEANPriDlgProc(HibcPageHost& host, QWidget* parent);
  void Show(const hibcdlg::Pages& pages) override;
  QLineEdit *indicator, *number, *link;
};

// HIBC LIC secondary (template 373).
class CDlgLICSecDlgProc : public CDlgHibcPage {
 public:
  CDlgLICSecDlgProc(HibcPageHost& host, QWidget* parent);
  void Show(const hibcdlg::Pages& pages) override;
  QLineEdit *quantity, *date, *lot, *link, *check;
  QLabel* linkCaption;
  QCheckBox *varQuantity, *varDate;
  QGroupBox *kindGroup, *quantityGroup, *dateGroup;
  QRadioButton* kinds[3];       // numeric, "$", "$$"
  QRadioButton* quantities[3];  // 2-digit, 5-digit, none
  QRadioButton* dates[7];       // MMYY .. YYJJJHH, None
};

// UCC/EAN AI 22 secondary (template 374).
class CDlgEAN22DlgProc : public CDlgHibcPage {
 public:
  CDlgEAN22DlgProc(HibcPageHost& host, QWidget* parent);
  void Show(const hibcdlg::Pages& pages) override;
  QLineEdit *quantity, *date, *lot, *link;
  QCheckBox *varQuantity, *varDate;
  QRadioButton* quantities[3];
  QRadioButton* dates[7];
};

// UCC/EAN AI 240 secondary (template 375).
class CDlgEAN240DlgProc : public CDlgHibcPage {
 public:
  CDlgEAN240DlgProc(HibcPageHost& host, QWidget* parent);
  void Show(const hibcdlg::Pages& pages) override;
  QLineEdit* pcn;
};

}  // namespace designer
