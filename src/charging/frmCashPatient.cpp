/*
 * Finds the patient of a cash assessment and prepares a frmOutPatient window with the patient's
 * details and the assessment's exam lines. The caller sets PatientName and AssessNum, then
 * Form_Load searches the walk-ins by the start of the name. For out-patients and in-patients
 * search() hands over the picked record at once; walk-ins fill the grid and wait for Display. The
 * three Show...Request methods load the request window first, copy the patient into it and let
 * handOverLines add the lines. All of this has to happen before done(), which releases the exam
 * lookup the lines need.
 */
#include "frmCashPatient.h"

#include "ActivityLog.h"
#include "ChargeLine.h"
#include "ColorScheme.h"
#include "Departments.h"
#include "DoctorLookups.h"
#include "ExamLookups.h"
#include "Globals.h"
#include "OutPatientPick.h"
#include "RadError.h"
#include "ReadableValues.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "UserAction.h"
#include "Windows.h"
#include "clsRadioSearch.h"
#include "frmCashList.h"
#include "frmOutPatient.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace C = OutPatientColumn;

namespace {
const QString OutPatientKind = QStringLiteral("Out-Patient");
const QString WalkInKind = QStringLiteral("Walk In");
const QString InPatientKind = QStringLiteral("In-Patient");
const QString CashPatientExitText = QStringLiteral("Exit Cash Patient Listing; ");

// A stored birth date as month/day/year; any other text as it is.
QString monthDayYear(const QString &text)
{
    // The first ten characters carry the date: "1980-03-07 00:00:00" is cut to "1980-03-07" and
    // becomes "03/07/1980". A text such as "unknown" gives no valid date and comes back unchanged.
    const QDate d = QDate::fromString(text.left(10), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : text;
}
} // namespace

frmCashPatient::frmCashPatient(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCashPatient"));
    setWindowTitle(caption());
    auto *layout = new QVBoxLayout(this);
    m_patientName = new QLabel(this);
    m_patientName->setObjectName(QStringLiteral("lblPatientName"));
    QFont bold = m_patientName->font();
    bold.setBold(true);
    m_patientName->setFont(bold);
    layout->addWidget(m_patientName);

    auto *searchRow = new QHBoxLayout;
    m_searchBy = new QComboBox(this);
    m_searchBy->setObjectName(QStringLiteral("cboSearchBy"));
    m_searchBy->setEditable(true);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("txtName"));
    m_name->installEventFilter(this);
    m_search = new QPushButton(QStringLiteral("Search"), this);
    m_search->setObjectName(QStringLiteral("cmdSearch"));
    m_search->setToolTip(QStringLiteral("Search"));
    m_search->setAutoDefault(false);
    searchRow->addWidget(m_searchBy);
    searchRow->addWidget(m_name, 1);
    searchRow->addWidget(m_search);
    layout->addLayout(searchRow);

    m_grid = CashGrid::make(this, QStringLiteral("grdOutPatient"));
    Ui::keepColumnsInSight(m_grid);
    layout->addWidget(m_grid, 1);

    // A hidden box holds the assessment number; the AssessNum property reads and writes its text,
    // so the number lasts as long as the window does.
    m_assessNum = new QLineEdit(this);
    m_assessNum->setObjectName(QStringLiteral("txtAssessNum"));
    m_assessNum->hide();

    auto *buttons = new QHBoxLayout;
    m_addNew = new QPushButton(QStringLiteral("&Add Walk-In Patient"), this);
    m_addNew->setObjectName(QStringLiteral("cmdAddNew"));
    m_display = new QPushButton(QStringLiteral("&Display"), this);
    m_display->setObjectName(QStringLiteral("cmdDisplay"));
    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_close->setObjectName(QStringLiteral("cmdClose"));
    buttons->addWidget(m_addNew);
    buttons->addStretch();
    for (QPushButton *b : { m_addNew, m_display, m_close })
        b->setAutoDefault(false);
    buttons->addWidget(m_display);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);

    connect(m_searchBy, &QComboBox::currentTextChanged, this, &frmCashPatient::cboSearchBy_Click);
    connect(
        m_search, &QPushButton::clicked, this, UserAction::guarded(this, &frmCashPatient::cmdSearch_Click));
    connect(
        m_display, &QPushButton::clicked, this, UserAction::guarded(this, &frmCashPatient::cmdDisplay_Click));
    connect(m_grid, &QTableWidget::cellDoubleClicked, this,
        UserAction::guarded(this, &frmCashPatient::cmdDisplay_Click));
    connect(
        m_addNew, &QPushButton::clicked, this, UserAction::guarded(this, &frmCashPatient::cmdAddNew_Click));
    connect(m_close, &QPushButton::clicked, this, &frmCashPatient::cmdClose_Click);
    resize(760, 420);
}

// Defined here and not in the header because the header merely declares clsLoadExam, and a
// unique_ptr needs the full type to delete its object.
frmCashPatient::~frmCashPatient() = default;

QString frmCashPatient::assessNum() const
{
    return m_assessNum->text();
}

void frmCashPatient::setAssessNum(const QString &number)
{
    m_assessNum->setText(number);
}

QString frmCashPatient::searchTextOf(const QString &patientName)
{
    // A comma wins over a blank, so a surname of two words stays whole: "LAST ONE, FIRST" has its
    // comma at 8 and gives "LAST ONE". Without a comma, "LAST FIRST" is cut at the blank at 4 and
    // gives "LAST".
    qsizetype end = patientName.indexOf(QLatin1Char(','));
    if (end < 0)
        end = patientName.indexOf(QLatin1Char(' '));
    return end < 0 ? patientName : patientName.left(end);
}

void frmCashPatient::Form_Load()
{
    const Globals &g = G();
    m_unloaded = false;
    if (ColorScheme::enabled())
        ColorScheme::paintBackground(this, ColorScheme::stored().back);
    clsFunction::Update_LogFile(g.gLogUserCode, QStringLiteral("Open Cash Patient Listing; "));
    // handOverLines looks up each exam through this object, so it has to exist before any search
    // can hand a patient over. done() drops it and the next Form_Load makes a new one.
    m_exam = std::make_unique<clsLoadExam>();
    m_exam->RevenueID = g.gRevenueID;
    {
        // Filling the list changes the current text; with the signals blocked, cboSearchBy_Click
        // does not run on these passing states.
        const QSignalBlocker quiet(m_searchBy);
        m_searchBy->clear();
        m_searchBy->addItems({ OutPatientKind, WalkInKind, InPatientKind });
        m_searchBy->setCurrentIndex(-1);
    }
    m_addNew->setEnabled(m_searchBy->currentText() == WalkInKind);
    // Index 1 is the walk-in kind. Coming from -1 and outside the blocker, this is a change that
    // raises the signal, and cboSearchBy_Click then enables the Add button.
    m_searchBy->setCurrentIndex(1);
    m_patientName->setText(PatientName.trimmed());
    // The name box is filled before search(), which reads its search text from there and not from
    // PatientName.
    m_name->setText(searchTextOf(PatientName));
    search();
}

void frmCashPatient::cboSearchBy_Click()
{
    m_addNew->setEnabled(m_searchBy->currentText() == WalkInKind);
}

bool frmCashPatient::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_name && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            UserAction::run([this] { cmdSearch_Click(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmCashPatient::cmdSearch_Click()
{
    search();
}

// True when a patient was handed over (the window is closed then).
bool frmCashPatient::search()
{
    const QString kind = m_searchBy->currentText();
    bool handedOver = false;
    // The box is editable, so its text may be neither of these kinds; anything else takes the
    // walk-in branch below.
    if (kind == OutPatientKind || kind == InPatientKind) {
        const bool outpatient = kind == OutPatientKind;
        clsRadioSearch &searchService = gSearchFacade();
        if (searchService.PatientListing(
                m_name->text(), outpatient ? RadioSearching::Outpatient : RadioSearching::Inpatient, true)) {
            const RadioSearching::Record *p
                = outpatient ? searchService.Outpatient() : searchService.Inpatient();
            if (p) {
                // The request window gets this window's parent, because this window is closed
                // before the other one is shown.
                auto w = std::make_unique<frmOutPatient>(parentWidget());
                bool ready = false;
                try {
                    ready = outpatient ? ShowOutpatientRequest(*w, *p) : ShowInpatientRequest(*w, *p);
                } catch (const RadError &e) {
                    Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
                    // After an error the prepared window is dropped, so the block below is skipped
                    // and this window stays open for another try.
                    w.reset();
                }
                if (w) {
                    // The request is fully prepared by now; closing earlier would release m_exam
                    // while the lines still need it. When the request window's own load said no,
                    // this window closes all the same and nothing is shown in its place.
                    done(Accepted);
                    if (ready)
                        showRequestWindow(std::move(w));
                    handedOver = true;
                }
            }
        }
    } else {
        // Walk-ins are listed for the clerk to choose from. An empty result leaves the grid as it
        // was, and the focus moves to the grid when the window is already on screen, which it need
        // not be during Form_Load.
        const Rows rows = CurrentConnection().callProc(
            QStringLiteral("RADIOLOGY..spRadio_CashPatient"), { m_name->text() });
        if (!rows.isEmpty()) {
            CashGrid::show(m_grid, rows);
            if (isVisible() && m_grid->isVisible())
                m_grid->setFocus();
        }
    }
    clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Click Display;"));
    return handedOver;
}

QString frmCashPatient::cell(int row, int column) const
{
    // Columns count from 1, as in the hand-over below: cell(row, 1) reads item index 0. A missing
    // cell gives an empty text.
    const QTableWidgetItem *item = m_grid->item(row, column - 1);
    return item ? item->text() : QString();
}

bool frmCashPatient::cmdDisplay_Click()
{
    const int row = m_grid->currentRow();
    // Display hands over the walk-in of the current row; the other kinds hand over from their
    // pick, so the rows of an earlier walk-in search are no choice for them.
    if (m_grid->rowCount() == 0 || row < 0 || cell(row, 1).isEmpty()
        || m_searchBy->currentText() != WalkInKind) {
        Ui::MsgBox(selectFirstText(), Ui::Exclamation, QStringLiteral("Outpatient Listing"));
        return false;
    }
    // A prepared window that is not shown goes with the pointer: nothing of it reaches another
    // opening of the request window.
    auto w = std::make_unique<frmOutPatient>(parentWidget());
    try {
        if (!ShowWalkInRequest(*w, row))
            return false;
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
        return false;
    }
    // As in search(), closing comes after the hand-over and before the request window is shown, so
    // the two are not open together.
    done(Accepted);
    showRequestWindow(std::move(w));
    return true;
}

void frmCashPatient::showRequestWindow(std::unique_ptr<frmOutPatient> w)
{
    // The pointer is owned by this call: the window lives until the modal run ends and is deleted
    // on return.
    Ui::ShowModal(w.get());
}

std::optional<int> frmCashPatient::handOverLines(frmOutPatient &w)
{
    const QString number = assessNum().trimmed();
    // No value means there is no assessment to charge, which differs from an assessment that has 0
    // lines. The callers treat the two cases differently.
    if (number.isEmpty())
        return std::nullopt;
    const Globals &g = G();
    // The section type goes through a number, which strips blanks and leading zeros: " 02" is sent
    // as "2". A text that is no number is sent as "0".
    const Rows rows = CurrentConnection().callProc(QStringLiteral("RADIOLOGY..spRadio_ListOutExams"),
        { number, QString::number(g.gSectionGType.trimmed().toInt()) });
    QList<ChargeLine> lines;
    for (int r = 0; r < rows.count(); ++r) {
        ChargeLine line(C::Count);
        line.set(C::Department, g.gRevenueID);
        line.set(C::Code, rows.text(r, u"Code"));
        line.set(C::Exam, rows.text(r, u"Description"));
        line.setMoney(C::Price, rows.value(r, u"Price").toDouble());
        line.set(C::Quantity, rows.text(r, u"Quantity"));
        line.setMoney(C::Amount, rows.value(r, u"Amount").toDouble());
        // An exam the price list lacks has no rate class of its own.
        m_exam->LoadExam(rows.text(r, u"Code"));
        // m_exam is reused for every line, so Found is tested before its Classification is taken;
        // otherwise a line could carry the class of another exam.
        line.set(C::Classification, m_exam->Found ? m_exam->Classification : QString());
        lines << line;
    }
    // The window receives the number even when the list is empty; the count returned lets the
    // caller decide what an empty assessment means.
    w.takeCashAssessment(number, lines);
    return int(lines.size());
}

bool frmCashPatient::ShowWalkInRequest(frmOutPatient &w, int row)
{
    // Form_Load of the request window reads what it is given beforehand, so both numbers are set
    // first. Its doctor, Account and CompanyClassID are read back after the load for the
    // hand-over.
    w.IdNum = cell(row, 2);
    w.HospNum = cell(row, 1);
    if (!w.Form_Load())
        return false;
    RadioSearching::Record p;
    p.HospNum = cell(row, 1);
    p.IdNum = cell(row, 2);
    p.LastName = cell(row, 3);
    p.FirstName = cell(row, 4);
    p.MiddleName = cell(row, 5);
    p.BirthDate = monthDayYear(cell(row, 9));
    p.Age = cell(row, 10);
    p.CivilStatus = cell(row, 11);
    p.Sex = cell(row, 12);
    OutPatientHandOver h = OutPatientPick::handOver(p, w.text(QStringLiteral("txtDoctorID")));
    h.txtHouse = cell(row, 6);
    h.txtBarangay = cell(row, 7);
    h.txtTown = cell(row, 8);
    // The three parts are joined with single blanks: "12 Oak St", "North" and "Laoag" give "12 Oak
    // St North Laoag". An empty part still leaves its blank.
    h.txtAddress = h.txtHouse + QLatin1Char(' ') + h.txtBarangay + QLatin1Char(' ') + h.txtTown;
    h.txtFileNumber.clear();
    h.Account = w.Account;
    h.CompanyClassID = w.CompanyClassID;
    w.handOver(h);
    const std::optional<int> lines = handOverLines(w);
    // An assessment without lines stops the walk-in, and the prepared window is not shown. Without
    // an assessment number the request goes on as a plain one, its two flags untouched.
    if (lines && *lines == 0)
        return false;
    if (lines) {
        w.NursingRequest = false;
        w.CashRequest = true;
    }
    return true;
}

bool frmCashPatient::ShowOutpatientRequest(frmOutPatient &w, const RadioSearching::Record &p)
{
    w.IdNum = p.IdNum;
    w.HospNum = p.HospNum;
    if (!w.Form_Load())
        return false;
    OutPatientHandOver h = OutPatientPick::handOver(p, w.text(QStringLiteral("txtDoctorID")));
    h.txtFileNumber.clear();
    h.Account = w.Account;
    h.CompanyClassID = w.CompanyClassID;
    w.handOver(h);
    // No number and no lines both count as 0 here: the out-patient request still opens, but it is
    // marked as a cash request when at least one line came over.
    if (handOverLines(w).value_or(0) > 0)
        w.CashRequest = true;
    return true;
}

bool frmCashPatient::ShowInpatientRequest(frmOutPatient &w, const RadioSearching::Record &picked)
{
    w.IdNum = picked.IdNum;
    w.HospNum = picked.HospNum;
    if (!w.Form_Load())
        return false;
    w.setRequestCaption(QStringLiteral("In-Patient Cash Request Entry"));
    const Rows a
        = CurrentConnection().callProc(QStringLiteral("RADIOLOGY..spRadio_CashInpatient"), { picked.IdNum });
    // A copy, because the admission's own data replace parts of the picked record below. When the
    // procedure returns no row, the picked details are used as they are.
    RadioSearching::Record p = picked;
    QString room, doctor, doctorId;
    if (!a.isEmpty()) {
        p.BirthDate = a.text(0, u"BirthDate");
        p.Age = a.text(0, u"Age");
        p.Sex = a.text(0, u"Sex");
        p.CivilStatus = a.text(0, u"CivilStatus");
        p.HouseStreet = a.text(0, u"HouseStreet");
        p.Barangay = a.text(0, u"Barangay");
        p.Town = a.text(0, u"Town");
        p.Province = a.text(0, u"Province");
        room = a.text(0, u"RoomID");
        doctor = a.text(0, u"AttendingDr");
        doctorId = a.text(0, u"AttendingDrID");
    }
    OutPatientHandOver h = OutPatientPick::handOver(p, doctorId);
    h.txtRoomNo = room;
    h.txtDoctorID = doctorId;
    h.txtDoctor = doctor;
    h.txtFileNumber.clear();
    h.Account = w.Account;
    h.CompanyClassID = w.CompanyClassID;
    // The second source for the doctor is asked when the procedure gave no code. The name is then
    // looked up from the code found, so that code and name belong together.
    if (h.txtDoctorID.trimmed().isEmpty()) {
        h.txtDoctorID = ModFunc::GetAttendingDoctor(p.IdNum);
        if (!h.txtDoctorID.trimmed().isEmpty())
            h.txtDoctor = ModFunc::GetDoctorName(h.txtDoctorID.trimmed());
    }
    w.handOver(h);
    // Tests whether there was an assessment number at all, not how many lines it had: with a
    // number the request counts as a cash request even at 0 lines.
    if (handOverLines(w)) {
        w.NursingRequest = false;
        w.CashRequest = true;
    }
    return true;
}

void frmCashPatient::cmdAddNew_Click()
{
    clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Click Add Walk-In Patient; "));
    const Windows::Outcome walkIn = Windows::showModal(QStringLiteral("frmWalkIn"), {}, this);
    // Searches again when the walk-in window reports a new entry, with the kind and the name text
    // as they stand in the boxes.
    if (walkIn.value(QStringLiteral("NewEntry")).toBool())
        search();
}

void frmCashPatient::cmdClose_Click()
{
    clsFunction::Update_LogFile(G().gLogUserCode, CashPatientExitText);
    done(Rejected);
}

void frmCashPatient::done(int result)
{
    // Guards the exit entry and the release of m_exam, so a second close does neither again until
    // Form_Load clears the flag.
    if (!m_unloaded) {
        m_unloaded = true;
        clsFunction::Update_LogFile(G().gLogUserCode, CashPatientExitText);
        m_exam.reset();
    }
    QDialog::done(result);
}
