#pragma once

#include <QDialog>
#include <QList>

#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QVBoxLayout;
class Rows;

// The department's inbox of ward requests: the lines the nursing stations sent and that still
// wait, the details of the chosen line, and from there the hand-over to in-patient or
// out-patient request entry, revocation, the request form and the list's print.
class frmNursingRequest : public QDialog
{
    Q_OBJECT
public:
    explicit frmNursingRequest(QWidget *parent = nullptr);

    void Form_Load();
    void Form_Unload();
    void optDepartment_Click(int index);
    void LoadPendingRequests();
    void ChangeColorPrintedStatus();
    void cmdFind_Click();
    // The details of a data row (0-based grid row).
    void grdRequest_Click(int row);
    void SortGrid(int column);
    void cmdProcess_Click();
    void cmdOK_Click();
    void cmdCancelRequest_Click();
    void cmdAccept_Click();
    void cmdPrint_Click();
    // The request form of one site, from the shipped template only, in a modal report window.
    void PrintConsultationSlip(const QString &requestNum);
    void cmdPrintPending_Click();
    void lblUpdateWoResult_Click();
    void cmdClose_Click();

    QTableWidget *grid() const { return m_grid; }
    QString cell(int row, int column) const;
    // A value of the patient frame by its object name, for the tests.
    QString detail(const char *name) const;

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void build();
    void buildBand(QVBoxLayout *layout);
    void buildList(QVBoxLayout *layout);
    void buildReasonFrames(QVBoxLayout *layout);
    void buildCommands(QVBoxLayout *layout);
    void buildDetails(QVBoxLayout *layout);
    void opening();
    int selectedRow() const;
    QStringList line(int row) const;
    void clearDetails();
    // Adds the lines at the list's end, coloured.
    void appendLines(const Rows &lines);
    void colourRows(int from);
    // The list's columns under these headings: the marker and the shown columns at their widths.
    void layoutColumns(const QStringList &headings);
    void handOver();
    void OpenInPatientEntry(const QStringList &line);
    void OpenOutPatientEntry(const QStringList &line);

    QList<QRadioButton *> m_departments;
    QFrame *m_band = nullptr;
    QLabel *m_title = nullptr;
    QLineEdit *m_txtName = nullptr;
    QTableWidget *m_grid = nullptr;
    QLabel *m_banner = nullptr;
    QFrame *m_fraMsg = nullptr;
    QFrame *m_fraBriefHistory = nullptr;
    QLineEdit *m_txtDiagnosis = nullptr, *m_txtComplaint = nullptr;
    QPushButton *m_cmdAccept = nullptr, *m_cmdProcess = nullptr, *m_cmdCancelRequest = nullptr;
    QPushButton *m_cmdOK = nullptr;
    // The patient frame's values, in the order the frame lists them.
    enum Detail {
        PatientName,
        AdmNo,
        Hospnum,
        Bdate,
        Age,
        Procedure,
        Remarks,
        ReasonRequest,
        ChiefComplaint,
        BriefHistory,
        RequestNum,
        FileNum,
        Room,
        Gender,
        RequestDate,
        PxClassification,
        ERNum,
        ItemID,
        DetailCount
    };
    std::array<QLabel *, DetailCount> m_details {};
    bool m_unloaded = false;
};
