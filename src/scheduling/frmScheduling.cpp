/*
 * Books, lists, processes and cancels patient appointments on two tabs. Form_Load sets the dates
 * from the server and ends in cmdGo_Click, the central refresh, which clears the entry tab, reads
 * the schedule for the date range and switches off the row buttons. On the entry tab a patient and
 * exams are looked up, gathered in m_exams and drawn by showExams until cmdSave_Click writes them
 * and refreshes. A click on a listed booking enables processing and cancelling; processing copies
 * the row into a hand-over, closes this window and opens the in-patient or out-patient request
 * window.
 */
#include "frmScheduling.h"

#include "ListGrids.h"

#include "ActivityLog.h"
#include "Authorisation.h"
#include "CodeSearchForm.h"
#include "ColorScheme.h"
#include "Components.h"
#include "DepartmentOptions.h"
#include "Departments.h"
#include "Globals.h"
#include "NamedControls.h"
#include "Pickers.h"
#include "RadError.h"
#include "ReportFiles.h"
#include "ReportProcedures.h"
#include "SectionExamSearch.h"
#include "ServerDate.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "UserRights.h"
#include "Vb.h"
#include "clsAssessInfo.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {
namespace Col = ScheduleEntry::Column;

// The right a booking is charged or cancelled under, whichever of the main window's buttons opened
// the list.
constexpr int ProcessRight = 32;

// The list's column widths in twips, from column 0; the columns after keep the default.
const QList<int> ScheduleWidths { 0, 1000, 1200, 0, 1000, 1500, 1500, 1500, 500, 2500, 0, 0, 0, 0, -1, -1,
    1000 };

// The list's headings in words: the procedure names its columns as fields.
QString scheduleHeading(const QString &column)
{
    // Built once, at the first call. A column missing from the map comes back under its own name,
    // so a new column of the procedure shows its field name until a heading is added here.
    static const QHash<QString, QString> words { { QStringLiteral("SchedDate"), QStringLiteral("Date") },
        { QStringLiteral("SchedTime"), QStringLiteral("Time") },
        { QStringLiteral("HospNum"), QStringLiteral("Hospital No.") },
        { QStringLiteral("IDNum"), QStringLiteral("ID No.") },
        { QStringLiteral("PatientName"), QStringLiteral("Patient Name") },
        { QStringLiteral("BookedBy"), QStringLiteral("Booked By") },
        { QStringLiteral("SequenceNum"), QStringLiteral("Sequence No.") },
        { QStringLiteral("LastName"), QStringLiteral("Last Name") },
        { QStringLiteral("FirstName"), QStringLiteral("First Name") },
        { QStringLiteral("MiddleName"), QStringLiteral("Middle Name") },
        { QStringLiteral("ItemID"), QStringLiteral("Exam Code") },
        { QStringLiteral("DoctorID"), QStringLiteral("Doctor Code") },
        { QStringLiteral("HouseStreet"), QStringLiteral("House/Street") },
        { QStringLiteral("CivilStatus"), QStringLiteral("Civil Status") } };
    return words.value(column, column);
}

QPushButton *scheduleButton(const QString &caption, const char *name)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(QLatin1String(name));
    // Enter in a dialog presses an auto-default button. The patient number, doctor and exam boxes
    // use Enter for their own search, so the buttons must not react to it as well.
    b->setAutoDefault(false);
    return b;
}

QLineEdit *scheduleBox(const char *name, bool readOnly = false)
{
    auto *b = new QLineEdit;
    b->setObjectName(QLatin1String(name));
    b->setReadOnly(readOnly);
    return b;
}

QDateEdit *scheduleDate(const char *name)
{
    auto *d = new QDateEdit;
    d->setObjectName(QLatin1String(name));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    return d;
}

void informScheduling(const QString &text)
{
    Ui::MsgBox(text, Ui::Information, Ui::appTitle());
}
} // namespace

frmScheduling::frmScheduling(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmScheduling"));
    setWindowTitle(QStringLiteral("Patient Scheduling"));
    build();
}

QLineEdit *frmScheduling::box(const QString &name) const
{
    return controlNamed({ m_txtIDNum, m_txtHospNum, m_txtLastname, m_txtFirstname, m_txtMiddlename, m_txtAge,
                            m_txtAddress, m_txtDoctorID, m_txtDoctor, m_txtExamID, m_txtExam },
        name);
}

void frmScheduling::build()
{
    auto *outer = new QVBoxLayout(this);
    buildBand(outer);
    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    outer->addWidget(m_tabs, 1);
    m_tabs->addTab(buildListTab(), QStringLiteral("&Scheduled List"));
    m_tabs->addTab(buildEntryTab(), QStringLiteral("Add New"));
    connect(m_tabs, &QTabWidget::currentChanged, this, &frmScheduling::SSTab1_Click);
    resize(900, 600);
}

void frmScheduling::buildBand(QVBoxLayout *outer)
{
    m_band = new QWidget;
    m_band->setObjectName(QStringLiteral("Shape9"));
    m_band->setAutoFillBackground(true);
    auto *bandLayout = new QVBoxLayout(m_band);
    m_title = DepartmentOptions::makeTitle(QStringLiteral("Patient Scheduling"), "Label6");
    bandLayout->addWidget(m_title);
    auto *options = new QHBoxLayout;
    m_departments = DepartmentOptions::make(options, this, [this](int i) { optDepartment_Click(i); });
    bandLayout->addLayout(options);
    outer->addWidget(m_band);
}

QWidget *frmScheduling::buildListTab()
{
    auto *listTab = new QWidget;
    auto *listLayout = new QVBoxLayout(listTab);
    auto *range = new QGroupBox;
    auto *rangeLayout = new QHBoxLayout(range);
    m_start = scheduleDate("dtStart");
    m_end = scheduleDate("dtEnd");
    m_date = scheduleDate("dtDate");
    m_date->hide();
    auto *go = scheduleButton(QStringLiteral("Search"), "cmdGo");
    rangeLayout->addWidget(new QLabel(QStringLiteral("Schedule Date")));
    rangeLayout->addWidget(m_start);
    rangeLayout->addWidget(new QLabel(QStringLiteral("to")));
    rangeLayout->addWidget(m_end);
    rangeLayout->addWidget(go);
    rangeLayout->addWidget(m_date);
    rangeLayout->addStretch();
    listLayout->addWidget(range);
    auto *schedules = new QGroupBox(QStringLiteral("Schedules"));
    m_list = new QTableWidget(0, Col::Count);
    m_list->setObjectName(QStringLiteral("grdSchedule"));
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->verticalHeader()->hide();
    Ui::keepColumnsInSight(m_list);
    (new QVBoxLayout(schedules))->addWidget(m_list);
    listLayout->addWidget(schedules, 1);
    auto *listButtons = new QHBoxLayout;
    m_process = scheduleButton(QStringLiteral("&Process"), "cmdProcess");
    m_revoke = scheduleButton(QStringLiteral("&Cancel Exam"), "cmdRevoke");
    m_viewReport = scheduleButton(QStringLiteral("Print Grid"), "cmdViewReport");
    m_verify = scheduleButton(QStringLiteral("&Verify Patient"), "cmdVerify");
    m_edit = scheduleButton(QStringLiteral("&Edit Item"), "cmdEdit");
    // Verifying a booking's patient and editing a booked item are not offered.
    m_verify->hide();
    m_verify->setEnabled(false);
    m_edit->setEnabled(false);
    for (QPushButton *b : { m_process, m_revoke, m_viewReport, m_verify, m_edit })
        listButtons->addWidget(b);
    listButtons->addStretch();
    listLayout->addLayout(listButtons);
    connect(go, &QPushButton::clicked, this, &frmScheduling::cmdGo_Click);
    connect(m_list, &QTableWidget::cellClicked, this, [this](int row) { grdSchedule_Click(row); });
    connect(m_list, &QTableWidget::cellDoubleClicked, this, [this](int row) { grdSchedule_DblClick(row); });
    connect(m_list->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        // A second click on the same heading turns the order round, and another heading starts
        // ascending: clicking column 5 twice and then column 2 gives 5 up, 5 down, 2 up.
        // cmdGo_Click sets m_sortColumn to -1, so the first click after a refresh sorts ascending
        // whichever column it hits.
        m_sortAscending = column == m_sortColumn ? !m_sortAscending : true;
        m_sortColumn = column;
        m_list->sortItems(column, m_sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    });
    connect(m_process, &QPushButton::clicked, this, &frmScheduling::cmdProcess_Click);
    connect(m_revoke, &QPushButton::clicked, this, &frmScheduling::cmdRevoke_Click);
    connect(m_viewReport, &QPushButton::clicked, this, &frmScheduling::cmdViewReport_Click);
    return listTab;
}

QWidget *frmScheduling::buildEntryTab()
{
    auto *addTab = new QWidget;
    auto *addLayout = new QVBoxLayout(addTab);
    buildPatientFrame(addLayout);
    buildExamsFrame(addLayout);
    auto *entryButtons = new QHBoxLayout;
    m_addGrid = scheduleButton(QStringLiteral("Add to Grid "), "cmdAddGrid");
    auto *reset = scheduleButton(QStringLiteral("&Reset"), "cmdClose");
    m_save = scheduleButton(QStringLiteral("&Save"), "cmdSave");
    auto *exitButton = scheduleButton(QStringLiteral("exit"), "cmdExit");
    for (QPushButton *b : { m_addGrid, reset, m_save })
        entryButtons->addWidget(b);
    entryButtons->addStretch();
    entryButtons->addWidget(exitButton);
    addLayout->addLayout(entryButtons);
    connect(m_addGrid, &QPushButton::clicked, this, &frmScheduling::cmdAddGrid_Click);
    // The Reset button carries the name cmdClose, and its slot empties the entry tab without
    // closing the window.
    connect(reset, &QPushButton::clicked, this, &frmScheduling::cmdClose_Click);
    connect(m_save, &QPushButton::clicked, this, &frmScheduling::cmdSave_Click);
    return addTab;
}

void frmScheduling::buildPatientFrame(QVBoxLayout *addLayout)
{
    auto *patient = new QGroupBox(QStringLiteral("Patient Info."));
    auto *p = new QGridLayout(patient);
    auto *find = scheduleButton(QString(), "cmdFind");
    find->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    p->addWidget(new QLabel(QStringLiteral(" Adm/Hosp No")), 0, 0);
    m_txtIDNum = scheduleBox("txtIDNum");
    PickList::upperCaseTyping(m_txtIDNum);
    p->addWidget(m_txtIDNum, 0, 1);
    p->addWidget(find, 0, 2);
    p->addWidget(new QLabel(QStringLiteral(" Hosp. No.")), 0, 3);
    p->addWidget(m_txtHospNum = scheduleBox("txtHospNum", true), 0, 4);
    p->addWidget(new QLabel(QStringLiteral(" Name")), 1, 0);
    p->addWidget(m_txtLastname = scheduleBox("txtLastname", true), 1, 1);
    p->addWidget(m_txtFirstname = scheduleBox("txtFirstname", true), 1, 2, 1, 2);
    p->addWidget(m_txtMiddlename = scheduleBox("txtMiddlename", true), 1, 4);
    p->addWidget(new QLabel(QStringLiteral(" Age/Gender")), 2, 0);
    p->addWidget(m_txtAge = scheduleBox("txtAge", true), 2, 1);
    p->addWidget(new QLabel(QStringLiteral(" Address")), 2, 3);
    p->addWidget(m_txtAddress = scheduleBox("txtAddress", true), 2, 4);
    p->addWidget(new QLabel(QStringLiteral(" Req. Doctor")), 3, 0);
    m_txtDoctorID = scheduleBox("txtDoctorID");
    p->addWidget(m_txtDoctorID, 3, 1);
    // This box accepts typing, unlike the patient's name boxes, because cmdDoctor_Click searches
    // by its text and not by the code beside it.
    p->addWidget(m_txtDoctor = scheduleBox("txtDoctor"), 3, 2, 1, 2);
    auto *doctor = scheduleButton(QStringLiteral("..."), "cmdDoctor");
    p->addWidget(doctor, 3, 4, Qt::AlignLeft);
    addLayout->addWidget(patient);
    connect(find, &QPushButton::clicked, this, &frmScheduling::cmdFind_Click);
    connect(m_txtIDNum, &QLineEdit::returnPressed, this, &frmScheduling::cmdFind_Click);
    connect(doctor, &QPushButton::clicked, this, &frmScheduling::cmdDoctor_Click);
    connect(m_txtDoctorID, &QLineEdit::returnPressed, this, &frmScheduling::cmdDoctor_Click);
}

void frmScheduling::buildExamsFrame(QVBoxLayout *addLayout)
{
    auto *exams = new QGroupBox(QStringLiteral("Exams"));
    auto *e = new QGridLayout(exams);
    e->addWidget(new QLabel(QStringLiteral(" Exam ")), 0, 0);
    m_txtExamID = scheduleBox("txtExamID");
    e->addWidget(m_txtExamID, 0, 1);
    e->addWidget(m_txtExam = scheduleBox("txtExam", true), 0, 2);
    auto *exam = scheduleButton(QStringLiteral("..."), "cmdExam");
    e->addWidget(exam, 0, 3);
    e->addWidget(new QLabel(QStringLiteral(" Date ")), 1, 0);
    m_schedDate = scheduleDate("dtSchedDate");
    e->addWidget(m_schedDate, 1, 1);
    m_schedTime = new QTimeEdit;
    m_schedTime->setObjectName(QStringLiteral("dtSchedTime"));
    m_schedTime->setDisplayFormat(QStringLiteral("h:mm:ss AP"));
    e->addWidget(m_schedTime, 1, 2);
    // The rows are made up front and showExams adds none, so the grid needs a row for each exam
    // that m_exams can hold; the count therefore comes from ExamGrid::Capacity.
    m_grid = new QTableWidget(ScheduleEntry::ExamGrid::Capacity, 4);
    m_grid->setObjectName(QStringLiteral("grdExams"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setHorizontalHeaderLabels({ QStringLiteral("Exam ID"), QStringLiteral("Exam Name"),
        QStringLiteral("Exam Date"), QStringLiteral("Exam Time") });
    m_grid->setColumnWidth(1, 5000 / 15);
    e->addWidget(m_grid, 2, 0, 1, 4);
    addLayout->addWidget(exams, 1);
    connect(exam, &QPushButton::clicked, this, &frmScheduling::cmdExam_Click);
    connect(m_txtExamID, &QLineEdit::returnPressed, this, &frmScheduling::cmdExam_Click);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row) { grdExams_DblClick(row); });
}

void frmScheduling::Form_Load()
{
    const Globals &g = G();
    if (g.gColorScheme) {
        ColorScheme::paintBackground(this, ColorScheme::read(ColorScheme::BackKey, ColorScheme::DefaultBack));
        const qint32 bandColour = ColorScheme::read(ColorScheme::BandKey, ColorScheme::DefaultBand);
        ColorScheme::paintBackground(m_band, bandColour);
        for (QRadioButton *o : m_departments)
            ColorScheme::paintBackground(o, bandColour);
        ColorScheme::paintText(m_title, ColorScheme::read(ColorScheme::OtherKey, ColorScheme::DefaultOther));
    }
    if (g.gUnifiedSections) {
        if (const int position = DepartmentOptions::fillAndCheckCurrent(m_departments))
            optDepartment_Click(position);
    }
    InitScheduleGrid();
    try {
        // The server's clock sets the dates, so a wrong clock on the workstation does not shift
        // the range. This has to come before cmdGo_Click, which reads m_start and m_end. If the
        // server cannot be asked, the error is shown and the boxes keep the dates they had.
        const QDateTime now = StoredProcs::GetServerDate();
        for (QDateEdit *d : { m_date, m_end, m_schedDate, m_start })
            d->setDate(now.date());
        m_schedTime->setTime(now.time());
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
    }
    m_exams.setAdding();
    // Save waits until cmdExam_Click has found an exam, and the two row buttons wait for a click
    // on a booking.
    m_save->setEnabled(false);
    m_process->setEnabled(false);
    m_revoke->setEnabled(false);
    cmdGo_Click();
}

void frmScheduling::optDepartment_Click(int index)
{
    // Positions count from 1, so option 1 is m_departments.at(0). A 0 must not come here, because
    // at(-1) is out of range; Form_Load tests the position for that before it calls.
    DepartmentOptions::switchTo(m_departments.at(index - 1));
}

void frmScheduling::SSTab1_Click(int tab)
{
    // Tab 1 is the entry tab, by the order of the addTab calls in build. Coming back to it puts
    // m_exams into adding again, so an edit begun earlier is given up.
    if (tab != 1)
        return;
    m_txtIDNum->setFocus();
    m_exams.setAdding();
}

void frmScheduling::cmdFind_Click()
{
    // The lookup object is shared: a successful search leaves the patient in its fields, and they
    // are copied into the boxes straight away, before another lookup can replace them.
    clsAssessInfo &info = gAssessInfo();
    try {
        if (info.PatientInformationFound(4, 2, m_txtIDNum->text())) {
            m_txtLastname->setText(info.LastName);
            m_txtFirstname->setText(info.FirstName);
            m_txtHospNum->setText(info.HospNumber);
            m_txtMiddlename->setText(info.MiddleName);
            // The word CASH in place of a number is shown as TEMP. The box's text is what
            // cmdSave_Click passes on as the patient's number, so the booking gets TEMP too.
            m_txtIDNum->setText(
                info.Idnumber == QLatin1String("CASH") ? QStringLiteral("TEMP") : info.Idnumber);
        } else {
            const Windows::Outcome list = Windows::showModal(QStringLiteral("frmPatientList"),
                { { QStringLiteral("ListOption"), 4 }, { QStringLiteral("SearchString"), m_txtIDNum->text() },
                    { QStringLiteral("ComboBoxEnable"), true } },
                this);
            // A list closed without a choice leaves the boxes as they were.
            if (list.shown && !list.value(QStringLiteral("isCancel")).toBool()) {
                const QString picked = list.value(QStringLiteral("Idnumber")).toString();
                m_txtIDNum->setText(picked);
                SearchNow = list.value(QStringLiteral("SearchNow")).toBool();
                const QString option = list.value(QStringLiteral("SearchOption1")).toString();
                // The list reports which search option its number belongs to: an empty option
                // counts as 1, and the text "3" becomes 3. The name boxes change only if this
                // second lookup finds the patient, while the number box already holds the picked
                // number.
                if (info.PatientInformationFound(option.isEmpty() ? 1 : int(Vb::Val(option)), 2, picked)) {
                    m_txtLastname->setText(info.LastName);
                    m_txtFirstname->setText(info.FirstName);
                    m_txtHospNum->setText(info.HospNumber);
                    m_txtIDNum->setText(info.Idnumber);
                    m_txtMiddlename->setText(info.MiddleName);
                    m_txtAge->setText(info.Age);
                    m_txtDoctorID->setText(info.ReqDocID);
                    m_txtDoctor->setText(info.ReqDocName);
                }
            }
        }
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
    }
    m_txtExamID->setFocus();
}

void frmScheduling::cmdDoctor_Click()
{
    clsCodeSearch *search = G().gCodeSearch.get();
    if (!search)
        return;
    try {
        // False means that no doctor was taken, and both doctor boxes keep their text. On success
        // the choice is read from the search object's DoctorRecord.
        if (!search->SearchListing(m_txtDoctor->text(), CodeSearchMode::Doctors))
            return;
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
        return;
    }
    const DoctorRecord &d = search->DoctorRecord;
    // Last name A, first name B and middle name C give "DR. A,B C"; an empty middle name leaves a
    // blank at the end.
    m_txtDoctor->setText(QStringLiteral("DR. ") + d.LastName + QLatin1Char(',') + d.FirstName
        + QLatin1Char(' ') + d.MiddleName);
    m_txtDoctorID->setText(d.ResultCode);
}

// A failed search and one closed without a choice both give false with no message here, and the
// two exam boxes stay as they were.
bool frmScheduling::SearchExam(const QString &criteria)
{
    const Globals &g = G();
    std::optional<PickedExam> found;
    try {
        found = SectionExamSearch::pick(g.gCodeSearch.get(), g.gSectionForm, g.gRevenueID, criteria);
    } catch (const RadError &) {
        return false;
    }
    if (!found)
        return false;
    m_txtExam->setText(found->name);
    m_txtExamID->setText(found->code);
    return true;
}

void frmScheduling::cmdExam_Click()
{
    if (!SearchExam(m_txtExamID->text()))
        return;
    m_save->setEnabled(true);
    m_addGrid->setEnabled(true);
    m_schedDate->setFocus();
}

void frmScheduling::cmdAddGrid_Click()
{
    QDate serverToday;
    try {
        // The server's date, not the workstation's, is what m_exams.add gets to judge the exam
        // date by. If it cannot be had, nothing is added and the boxes keep their text.
        serverToday = StoredProcs::GetServerDate().date();
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
        return;
    }
    const bool editing = m_exams.editing();
    const QString refused = m_exams.add(m_txtExamID->text(), m_txtExam->text(), m_schedDate->date(),
        ScheduleEntry::longTime(m_schedTime->time()), serverToday);
    if (!refused.isEmpty()) {
        informScheduling(refused);
        // When adding, an exam that is already in the grid is cleared from the boxes, since it
        // needs no second entry. While editing, the text stays so that the user can change it, as
        // it does after the other refusals.
        if (refused == ScheduleEntry::alreadyAddedText() && !editing) {
            m_txtExamID->clear();
            m_txtExam->clear();
        }
        return;
    }
    showExams();
    m_txtExamID->clear();
    m_txtExam->clear();
}

void frmScheduling::showExams()
{
    m_grid->setHorizontalHeaderLabels({ QStringLiteral("Exam ID"), QStringLiteral("Exam Name"),
        QStringLiteral("Exam Date"), QStringLiteral("Exam Time") });
    m_grid->setColumnWidth(1, 5000 / 15);
    m_grid->clearContents();
    // Row r shows exam r, and grdExams_DblClick relies on that when it hands the clicked row to
    // m_exams.edit. The grid is emptied and redrawn from m_exams, so a changed exam cannot leave
    // an old cell behind.
    const QList<ScheduleEntry::Exam> &exams = m_exams.exams();
    for (int r = 0; r < exams.size(); ++r) {
        const ScheduleEntry::Exam &x = exams.at(r);
        const QString cells[] = { x.code, x.name, x.date, x.time };
        for (int c = 0; c < 4; ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
}

void frmScheduling::grdExams_DblClick(int row)
{
    // Cleared first, so a double-click on a row for which edit() gives null leaves the exam boxes
    // empty.
    m_txtExamID->clear();
    m_txtExam->clear();
    const ScheduleEntry::Exam *x = m_exams.edit(row);
    if (!x)
        return;
    m_txtExamID->setText(x->code);
    m_txtExam->setText(x->name);
    m_schedDate->setDate(Vb::ParseMDY(x->date));
    // The time is held as text and must match this pattern: "2:05:00 PM" gives 14:05. The C locale
    // reads AM and PM in English whatever the system's language is, and text in another form gives
    // an invalid time.
    m_schedTime->setTime(QLocale::c().toTime(x->time, QStringLiteral("h:mm:ss AP")));
}

void frmScheduling::ResetEntry()
{
    for (QLineEdit *b : { m_txtAddress, m_txtAge, m_txtExam, m_txtExamID, m_txtFirstname, m_txtHospNum,
             m_txtIDNum, m_txtLastname, m_txtMiddlename, m_txtDoctorID, m_txtDoctor })
        b->clear();
    // GetServerDate can throw a RadError, which this method lets through; its two callers,
    // cmdClose_Click and cmdGo_Click, call it inside a try. The time box is not reset and keeps
    // its last value.
    m_schedDate->setDate(StoredProcs::GetServerDate().date());
    m_exams.clear();
    m_grid->clearContents();
    m_grid->setRowCount(ScheduleEntry::ExamGrid::Capacity);
}

void frmScheduling::cmdClose_Click()
{
    // The buttons go off before the reset, so they are off even when the server date cannot be
    // read. cmdExam_Click turns them on again.
    m_save->setEnabled(false);
    m_addGrid->setEnabled(false);
    try {
        ResetEntry();
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
    }
    m_txtIDNum->setFocus();
}

void frmScheduling::cmdSave_Click()
{
    const Globals &g = G();
    // The checks run in this order: the entry itself, then the right, then AdminAuthorize, which
    // is called only when gLoginIDRequired is set. An incomplete booking is so turned down before
    // anyone is asked to authorise it.
    const ScheduleEntry::Patient patient { m_txtHospNum->text(), m_txtIDNum->text(), m_txtDoctorID->text() };
    // Nothing to book is said so, never reported saved.
    const QString refused = ScheduleEntry::refusal(patient, m_exams);
    if (!refused.isEmpty()) {
        informScheduling(refused);
        return;
    }
    // A booking asks the right its processing asks: the window opens for anyone.
    if (!processRightHeld() || (g.gLoginIDRequired && !ModFunc::AdminAuthorize()))
        return;
    try {
        ScheduleEntry::save(
            CurrentConnection(), patient, m_exams.exams(), ActivityLog::ActingEmployee(), g.gRevenueID);
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
        return;
    }
    informScheduling(ScheduleEntry::savedText());
    // The refresh empties the entry tab as well as reading the list, which keeps a second press
    // from booking the same exams again.
    cmdGo_Click();
    m_save->setEnabled(false);
}

void frmScheduling::InitScheduleGrid()
{
    for (int c = 0; c < m_list->columnCount(); ++c) {
        // Columns past the end of ScheduleWidths get -1. Zero hides the column, -1 leaves its
        // width alone, and a positive width is divided by 15 to give pixels: column 2 has 1200 and
        // becomes 80.
        const int twips = c < ScheduleWidths.size() ? ScheduleWidths.at(c) : -1;
        m_list->setColumnHidden(c, twips == 0);
        if (twips > 0)
            m_list->setColumnWidth(c, twips / 15);
    }
    ListGrids::widenToHeadings(m_list);
}

void frmScheduling::cmdGo_Click()
{
    const Globals &g = G();
    try {
        // A RadError from here or from the procedure skips the rest of the block before the grid
        // is cleared, so the earlier rows stay listed.
        ResetEntry();
        m_exams.setAdding();
        const Rows rows = CurrentConnection().callProc(QStringLiteral("RADIOLOGY..spRadio_GetSchedule"),
            { g.gRevenueID, Vb::FormatMDY(m_start->date()), Vb::FormatMDY(m_end->date()) });
        // With sorting on, setItem could move a row while its cells are still being filled, and
        // the values of two bookings would mix.
        m_list->setSortingEnabled(false);
        m_list->clear();
        m_list->setRowCount(rows.count());
        // Grid column 0 stays blank, so the procedure's column c lands in grid column c + 1. The
        // Col positions index the grid with that blank counted in, and the procedure's column
        // order has to agree with them.
        QStringList headers { QString() };
        for (const QString &column : rows.columns())
            headers << scheduleHeading(column);
        // The headers number one more than the procedure's columns: 20 columns give 21. The grid
        // keeps at least Col::Count columns and grows if the procedure brings more.
        m_list->setColumnCount(std::max<int>(Col::Count, int(headers.size())));
        m_list->setHorizontalHeaderLabels(headers);
        InitScheduleGrid();
        for (int r = 0; r < rows.count(); ++r)
            for (int c = 0; c < rows.columns().size(); ++c)
                m_list->setItem(r, c + 1, new QTableWidgetItem(rows.text(r, c)));
        ListGrids::widenToValues(m_list);
        m_list->setEnabled(!rows.isEmpty());
        m_viewReport->setEnabled(!rows.isEmpty());
        m_sortColumn = -1;
    } catch (const RadError &e) {
        Ui::MsgBox(e.description());
    }
    // This stands outside the try, so a failed refresh also switches the two buttons off until a
    // row is clicked.
    m_process->setEnabled(false);
    m_revoke->setEnabled(false);
}

// Gives one text for each grid column, empty where a cell is missing, and empty throughout for row
// -1, which is what currentRow() returns with nothing selected. Because it reads the grid and not
// the fetched rows, the result still belongs to the clicked booking after a sort.
QStringList frmScheduling::listedRow(int row) const
{
    QStringList cells;
    for (int c = 0; c < m_list->columnCount(); ++c) {
        const QTableWidgetItem *item = row >= 0 ? m_list->item(row, c) : nullptr;
        cells << (item ? item->text() : QString());
    }
    return cells;
}

void frmScheduling::grdSchedule_Click(int row)
{
    // Column 1 is used because column 0 is hidden. The current row set here is the one that
    // cmdProcess_Click and cmdRevoke_Click read later.
    m_list->setCurrentCell(row, 1);
    const QStringList cells = listedRow(row);
    if (cells.value(Col::HospNum).isEmpty() || cells.value(Col::IdNum).isEmpty())
        return;
    m_verify->setEnabled(false);
    m_process->setEnabled(true);
    m_revoke->setEnabled(true);
}

void frmScheduling::grdSchedule_DblClick(int row)
{
    grdSchedule_Click(row);
    if (m_process->isEnabled())
        cmdProcess_Click();
}

void frmScheduling::cmdProcess_Click()
{
    processRow(m_list->currentRow());
}

// The right read again at the click; a database that cannot tell is told, and holds nothing.
bool frmScheduling::processRightHeld()
{
    try {
        return ModFunc::RightHeldNow(ProcessRight);
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
        return false;
    }
}

void frmScheduling::processRow(int row)
{
    const QStringList cells = listedRow(row);
    const QString idNum = cells.value(Col::IdNum);
    // Refused here, before the request window is filled for a save that would refuse it.
    if (idNum.isEmpty() || !processRightHeld())
        return;
    // The ID number alone decides the kind of patient, and with it both the hand-over built here
    // and the window opened at the end.
    const bool admission = ScheduleEntry::isAdmission(idNum);
    Windows::Properties handOver;
    try {
        // The department is set before the hand-over is built. If building it throws, the method
        // returns with this window still open.
        G().gRequestDepartment = G().gRevenueID;
        handOver
            = admission ? ScheduleEntry::inPatientHandOver(cells) : ScheduleEntry::outPatientHandOver(cells);
    } catch (const RadError &e) {
        Ui::MsgBox(e.description());
        return;
    }
    // The scheduling window closes first; the request window's save charges the booking.
    QWidget *owner = parentWidget();
    // After this call the method works with local values: the hand-over already holds what was
    // taken from the row, and the request window gets this window's parent as its owner, so it
    // does not hang on a closed dialog.
    done(QDialog::Accepted);
    Windows::showModal(
        admission ? QStringLiteral("frmInPatient") : QStringLiteral("frmOutPatient"), handOver, owner);
}

void frmScheduling::cmdRevoke_Click()
{
    // With no row selected listedRow gives empty texts, so the sequence is empty and nothing is
    // cancelled.
    const QString sequence = listedRow(m_list->currentRow()).value(Col::Sequence).trimmed();
    // Cancelling a booking asks the right that processing it asks: the list opens for anyone.
    if (sequence.isEmpty() || !processRightHeld())
        return;
    try {
        ScheduleEntry::cancel(CurrentConnection(), sequence, G().gRevenueID);
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
        return;
    }
    informScheduling(ScheduleEntry::cancelledText());
    cmdGo_Click();
}

void frmScheduling::cmdViewReport_Click()
{
    if (!ModFunc::FileExists(ReportFiles::reportsFolder() + QStringLiteral("/Report_Schedule.rpt")))
        return;
    const Globals &g = G();
    // The report is given the department and the dates, not the grid's rows. It therefore covers
    // the range in the date boxes at the moment of the click, and a sort of the list does not
    // reach it.
    ModFunc::OpenAndPreviewReport(QStringLiteral("RADIOLOGY"),
        ReportFiles::templatePath(QStringLiteral("Report_Schedule.rpt")), QStringLiteral("SCHEDULE"), false,
        { g.gRevenueID, Vb::FormatMDY(m_start->date()), Vb::FormatMDY(m_end->date()), g.gCompanyName,
            g.gCompanyAddress });
}
