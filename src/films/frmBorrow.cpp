/*
 * Lends a request's films or takes them back, in one window. Form_Load looks for an open loan and
 * sets m_onLoan, which from then on decides the enabled frame, the first focus, the restored marks
 * and what is saved. The folder's exams arrive in batches, and a row's mark lives in the grid
 * itself as a "Y" in a hidden column with an icon beside it. cmdSave_Click gathers those marks
 * into a FilmLoans::Action and saves it. Requestnum has to be set before Form_Load runs.
 */
#include "frmBorrow.h"

#include "ActivityLog.h"
#include "Authorisation.h"
#include "CodeSearchForm.h"
#include "Components.h"
#include "Departments.h"
#include "FilmLoans.h"
#include "Globals.h"
#include "RadError.h"
#include "ShownDate.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Vb.h"
#include "WindowFit.h"
#include "clsPatientInfo.h"
#include "clsRadioSearch.h"
#include "clsRequestSearch.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <tuple>

namespace {
// Logged by the Close button and again by done, so closing with the button leaves two entries.
const QString BorrowExit = QStringLiteral("Exit Borrowed Films; ");
const QString NamePrompt
    = QStringLiteral("Press <F2> for list of doctors, <F3> for list of Korvan Users, or type name.");
// The hidden grid column that holds "Y" for a marked exam; the save reads this text, not the icon.
constexpr int MarkColumn = 6;

// A maxLength of 0 leaves the line edit's own default limit in place.
QLineEdit *borrowBox(const char *name, bool readOnly, int maxLength = 0)
{
    auto *b = new QLineEdit;
    b->setObjectName(QLatin1String(name));
    b->setReadOnly(readOnly);
    if (maxLength > 0)
        b->setMaxLength(maxLength);
    return b;
}

// Gives "LAST, FIRST MIDDLE"; with an empty middle name the trailing space stays.
QString personName(const QString &last, const QString &first, const QString &middle)
{
    return last + QStringLiteral(", ") + first + QLatin1Char(' ') + middle;
}
} // namespace

frmBorrow::frmBorrow(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBorrow"));
    setWindowTitle(QStringLiteral("Borrowed Films"));
    m_band = PickList::makeBand(QStringLiteral("Borrowed Films"));
    auto *body = new QVBoxLayout(this);
    body->addWidget(m_band.band);

    auto *patient = new QGridLayout;
    // Pairs the address of each box member with its object name and caption; the order of the
    // entries is the order on the screen.
    const std::tuple<QLineEdit **, const char *, const char *> shown[] = {
        { &m_txtIDNum, "txtIDNum", "Admission #:" }, { &m_txtFileNum, "txtFileNum", "" },
        { &m_txtName, "txtName", "Name :" }, { &m_txtAge, "txtAge", "Age :" },
        { &m_txtSex, "txtSex", "Sex :" }, { &m_txtBirthDate, "txtBirthDate", "Birth Date :" },
        { &m_txtExam, "txtExam", "Exam Name:" }, { &m_txtRequestDate, "txtRequestDate", "Request Date:" },
        { &m_txtRequestTime, "txtRequestTime", "Time :" }, { &m_txtRequestNum, "txtRequestNum", "Trans #:" }
    };
    int row = 0;
    for (const auto &[box, name, caption] : shown) {
        auto *label = new QLabel(QLatin1String(caption));
        // This caption is kept because Form_Load completes it with the section's name.
        if (box == &m_txtFileNum) {
            label->setObjectName(QStringLiteral("lblFileNum"));
            m_lblFileNum = label;
        }
        *box = borrowBox(name, true);
        // Two caption and box pairs share a layout row: entry 5, the birth date, lands in row 2,
        // columns 2 and 3.
        patient->addWidget(label, row / 2, (row % 2) * 2);
        patient->addWidget(*box, row / 2, (row % 2) * 2 + 1);
        ++row;
    }
    body->addLayout(patient);

    m_borrow = new QGroupBox(QStringLiteral("Borrow"));
    m_borrow->setObjectName(QStringLiteral("fraBorrow"));
    auto *borrow = new QGridLayout(m_borrow);
    borrow->addWidget(new QLabel(QStringLiteral("Borrowed by:")), 0, 0);
    borrow->addWidget(m_txtBorrowedBy = borrowBox("txtBorrowedBy", false, 50), 0, 1, 1, 2);
    borrow->addWidget(new QLabel(QStringLiteral("Ward/ OPD :")), 1, 0);
    borrow->addWidget(m_txtLocation = borrowBox("txtLocation", false, 50), 1, 1, 1, 2);
    borrow->addWidget(new QLabel(QStringLiteral("Code :")), 2, 0);
    borrow->addWidget(m_txtBorrowerCode = borrowBox("txtBorrowerCode", false), 2, 1);
    auto *searchA = new QPushButton(QStringLiteral("..."));
    searchA->setObjectName(QStringLiteral("cmdSearchA"));
    searchA->setAutoDefault(false);
    borrow->addWidget(searchA, 2, 2);
    borrow->addWidget(m_txtBorrowedDate = borrowBox("txtBorrowedDate", true), 3, 1);
    borrow->addWidget(m_txtBorrowedTime = borrowBox("txtBorrowedTime", true), 3, 2);

    m_return = new QGroupBox(QStringLiteral("Return"));
    m_return->setObjectName(QStringLiteral("fraReturn"));
    auto *giveBack = new QGridLayout(m_return);
    giveBack->addWidget(new QLabel(QStringLiteral(" Returned by:")), 0, 0);
    giveBack->addWidget(m_txtReturnedBy = borrowBox("txtReturnedBy", false, 50), 0, 1, 1, 2);
    giveBack->addWidget(new QLabel(QStringLiteral("Code :")), 1, 0);
    giveBack->addWidget(m_txtReturnedByCode = borrowBox("txtReturnedByCode", false), 1, 1);
    auto *searchB = new QPushButton(QStringLiteral("..."));
    searchB->setObjectName(QStringLiteral("cmdSearchB"));
    searchB->setAutoDefault(false);
    giveBack->addWidget(searchB, 1, 2);
    giveBack->addWidget(m_txtReturnDate = borrowBox("txtReturnDate", true), 2, 1);
    giveBack->addWidget(m_txtReturnTime = borrowBox("txtReturnTime", true), 2, 2);
    auto *frames = new QHBoxLayout;
    frames->addWidget(m_borrow);
    frames->addWidget(m_return);
    body->addLayout(frames);

    auto *exams = new QGroupBox(QStringLiteral("Patients Exams"));
    auto *examsLayout = new QVBoxLayout(exams);
    m_all = new QCheckBox(QStringLiteral("Borrow by Folder"));
    m_all->setObjectName(QStringLiteral("chkAll"));
    m_grid = new QTableWidget(0, 7);
    m_grid->setObjectName(QStringLiteral("grdExams"));
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Five rows at the least, at any desktop font; the window's spare height goes to the list.
    m_grid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    // With rows of 30 pixels and a frame of 1 this is 5 * 30 + 2 = 152 pixels.
    m_grid->setMinimumHeight(5 * m_grid->verticalHeader()->defaultSectionSize() + 2 * m_grid->frameWidth());
    examsLayout->addWidget(m_all);
    examsLayout->addWidget(m_grid);
    body->addWidget(exams, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cmdSave = new QPushButton(QStringLiteral("&Save"));
    m_cmdSave->setObjectName(QStringLiteral("cmdSave"));
    m_cmdSave->setAutoDefault(false);
    auto *close = new QPushButton(QStringLiteral("&Close"));
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setAutoDefault(false);
    buttons->addWidget(m_cmdSave);
    buttons->addWidget(close);
    body->addLayout(buttons);
    m_bar = new QStatusBar;
    m_bar->setObjectName(QStringLiteral("sbar"));
    m_bar->setSizeGripEnabled(false);
    body->addWidget(m_bar);
    // On a small screen the patient and the frames scroll above the exams, and Save and Close with
    // the hint below them stay on the screen.
    WindowFit::scrollAllBut(this, body, 2);

    // These boxes react to keys in eventFilter; the location box is not among them and keeps the
    // standard handling.
    for (QLineEdit *box : { m_txtBorrowedBy, m_txtReturnedBy, m_txtBorrowerCode, m_txtReturnedByCode })
        box->installEventFilter(this);
    connect(searchA, &QPushButton::clicked, this, [this] { LookupBorrower(); });
    connect(searchB, &QPushButton::clicked, this, [this] { LookupReturner(); });
    // Uses clicked rather than toggled, because setChecked in Form_Load must not run chkAll_Click
    // and overwrite the marks stored with the loan.
    connect(m_all, &QCheckBox::clicked, this, [this] { chkAll_Click(); });
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int r) { grdExams_Click(r); });
    connect(m_cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(close, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

// Fills the window and decides between lending and returning. The order matters: exams first, then
// the loan, then the folder box, and last the marks that depend on both.
void frmBorrow::Form_Load()
{
    const Globals &g = G();
    PickList::applyColourScheme(this, m_band);
    try {
        // The date and time shown come from the database server, so they do not depend on the
        // workstation's clock.
        const QDateTime now = CurrentConnection().serverNow();
        const QString today = QLocale::c().toString(now, QStringLiteral("MM/dd/yyyy"));
        const QString time = QLocale::c().toString(now, QStringLiteral("hh:mm AP"));
        m_lblFileNum->setText(g.gSectionForm + QStringLiteral(" Num."));
        clsRequestSearch search;
        search.RevenueID = g.gRevenueID;
        // When the request is not accepted, the patient and request boxes stay empty, but the
        // exams and the loan are still looked up.
        if (search.Validate(Requestnum)) {
            clsPatientInfo patient;
            if (patient.Search(search.HospNum())) {
                m_txtName->setText(personName(patient.LastName(), patient.FirstName(), patient.MiddleName()));
                m_txtAge->setText(patient.Age());
                m_txtBirthDate->setText(Vb::ShownDateTime(patient.BirthDate()));
                m_txtSex->setText(patient.Sex());
                m_txtFileNum->setText(patient.FileNumber(g.gSectionForm));
            }
            m_txtIDNum->setText(search.IdNum());
            m_txtExam->setText(search.Exam());
            m_txtRequestDate->setText(search.TransDate());
            m_txtRequestTime->setText(search.TransTime());
            m_txtRequestNum->setText(Requestnum);
        }
        // The first batch is added while m_onLoan is not yet set from the loan, so its marks stay
        // as read until RestoreFolderMarks runs below.
        LoadFolderExams();
        const Rows loan = CurrentConnection().callProc(
            QStringLiteral("RADIOLOGY..spRadio_LoadBorrowedFilm"), { g.gRevenueID, Requestnum.trimmed() });
        // A loan row means the films are out, and the window then takes a return.
        m_onLoan = !loan.isEmpty();
        if (!m_onLoan) {
            m_txtBorrowedDate->setText(today);
            m_txtBorrowedTime->setText(time);
            m_return->setEnabled(false);
        } else {
            m_txtBorrowedBy->setText(Vb::FromBackQuote(loan.first(u"BorrowedBy")));
            m_txtLocation->setText(Vb::FromBackQuote(loan.first(u"Location")));
            // A missing or unreadable date leaves both boxes empty instead of showing a wrong day.
            const QDateTime borrowed = Vb::ParseIso(loan.first(u"BorrowedDate"));
            m_txtBorrowedDate->setText(borrowed.isValid()
                    ? QLocale::c().toString(borrowed, QStringLiteral("MM/dd/yyyy"))
                    : QString());
            m_txtBorrowedTime->setText(
                borrowed.isValid() ? QLocale::c().toString(borrowed, QStringLiteral("hh:mm AP")) : QString());
            // The flag may arrive as "1" or as "true" in any letter case; other texts count as not
            // by folder.
            const QString byFolder = loan.first(u"byfolder");
            m_all->setChecked(byFolder == QLatin1String("1")
                || byFolder.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
            // Has to follow the setting of the folder box, since each mark is kept only while that
            // box is ticked.
            RestoreFolderMarks();
            m_txtReturnDate->setText(today);
            m_txtReturnTime->setText(time);
            // The borrower's details can no longer be edited, but their text is still readable,
            // and the save sends the location from here.
            m_borrow->setEnabled(false);
        }
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical);
        // After a failed load m_onLoan may not reflect the real loan, and a save could then record
        // a lending in place of a return.
        m_cmdSave->setEnabled(false);
    }
    clsFunction::Update_LogFile(g.gLogUserCode, QStringLiteral("Open Borrowed Films; "));
    // Armed here so that the next showEvent sets the focus once; later shows leave the focus where
    // the user had it.
    m_firstActivation = true;
}

void frmBorrow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_firstActivation)
        return;
    // Goes to the name box of the enabled frame, as a disabled box cannot take the focus.
    m_firstActivation = false;
    (m_onLoan ? m_txtReturnedBy : m_txtBorrowedBy)->setFocus();
}

// The folder's exams, the first batch at once and the rest as the user scrolls; marking reads
// them all first.
void frmBorrow::LoadFolderExams()
{
    const auto batch = PickList::procedureBatches(
        QStringLiteral("RADIOLOGY..spRadio_GetExamsPerFolder"), { Requestnum.trimmed(), G().gRevenueID });
    const Rows first = batch(0);
    // Without exams the grid stays empty and its columns keep their default widths.
    if (first.isEmpty())
        return;
    // Widths in twips, 1440 to the inch, so 500 is about 33 pixels at 96 dots per inch. A zero
    // hides the column: here 1, which holds the request number, 2, and the mark column 6.
    const int widths[] = { 500, 0, 0, 3000, 2000, 3000, 0 };
    for (int column = 0; column < 7; ++column) {
        m_grid->setColumnWidth(column, Vb::TwipsToPixels(widths[column]));
        m_grid->setColumnHidden(column, widths[column] == 0);
    }
    PickList::appendInBatches(
        m_grid, batch, [this](const Rows &exams) { appendFolderExams(exams); }, first);
}

// A batch read after the loan's marks were restored is marked by the same rule.
void frmBorrow::appendFolderExams(const Rows &exams)
{
    const int start = m_grid->rowCount();
    m_grid->setRowCount(start + int(exams.count()));
    for (int e = 0; e < exams.count(); ++e) {
        const int r = start + e;
        // The empty item must exist before a mark is set, because setMark puts the icon on it
        // without checking for null.
        m_grid->setItem(r, 0, new QTableWidgetItem);
        // The data moves one column to the right to leave room for the icon: field 0 goes to
        // column 1, field 5 to the mark column 6.
        for (int column = 0; column < 6; ++column)
            m_grid->setItem(r, column + 1, new QTableWidgetItem(exams.data().at(e).value(column).toString()));
        if (m_onLoan)
            restoreFolderMark(r);
    }
}

// Changes the text and the icon together so that what the user sees matches what the save reads.
// Both items of the row must already exist.
void frmBorrow::setMark(int row, bool marked)
{
    m_grid->item(row, MarkColumn)->setText(marked ? QStringLiteral("Y") : QString());
    m_grid->item(row, 0)->setIcon(marked ? FilmLoans::icon(FilmLoans::Status::UnReturned) : QIcon());
}

// Clears the mark when the folder box is not ticked, whatever was stored. Running it twice on a
// row gives the same result.
void frmBorrow::restoreFolderMark(int row)
{
    setMark(row, m_all->isChecked() && m_grid->item(row, MarkColumn)->text().trimmed() == QLatin1String("Y"));
}

void frmBorrow::RestoreFolderMarks()
{
    for (int r = 0; r < m_grid->rowCount(); ++r)
        restoreFolderMark(r);
}

// Clicking an unmarked row marks it alone, and clicking a marked row clears just that one. With
// rows 0 and 2 marked, a click on 1 leaves only 1, while a click on 2 leaves only 0.
void frmBorrow::grdExams_Click(int row)
{
    if (row < 0 || row >= m_grid->rowCount())
        return;
    // Rows still unread could bring stored marks with them later, so they are loaded before the
    // marks change.
    PickList::readRemainingBatches(m_grid);
    if (m_grid->item(row, MarkColumn)->text() == QLatin1String("Y")) {
        setMark(row, false);
    } else {
        for (int r = 0; r < m_grid->rowCount(); ++r)
            setMark(r, r == row);
    }
    m_grid->selectRow(row);
}

void frmBorrow::chkAll_Click()
{
    // Without this the exams not yet scrolled to would miss the change.
    PickList::readRemainingBatches(m_grid);
    for (int r = 0; r < m_grid->rowCount(); ++r)
        setMark(r, m_all->isChecked());
}

// Fills a name box from the doctors' list (F2) or the employees' list (F3). A cancelled search
// leaves the box as it was, and so does F2 when no code search is available.
void frmBorrow::pickName(QLineEdit *target, int key)
{
    const Globals &g = G();
    try {
        if (key == Qt::Key_F2 && g.gCodeSearch) {
            g.gCodeSearch->SearchMode = true;
            if (!g.gCodeSearch->SearchListing(QString(), CodeSearchMode::Doctors))
                return;
            const DoctorRecord &d = g.gCodeSearch->DoctorRecord;
            target->setText(personName(d.LastName, d.FirstName, d.MiddleName));
        } else if (key == Qt::Key_F3) {
            clsRadioSearch &search = gSearchFacade();
            // The employee pointer is tested as well as the result, since it is dereferenced just
            // below.
            if (!search.SearchListing(QString(), RadioSearching::Employee, true) || !search.Employee())
                return;
            const RadioSearching::Record &e = *search.Employee();
            target->setText(personName(e.LastName, e.FirstName, e.MiddleName));
        } else {
            return;
        }
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical);
        return;
    }
    // Reached only after a name was picked; a returner has no location to enter, so the focus
    // stays.
    if (target == m_txtBorrowedBy)
        m_txtLocation->setFocus();
}

// Looks the typed code up among the doctors and replaces both code and name with the record found.
// When nothing is found, the boxes keep their text and a message is shown.
void frmBorrow::LookupBorrower()
{
    const Globals &g = G();
    if (!g.gCodeSearch)
        return;
    try {
        g.gCodeSearch->SearchMode = true;
        if (!g.gCodeSearch->SearchListing(m_txtBorrowerCode->text().trimmed(), CodeSearchMode::Doctors)) {
            Ui::MsgBox(QStringLiteral("Invalid Code."), Ui::Exclamation);
            return;
        }
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical);
        return;
    }
    const DoctorRecord &d = g.gCodeSearch->DoctorRecord;
    m_txtBorrowerCode->setText(d.ResultCode);
    // Gives "DR. LAST, FIRST" without the middle name, unlike the names that pickName fills in.
    m_txtBorrowedBy->setText(QStringLiteral("DR. ") + d.LastName + QStringLiteral(", ") + d.FirstName);
}

// Works as LookupBorrower does for the returner's boxes, but a search without a result ends
// silently.
void frmBorrow::LookupReturner()
{
    const Globals &g = G();
    if (!g.gCodeSearch)
        return;
    try {
        g.gCodeSearch->SearchMode = true;
        if (!g.gCodeSearch->SearchListing(m_txtReturnedByCode->text(), CodeSearchMode::Doctors))
            return;
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical);
        return;
    }
    const DoctorRecord &d = g.gCodeSearch->DoctorRecord;
    m_txtReturnedByCode->setText(d.ResultCode);
    m_txtReturnedBy->setText(QStringLiteral("DR. ") + d.LastName + QStringLiteral(", ") + d.FirstName);
}

// Handles the prompt and the keys of the four watched boxes. Returning true ends a key press here;
// other events go on to the dialog.
bool frmBorrow::eventFilter(QObject *watched, QEvent *event)
{
    auto *target = qobject_cast<QLineEdit *>(watched);
    const bool nameBox = target && (target == m_txtBorrowedBy || target == m_txtReturnedBy);
    // The focus events are not consumed: the box still needs them for its cursor.
    if (nameBox && event->type() == QEvent::FocusIn)
        m_bar->showMessage(NamePrompt);
    if (nameBox && event->type() == QEvent::FocusOut)
        m_bar->clearMessage();
    if (!target || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (nameBox && (key == Qt::Key_F2 || key == Qt::Key_F3)) {
        pickName(target, key);
        return true;
    }
    if (enter && target == m_txtBorrowedBy) {
        m_txtLocation->setFocus();
        return true;
    }
    if (enter && target == m_txtBorrowerCode) {
        // The code "0" stands for a borrower without a code, so the name box is opened for typing.
        if (target->text() == QLatin1String("0")) {
            m_txtBorrowedBy->setEnabled(true);
            m_txtBorrowedBy->setReadOnly(false);
            m_txtBorrowedBy->setFocus();
        }
        return true;
    }
    if (enter && target == m_txtReturnedByCode) {
        LookupReturner();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Saves the lending or the return and closes the window on success. A refused authorisation or a
// database error leaves it open with the entries intact.
void frmBorrow::cmdSave_Click()
{
    const Globals &g = G();
    // By folder, unread rows may carry marks too, and they would be missing from the saved list.
    if (m_all->isChecked())
        PickList::readRemainingBatches(m_grid);
    QList<FilmLoans::FolderRow> rows;
    // Rows are passed in grid order, which folderChoice relies on to pick the last marked one.
    for (int r = 0; r < m_grid->rowCount(); ++r)
        rows.append({ m_grid->item(r, 1)->text(),
            m_grid->item(r, MarkColumn)->text().trimmed() == QLatin1String("Y") });
    const FilmLoans::FolderChoice request
        = FilmLoans::folderChoice(m_all->isChecked(), rows, m_txtRequestNum->text());
    if (g.gLoginIDRequired && !ModFunc::AdminAuthorize())
        return;
    // m_onLoan picks the returner's or the borrower's name and code; the location is sent in both
    // cases.
    const FilmLoans::Action action { g.gRevenueID, m_onLoan, request,
        (m_onLoan ? m_txtReturnedBy : m_txtBorrowedBy)->text(), m_txtLocation->text(),
        (m_onLoan ? m_txtReturnedByCode : m_txtBorrowerCode)->text(), m_all->isChecked(),
        ActivityLog::ActingEmployee(), g.gSectionForm, m_txtIDNum->text() };
    try {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        FilmLoans::save(CurrentConnection(), action);
        // Each override needs its own restore, here and in the handler, or the wait cursor would
        // remain; it comes before the message box so that the box shows the normal cursor.
        QGuiApplication::restoreOverrideCursor();
    } catch (const RadError &e) {
        QGuiApplication::restoreOverrideCursor();
        Ui::MsgBox(e.description(), Ui::Critical);
        return;
    }
    Ui::MsgBox(m_onLoan ? QStringLiteral("SAVING RETURNED FILM COMPLETED.")
                        : QStringLiteral("SAVING BORROWED FILM COMPLETED."),
        Ui::Information);
    clsFunction::Update_LogFile(g.gLogUserCode, QStringLiteral("Click Save; "));
    // Ends in done, which adds the exit entry after this one.
    accept();
}

void frmBorrow::cmdClose_Click()
{
    clsFunction::Update_LogFile(G().gLogUserCode, BorrowExit);
    reject();
}

// Runs for a save, the Close button and Escape alike, so the exit is logged whichever way the
// dialog finishes.
void frmBorrow::done(int result)
{
    clsFunction::Update_LogFile(G().gLogUserCode, BorrowExit);
    QDialog::done(result);
}
