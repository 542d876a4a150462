#pragma once

#include "RadioSearch.h"

#include <QDialog>
#include <memory>
#include <optional>

class ChargeLine;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class clsLoadExam;
class frmOutPatient;
struct OutPatientHandOver;

// List of Cash Patient: the patient of a cash assessment chosen in the cash list, found as a
// registered out-patient, an admitted patient or a walk-in, handed with the assessment's exam
// lines to the out-patient request window, where they are charged as a cash request. The cash
// list sets PatientName and AssessNum, then shows it.
class frmCashPatient : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString PatientName MEMBER PatientName)
    Q_PROPERTY(QString AssessNum READ assessNum WRITE setAssessNum)
public:
    explicit frmCashPatient(QWidget *parent = nullptr);
    ~frmCashPatient() override;

    QString PatientName;
    QString assessNum() const;
    void setAssessNum(const QString &number);

    static QString caption() { return QStringLiteral("List of Cash Patient"); }
    static QString selectFirstText() { return QStringLiteral("Select a name first!"); }
    // The text searched for a name as the cash list shows it: up to its first comma, else up to
    // its first blank, else the whole name.
    static QString searchTextOf(const QString &patientName);

    void Form_Load();
    void cboSearchBy_Click();
    void cmdSearch_Click();
    // False when Display stopped (no usable row, or a walk-in assessment without lines).
    bool cmdDisplay_Click();
    void cmdAddNew_Click();
    void cmdClose_Click();

    QComboBox *cboSearchBy() const { return m_searchBy; }
    QTableWidget *grdOutPatient() const { return m_grid; }

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Each hand-over fills a fresh request window, which is shown only when it returns true.
    bool ShowWalkInRequest(frmOutPatient &w, int row);
    bool ShowOutpatientRequest(frmOutPatient &w, const RadioSearching::Record &p);
    bool ShowInpatientRequest(frmOutPatient &w, const RadioSearching::Record &p);
    // The assessment's lines into the window; how many there were, none when there is no
    // assessment number.
    std::optional<int> handOverLines(frmOutPatient &w);
    void showRequestWindow(std::unique_ptr<frmOutPatient> w);
    bool search();
    QString cell(int row, int column) const;

    QComboBox *m_searchBy = nullptr;
    QLineEdit *m_name = nullptr, *m_assessNum = nullptr;
    QTableWidget *m_grid = nullptr;
    QPushButton *m_addNew = nullptr, *m_display = nullptr, *m_close = nullptr, *m_search = nullptr;
    QLabel *m_patientName = nullptr;
    std::unique_ptr<clsLoadExam> m_exam;
    bool m_unloaded = false;
};
