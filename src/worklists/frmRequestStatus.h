#pragma once

#include <QDialog>

class QAction;
class QCheckBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class Rows;
class QRadioButton;
class QTableWidget;
class QTimeEdit;
class QVBoxLayout;

// The request status list: the current department's request lines over a range of transaction
// dates, narrowed by patient name, coloured by state; the row actions print the request form and
// the charge slip, record when the procedure was started and finished, and the reason an exam
// has no result. Grid column n is the list's column n (column 0 is empty): 1 hospital number,
// 2 admission number, 3 patient, 4 item code, 5 exam, 6 date, 7 state letter, 8 room, 9 doctor
// code, 10 birth date, 11 age, 12 sex, 13 slip number, 14 request number, 15 department.
class frmRequestStatus : public QDialog
{
    Q_OBJECT
public:
    explicit frmRequestStatus(QWidget *parent = nullptr);

    enum Column {
        HospNum = 1,
        IdNum = 2,
        PatientName = 3,
        ItemID = 4,
        Procedure = 5,
        TransDate = 6,
        State = 7,
        Room = 8,
        Doctor = 9,
        BirthDate = 10,
        Age = 11,
        Sex = 12,
        RefNum = 13,
        RequestNum = 14,
        RevenueID = 15
    };

    void Form_Load();
    void LoadRequestStatus();
    void CmdToday_Click();
    void cmdYesterday_Click();
    void optDepartment_Click(int index);
    void grdRequest_Click(int row);
    // What a right button press on a row offers; false when nothing pops up (a cancelled row).
    bool grdRequest_MouseDown(int row);
    void cmdPrint_Click();
    void PrintChargeSlip();
    void mnuDateandTime_Click();
    void cmdOk_Click();
    void lblNoResult_Click();
    void lblUpdateWoResult_Click();
    void lblCancelNoResult_Click();

    QString cell(int row, int column) const;
    QString state(int row) const;

private:
    void buildSearch(QVBoxLayout *layout);
    void buildGrid(QVBoxLayout *layout);
    // The grid's context menu.
    void buildMenu();
    void buildDetails(QVBoxLayout *layout);
    // The entry of the date and time the procedure was done, hidden until asked for.
    void buildDateTimeEntry(QVBoxLayout *layout);
    // The reason an examination goes without a result, hidden until asked for.
    void buildNoResultFrame(QVBoxLayout *layout);
    void buildButtons(QVBoxLayout *layout);
    void fillDetails(int row);
    // Adds the requests at the list's end, each in its state's colour.
    void appendLines(const Rows &lines);
    void setDates(const QDate &date);

    QLineEdit *m_txtSearch = nullptr;
    QDateEdit *m_dtStartDate = nullptr;
    QDateEdit *m_DTEndDate = nullptr;
    QPushButton *m_Command1 = nullptr;
    QPushButton *m_CmdToday = nullptr;
    QPushButton *m_cmdYesterday = nullptr;
    QCheckBox *m_chkAllDates = nullptr;
    QList<QRadioButton *> m_departments;
    QTableWidget *m_grid = nullptr;
    QLabel *m_lblRequestNum = nullptr;
    QLabel *m_lblPatientName = nullptr;
    QLabel *m_lblAdmNo = nullptr;
    QLabel *m_lblHospnum = nullptr;
    QLabel *m_lblProcedure = nullptr;
    QLabel *m_lblRoom = nullptr;
    QLabel *m_txtBdate = nullptr;
    QLabel *m_lblAge = nullptr;
    QLabel *m_lblGender = nullptr;
    QLabel *m_lblDoctor = nullptr;
    QPushButton *m_cmdPrint = nullptr;
    QPushButton *m_CmdTime = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_mnuRequestFormPrinting = nullptr;
    QAction *m_mnuChargeslipPrinting = nullptr;
    QAction *m_mnuDateandTime = nullptr;

    // The times panel, bound to the request it was opened for.
    QFrame *m_frmDatetime = nullptr;
    QDateEdit *m_dtBeginDate = nullptr;
    QTimeEdit *m_dtBeginTime = nullptr;
    QDateEdit *m_dtReportDate = nullptr;
    QTimeEdit *m_dtReportTime = nullptr;
    QString m_timesRequest;
    QString m_timesHospNum;

    // The reason panel, bound to the line it was opened for.
    QFrame *m_fraNoResult = nullptr;
    QLineEdit *m_txtPatientName = nullptr;
    QLineEdit *m_txtAdmNum = nullptr;
    QLineEdit *m_txtHospNum = nullptr;
    QLineEdit *m_txtProcedure = nullptr;
    QLineEdit *m_txtRoom = nullptr;
    QLineEdit *m_txtRefNum = nullptr;
    QPlainTextEdit *m_txtCancelReason = nullptr;
    QString m_reasonItem;
    QString m_reasonRevenue;

    QString m_rememberedRefNum; // of the row last clicked
    QString m_rememberedItemID;
    bool m_loading = false;
};
