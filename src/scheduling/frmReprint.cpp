/*
 * Takes a patient from search to printed duplicate, with the widgets themselves carrying the data.
 * cmdSearch_Click writes the hospital and admission numbers into their boxes, cmdViewCharges_Click
 * reads the admission number there and fills the grid, and the print methods read the reference
 * number back from the grid's current row. m_section is the shared state beside the widgets:
 * Form_Load sets it, a successful optDepartment_Click replaces it, and the methods that depend on
 * the department open a SectionScope on it first. Form_Load therefore has to run before the other
 * handlers are used.
 */
#include "frmReprint.h"

#include "ListGrids.h"

#include "ActivityLog.h"
#include "ColorScheme.h"
#include "CurrentUser.h"
#include "DepartmentOptions.h"
#include "Departments.h"
#include "Globals.h"
#include "NamedControls.h"
#include "PatientChecks.h"
#include "RadError.h"
#include "ReportFiles.h"
#include "ReportProcedures.h"
#include "RequestFormSubreports.h"
#include "RequestForms.h"
#include "Rows.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Vb.h"
#include "Windows.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <tuple>

namespace {
// Entry i belongs to grid column i + 1, because column 0 is hidden. ChargeWidths and the cells
// array in cmdViewCharges_Click keep the same order, and the print methods rely on it when they
// read columns 1, 2, 3 and 7 as reference, date, code and encoder. A column moved here has to move
// in all of those places.
const char *const ChargeCaptions[] = { "REF. #", "DATE", "CODE", "DESCRIPTION", "QTY", "AMOUNT", "ENCODER" };
const int ChargeWidths[] = { 1000, 2000, 1000, 3000, 1000, 1000, 1000 };

QPushButton *reprintButton(const QString &caption, const char *name)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(QLatin1String(name));
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter in the search box
    // could press one of them on top of the search that returnPressed starts.
    b->setAutoDefault(false);
    return b;
}

// Without a current user the name is empty, which still fills its position in the report's
// argument list.
QString employeeName()
{
    return G().gCurrentUser ? G().gCurrentUser->employeename() : QString();
}
} // namespace

frmReprint::frmReprint(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReprint"));
    setWindowTitle(QStringLiteral("Charge and Request Slip Duplicate"));
    // A rule the setup changes for the section shown reaches the next print.
    SectionState::followSavedSettings(this, m_section);
    auto *outer = new QVBoxLayout(this);
    // Widgets here are created without a parent. Adding them to a layout that is installed in the
    // dialog gives them one, so the dialog deletes them and the members are plain pointers that
    // own nothing.
    m_band = new QWidget;
    m_band->setObjectName(QStringLiteral("Shape2"));
    m_band->setAutoFillBackground(true);
    auto *bandLayout = new QVBoxLayout(m_band);
    bandLayout->addWidget(
        DepartmentOptions::makeTitle(QStringLiteral("Charge and Request Slip Duplicate"), "Label4"));
    m_caption = new QLabel(QStringLiteral("Registered Outpatients "));
    m_caption->setObjectName(QStringLiteral("Label6"));
    bandLayout->addWidget(m_caption);
    auto *options = new QHBoxLayout;
    m_departments = DepartmentOptions::make(options, this, [this](int i) { optDepartment_Click(i); });
    bandLayout->addLayout(options);
    outer->addWidget(m_band);

    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("HospNum/Last Name:")));
    m_txtSearch = new QLineEdit;
    m_txtSearch->setObjectName(QStringLiteral("txtSearch"));
    search->addWidget(m_txtSearch, 1);
    auto *find = reprintButton(QString(), "cmdSearch");
    find->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    search->addWidget(find);
    auto *view = reprintButton(QStringLiteral("View Charges"), "cmdViewCharges");
    search->addWidget(view);
    outer->addLayout(search);

    auto *details = new QGroupBox(QStringLiteral("PATIENT DETAILS"));
    auto *grid = new QGridLayout(details);
    // Each entry holds the address of a member pointer, so the loop both creates the box and
    // stores it in its member. The order of the entries is the order on screen, from grid row 0
    // for the name to row 4 for the room.
    const std::tuple<QLineEdit **, const char *, const char *> boxes[]
        = { { &m_txtLastName, "txtLastName", "Name:" }, { &m_txtHospNum, "txtHospNum", "Hospital No.:" },
              { &m_txtIDNum, "txtIDNum", "Adm No.:" }, { &m_txtCompany, "txtCompany", "Company:" },
              { &m_txtRoom, "txtRoom", "Room:" } };
    int row = 0;
    for (const auto &[member, name, label] : boxes) {
        auto *b = *member = new QLineEdit;
        b->setObjectName(QLatin1String(name));
        b->setReadOnly(true);
        grid->addWidget(new QLabel(QLatin1String(label)), row, 0);
        grid->addWidget(b, row++, 1);
    }
    outer->addWidget(details);

    auto *charges = new QGroupBox(QStringLiteral("CHARGES"));
    m_grid = new QTableWidget(1, 8);
    m_grid->setObjectName(QStringLiteral("grdTable"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    QStringList captions { QString() };
    for (const char *c : ChargeCaptions)
        captions << QLatin1String(c);
    m_grid->setHorizontalHeaderLabels(captions);
    // Column 0 is the grid's own and carries nothing.
    m_grid->setColumnHidden(0, true);
    // Integer division turns the widths 1000, 2000 and 3000 into 66, 133 and 200 pixels. The loop
    // skips hidden column 0, hence the index c - 1.
    for (int c = 1; c <= 7; ++c)
        m_grid->setColumnWidth(c, ChargeWidths[c - 1] / 15);
    ListGrids::widenToHeadings(m_grid);
    (new QVBoxLayout(charges))->addWidget(m_grid);
    outer->addWidget(charges, 1);

    auto *buttons = new QHBoxLayout;
    m_print = reprintButton(QStringLiteral("&Print Chargeslip"), "cmdPrint");
    m_requestForm = reprintButton(QStringLiteral("Print &Request Form"), "cmdRequestForm");
    buttons->addStretch();
    buttons->addWidget(m_print);
    buttons->addWidget(m_requestForm);
    outer->addLayout(buttons);
    // Printing needs a listed charge, so both buttons wait until cmdViewCharges_Click has filled
    // the grid.
    m_print->setEnabled(false);
    m_requestForm->setEnabled(false);

    connect(m_txtSearch, &QLineEdit::returnPressed, this, &frmReprint::cmdSearch_Click);
    connect(find, &QPushButton::clicked, this, &frmReprint::cmdSearch_Click);
    connect(view, &QPushButton::clicked, this, &frmReprint::cmdViewCharges_Click);
    connect(m_grid, &QTableWidget::currentCellChanged, this, &frmReprint::grdTable_RowColChange);
    connect(m_print, &QPushButton::clicked, this, &frmReprint::cmdPrint_Click);
    connect(m_requestForm, &QPushButton::clicked, this, &frmReprint::cmdRequestForm_Click);
    // Automatic sorting stays off because cmdViewCharges_Click fills a row cell by cell: with
    // sorting on, a row could move after its first cells were set and the rest would land in
    // another charge. A click on a heading sorts once instead, by the text of that column.
    m_grid->setSortingEnabled(false);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
        [this](int column) { m_grid->sortItems(column); });
    resize(900, 600);
}

QLineEdit *frmReprint::box(const QString &name) const
{
    return controlNamed(
        { m_txtSearch, m_txtLastName, m_txtHospNum, m_txtIDNum, m_txtCompany, m_txtRoom }, name);
}

void frmReprint::Form_Load()
{
    const Globals &g = G();
    // Lets done() write its log entry again when the same window object is loaded a second time.
    m_closed = false;
    if (g.gColorScheme) {
        ColorScheme::paintBackground(
            m_band, ColorScheme::read(ColorScheme::BandKey, ColorScheme::DefaultBand));
        ColorScheme::paintText(
            m_caption, ColorScheme::read(ColorScheme::OtherKey, ColorScheme::DefaultOther));
    }
    // Taken before the options are touched, so the window has a department of its own even when
    // sections are not unified or no option matches.
    m_section = SectionState::current();
    if (g.gUnifiedSections) {
        // The position counts from 1, and 0 means there is no option to select. The explicit call
        // runs the same path as a click by the user.
        if (const int position = DepartmentOptions::fillAndCheckCurrent(m_departments))
            optDepartment_Click(position);
    }
    clsFunction::Update_LogFile(g.gLogUserCode, QStringLiteral("Open Reprint Charge Slip Form; "));
}

// index counts from 1 while the list counts from 0, so option 1 is m_departments.at(0). Only a
// successful switch changes m_section and empties the list; a refusal and a RadError both fall
// through to the last line, which leaves the charges as they are.
void frmReprint::optDepartment_Click(int index)
{
    try {
        if (DepartmentOptions::switchTo(m_departments.at(index - 1))) {
            m_section = SectionState::current();
            // The list was of the other department.
            clearCharges();
            return;
        }
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
    }
    // A refused switch leaves the window in its department, and the options say so.
    showOwnSection();
}

void frmReprint::showOwnSection()
{
    // Puts the window's own department in force while the options are checked again. Without it
    // fillAndCheckCurrent would go by whatever department is current at that moment.
    const SectionScope own(m_section);
    DepartmentOptions::fillAndCheckCurrent(m_departments);
}

// Leaves one row without items, so cell(1) returns an empty string and the print methods stop even
// if they are called directly. The buttons are disabled here because emptying the cells does not
// by itself move the current cell, and grdTable_RowColChange may not run.
void frmReprint::clearCharges()
{
    m_grid->clearContents();
    m_grid->setRowCount(1);
    m_print->setEnabled(false);
    m_requestForm->setEnabled(false);
}

void frmReprint::cmdSearch_Click()
{
    const Windows::Outcome list = Windows::showModal(QStringLiteral("frmPatientList"),
        { { QStringLiteral("ListOption"), 3 }, { QStringLiteral("SearchField"), 3 },
            { QStringLiteral("SearchString"), m_txtSearch->text() },
            { QStringLiteral("ComboBoxEnable"), true } },
        this);
    // A list closed without a choice keeps the patient shown.
    if (!list.shown || list.value(QStringLiteral("isCancel")).toBool())
        return;
    // Both numbers must be in their boxes before loadPatientDetails runs, since it takes its
    // arguments from there and not from the list's outcome.
    m_txtIDNum->setText(list.value(QStringLiteral("Idnumber")).toString());
    m_txtHospNum->setText(list.value(QStringLiteral("HospNumber")).toString());
    clearCharges();
    loadPatientDetails();
}

void frmReprint::loadPatientDetails()
{
    try {
        const Rows rows = CurrentConnection().callProc(QStringLiteral("Radiology..sp_Hemo_PatientInfoForSOA"),
            { m_txtHospNum->text(), m_txtIDNum->text() });
        if (rows.isEmpty())
            return;
        m_txtLastName->setText(rows.text(0, u"PatientName"));
        m_txtCompany->setText(rows.text(0, u"company"));
        m_txtRoom->setText(rows.text(0, u"RoomID"));
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
    }
}

void frmReprint::cmdViewCharges_Click()
{
    // Has to stand before G().gRevenueID is read, so that the charges asked for are those of the
    // window's department. The scope lasts until the method returns, on the early exits too.
    const SectionScope own(m_section);
    const QString idNum = m_txtIDNum->text();
    // The procedure is called by admission number alone, so a patient without one cannot be listed
    // and the user is told instead.
    if (idNum.isEmpty()) {
        Ui::MsgBox(noAdmissionText(), Ui::Critical, Ui::appTitle());
        return;
    }
    Rows rows;
    // After a RadError the method returns with the grid untouched; the old rows are replaced only
    // once the new ones have arrived. An empty result, in contrast, clears the list.
    try {
        rows = CurrentConnection().callProc(
            QStringLiteral("RADIOLOGY..spRadio_ChargesbyPatient"), { G().gRevenueID, idNum });
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
        return;
    }
    if (rows.isEmpty()) {
        clearCharges();
        return;
    }
    m_grid->clearContents();
    m_grid->setRowCount(rows.count());
    for (int r = 0; r < rows.count(); ++r) {
        // A zero quantity or amount is shown as a blank cell. Quantities are rounded to whole
        // numbers, so 2.4 appears as 2, while amounts go through FormatMoney.
        const double quantity = rows.value(r, u"Quantity").toDouble();
        const double amount = rows.value(r, u"Amount").toDouble();
        // The C locale keeps the AM/PM text independent of the user's regional settings.
        // PrintCostCenterSlip parses this cell again with the same locale and pattern, so the two
        // must change together.
        const QDateTime when = Vb::ParseIso(rows.text(r, u"TransDate"));
        const QString cells[] = { rows.text(r, u"RefNum"),
            QLocale::c().toString(when, QStringLiteral("MM/dd/yyyy hh:mmAP")), rows.text(r, u"ItemID"),
            rows.text(r, u"Description"), quantity == 0 ? QString() : QString::number(qRound(quantity)),
            amount == 0 ? QString() : Vb::FormatMoney(amount), rows.text(r, u"UserID") };
        for (int c = 0; c < 7; ++c)
            m_grid->setItem(r, c + 1, new QTableWidgetItem(cells[c]));
    }
    // Column 1 is the first visible one. Selecting a row at once gives the print methods a line to
    // work on without a click.
    m_grid->setCurrentCell(0, 1);
    // Set directly because currentCellChanged is not emitted when the current cell was already row
    // 0, column 1, as it can be on a second listing after clearCharges disabled the buttons.
    m_print->setEnabled(true);
    m_requestForm->setEnabled(true);
}

// A row without a reference number, such as the blank one clearCharges leaves, cannot be printed,
// so the buttons follow column 1 of the current row.
void frmReprint::grdTable_RowColChange()
{
    const bool line = !cell(1).isEmpty();
    m_print->setEnabled(line);
    m_requestForm->setEnabled(line);
}

// Reads from the current row and gives an empty string when there is no current row or the cell
// has no item, so callers need only test for empty text.
QString frmReprint::cell(int column) const
{
    const QTableWidgetItem *item
        = m_grid->currentRow() >= 0 ? m_grid->item(m_grid->currentRow(), column) : nullptr;
    return item ? item->text() : QString();
}

void frmReprint::cmdPrint_Click()
{
    const QString reference = cell(1).trimmed();
    if (reference.isEmpty())
        return;
    // Opened before the globals are used, so the revenue ID passed to the report belongs to the
    // department listed and not to one chosen elsewhere since.
    const SectionScope own(m_section);
    const Globals &g = G();
    clsFunction::Update_LogFile(g.gLogUserCode, QStringLiteral("Click Print; "));
    try {
        ModFunc::OpenAndPreviewReport(QStringLiteral("RADIOLOGY"),
            ReportFiles::templatePath(QStringLiteral("ChargeSlip_NewFormat.rpt")),
            QStringLiteral("CHARGESLIP"), false,
            { reference, m_txtIDNum->text().trimmed(), g.gRevenueID, g.gCompanyAddress, g.gCompanyName,
                employeeName(), QStringLiteral("1") });
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
    }
}

void frmReprint::cmdRequestForm_Click()
{
    const QString reference = cell(1).trimmed();
    if (reference.isEmpty())
        return;
    const SectionScope own(m_section);
    const Globals &g = G();
    const QString hospNum = m_txtHospNum->text();
    try {
        // The two templates take different arguments in a different order: the ROFA one starts
        // with the revenue ID and adds the item code from column 3, the other starts with the
        // reference. Arguments go by position, so each list must match its own template.
        if (g.gSiteCode == QLatin1String("ROFA")) {
            ModFunc::OpenReport(ReportFiles::templatePath(QStringLiteral("RadioNurseRequest.rpt")),
                QStringLiteral("RADIOLOGY"), { g.gRevenueID, reference, cell(3) });
        } else {
            ModFunc::OpenReport(ReportFiles::templatePath(QStringLiteral("RadioConsultationCharged.rpt")),
                QStringLiteral("RADIOLOGY"),
                { reference, g.gRevenueID, g.gCompanyName, g.gCompanyAddress, g.gCompanyLine3, employeeName(),
                    hospNum, QString() });
            // Comes after OpenReport and before ShowReport, so the subreports are ready when the
            // preview appears. Only this template uses them.
            RequestFormSubreports::prepare(reference, hospNum);
        }
        ModFunc::ShowReport(false, QStringLiteral("Radiology Request Form"), false, 1, QString(), QString(),
            QString(), QString(), QString());
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
    }
}

void frmReprint::PrintCostCenterSlip()
{
    const SectionScope own(m_section);
    const QString reference = cell(1).trimmed();
    const Globals &g = G();
    const QString user = g.gCurrentUser ? g.gCurrentUser->employeecode() : QString();
    const SqlConnection &c = CurrentConnection();
    // The block also covers the log entry and the lookups, so a RadError from any of them shows a
    // message and no slip is opened.
    try {
        ActivityLog::LogUserUpdate(
            user, g.gSectionForm, QStringLiteral("REPRINT CHARGE SLIP; CSNUM:") + reference);
        const Rows doctor = c.callProc(
            QStringLiteral("Radiology..spRadio_GetRequestingDoctor"), { reference, QStringLiteral("O") });
        const QString company = StoredProcs::SearchAccount(m_txtIDNum->text());
        c.callProc(QStringLiteral("RADIOLOGY..spRadio_ChargesbySlip"), { reference, user });
        // Reads back the text cmdViewCharges_Click wrote and keeps only the day: "03/05/2024
        // 02:30PM" becomes 5 March 2024, passed on below as midnight.
        const QDate day = QLocale::c().toDateTime(cell(2), QStringLiteral("MM/dd/yyyy hh:mmAP")).date();
        RequestForms::ShowCostCenterSlip(reference,
            { { QStringLiteral("TITLE"), QStringLiteral(" COST CENTER SLIP") },
                { QStringLiteral("PATIENT"), QString() }, { QStringLiteral("COMPANY"), company },
                { QStringLiteral("ADMNO"), QString() },
                { QStringLiteral("ISSUER"), GetEmployeeName(cell(7)) },
                { QStringLiteral("REMARKS"), QStringLiteral("/") }, { QStringLiteral("USERID"), user },
                { QStringLiteral("CHARGEDATE"), QDateTime(day, QTime(0, 0)) },
                { QStringLiteral("HOSPITAL"), g.gCompanyName },
                { QStringLiteral("ADDRESS"), g.gCompanyAddress }, { QStringLiteral("TIN"), QString() },
                { QStringLiteral("HOSPNUM"), m_txtHospNum->text() }, { QStringLiteral("ROOMNUM"), QString() },
                { QStringLiteral("DOCTOR"), doctor.isEmpty() ? QString() : doctor.text(0, u"DoctorName") },
                { QStringLiteral("REQUESTINGNURSE"), QString() }, { QStringLiteral("AGE"), QString() },
                { QStringLiteral("HOSPITALTITLE"), g.gCompanyLine3 },
                { QStringLiteral("COSTCENTERNUM"), reference },
                { QStringLiteral("REMARKSTITLE"), QString() } });
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
    }
}

// Returns "LastName, FirstName", or an empty string for an unknown code. It catches nothing
// itself; a RadError reaches the handler in PrintCostCenterSlip.
QString frmReprint::GetEmployeeName(const QString &code)
{
    const Rows found = CurrentConnection().query(
        QStringLiteral(
            "SELECT LastName, FirstName FROM PASSWORD.tbPasswordMain WHERE EmployeeID = ? LIMIT 1"),
        { code });
    return found.isEmpty() ? QString()
                           : found.text(0, u"LastName") + QStringLiteral(", ") + found.text(0, u"FirstName");
}

// Closing with Esc or the title bar ends here as well, so the exit is logged whichever way the
// window goes. m_closed keeps a repeated call from logging it twice.
void frmReprint::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Exit Reprint Charge Slip Form; "));
    }
    QDialog::done(result);
}
