#pragma once

#include <QDialog>
#include <QList>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QTableView;
class RowsModel;

// Assessment Status: the current department's cash assessment lines with their payment state;
// an assessment's charge slip printed again, an unpaid one revoked, the department switched and
// the list printed.
class frmAssessStatus : public QDialog
{
    Q_OBJECT
public:
    explicit frmAssessStatus(QWidget *parent = nullptr);

    void Form_Load();
    void LoadList();
    void optDepartment_Click(int index);
    void txtLastname_Enter();
    void chkShowPrevious_Click();
    void cmdReprint_Click();
    void cmdRevoke_Click();
    void MnuPrintList_Click();
    void cmdClose_Click();
    // The assessment slip of an assessment, always shown in the viewer, for the patient of the
    // last reprint.
    void PrintAssessmentSlip(const QString &number);

    QTableView *grid() const { return m_grid; }
    RowsModel *list() const;
    QLineEdit *searchBox() const { return m_search; }
    QCheckBox *showPrevious() const { return m_previous; }
    QRadioButton *byHospNum() const { return m_optHospNum; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString currentText(const char *field) const;

    QList<QRadioButton *> m_departments;
    QLineEdit *m_search = nullptr;
    QRadioButton *m_optLastName = nullptr;
    QRadioButton *m_optHospNum = nullptr;
    QCheckBox *m_previous = nullptr;
    QTableView *m_grid = nullptr;
    QString m_reprintName; // the patient of the row last chosen for a reprint
};
