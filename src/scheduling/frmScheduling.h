#pragma once

#include "ScheduleEntry.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QTimeEdit;
class QVBoxLayout;
class QWidget;

// Patient Scheduling: books exams of the department for a patient on a day and time, lists the
// bookings of a date range, cancels one, previews the schedule and hands a booking to the
// in-patient or out-patient request window, whose save charges it and marks it processed.
class frmScheduling : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(bool SearchNow MEMBER SearchNow)
public:
    explicit frmScheduling(QWidget *parent = nullptr);

    bool SearchNow = false;

    void Form_Load();
    void optDepartment_Click(int index);
    void SSTab1_Click(int tab);
    void cmdFind_Click();
    void cmdDoctor_Click();
    bool SearchExam(const QString &criteria);
    void cmdExam_Click();
    void cmdAddGrid_Click();
    void grdExams_DblClick(int row);
    void cmdClose_Click();
    void cmdSave_Click();
    void cmdGo_Click();
    void grdSchedule_Click(int row);
    void grdSchedule_DblClick(int row);
    void cmdProcess_Click();
    void cmdRevoke_Click();
    void cmdViewReport_Click();

    const ScheduleEntry::ExamGrid &examGrid() const { return m_exams; }
    QTableWidget *grdSchedule() const { return m_list; }
    QTableWidget *grdExams() const { return m_grid; }
    QDateEdit *dtSchedDate() const { return m_schedDate; }
    QTimeEdit *dtSchedTime() const { return m_schedTime; }
    QDateEdit *dtStart() const { return m_start; }
    QDateEdit *dtEnd() const { return m_end; }
    // A box by its object name, for the tests.
    QLineEdit *box(const QString &name) const;

private:
    void build();
    void buildBand(QVBoxLayout *outer);
    // The bookings of a date range with what is done with them.
    QWidget *buildListTab();
    // A new booking: the patient, the exams and their date and time.
    QWidget *buildEntryTab();
    void buildPatientFrame(QVBoxLayout *addLayout);
    void buildExamsFrame(QVBoxLayout *addLayout);
    void ResetEntry();
    void InitScheduleGrid();
    void showExams();
    QStringList listedRow(int row) const;
    bool processRightHeld();
    void processRow(int row);

    ScheduleEntry::ExamGrid m_exams;
    QList<QRadioButton *> m_departments;
    QWidget *m_band = nullptr;
    QLabel *m_title = nullptr;
    QLineEdit *m_txtIDNum = nullptr, *m_txtHospNum = nullptr, *m_txtLastname = nullptr,
              *m_txtFirstname = nullptr, *m_txtMiddlename = nullptr, *m_txtAge = nullptr,
              *m_txtAddress = nullptr;
    QLineEdit *m_txtDoctorID = nullptr, *m_txtDoctor = nullptr, *m_txtExamID = nullptr, *m_txtExam = nullptr;
    QTabWidget *m_tabs = nullptr;
    QTableWidget *m_grid = nullptr;
    QTableWidget *m_list = nullptr;
    QDateEdit *m_schedDate = nullptr, *m_start = nullptr, *m_end = nullptr, *m_date = nullptr;
    QTimeEdit *m_schedTime = nullptr;
    QPushButton *m_save = nullptr, *m_addGrid = nullptr, *m_process = nullptr, *m_revoke = nullptr;
    QPushButton *m_viewReport = nullptr, *m_verify = nullptr, *m_edit = nullptr;
    int m_sortColumn = -1;
    bool m_sortAscending = true;
};
