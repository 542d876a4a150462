/*
 * Lists a department's prepaid requests in a grid and previews the request form of the current
 * row, optionally recording the request as recognized first. Form_Load or a department option
 * leads to LoadPrepaidRequests, which shapes the grid after the columns of the first batch and
 * hands later batches to appendRequests. The accept and print buttons then read the reference and
 * hospital number from the grid by fixed column positions, so the order of the procedure's columns
 * matters. While the window is open, the global gFromPendingList is "1"; done() sets it back to
 * "0".
 */
#include "frmRequestFormPackage.h"

#include "ListGrids.h"

#include "ActivityLog.h"
#include "ColorScheme.h"
#include "CurrentUser.h"
#include "DepartmentOptions.h"
#include "Departments.h"
#include "Globals.h"
#include "ListWindows.h"
#include "Pickers.h"
#include "RadError.h"
#include "ReadableValues.h"
#include "ReportFiles.h"
#include "ReportProcedures.h"
#include "RequestFormSubreports.h"
#include "Rows.h"
#include "SqlConnection.h"
#include "Ui.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Grid positions, one higher than the position in the procedure's result because column 0 is
// hidden: the reference in grid column 8 is result column 7. They do not follow the headings, so a
// change in the procedure's column order has to be matched here.
constexpr int PrepaidHospNumColumn = 1;
constexpr int PrepaidReferenceColumn = 8;
constexpr int PrepaidRequestDateColumn = 10;

QPushButton *prepaidButton(const QString &caption, const char *name)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(QLatin1String(name));
    // Keeps Enter from pressing a button the user did not choose, which matters here because one
    // of them records a status.
    b->setAutoDefault(false);
    return b;
}
} // namespace

frmRequestFormPackage::frmRequestFormPackage(QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmRequestFormPackage"));
    auto *outer = new QVBoxLayout(this);
    m_band = new QWidget;
    m_band->setObjectName(QStringLiteral("Shape2"));
    m_band->setAutoFillBackground(true);
    auto *bandLayout = new QVBoxLayout(m_band);
    m_title = DepartmentOptions::makeTitle(
        QStringLiteral("Pending Requests Form (Industrial/Package)"), "Label1");
    bandLayout->addWidget(m_title);
    auto *options = new QHBoxLayout;
    m_departments = DepartmentOptions::make(options, this, [this](int i) { optDepartment_Click(i); });
    bandLayout->addLayout(options);
    outer->addWidget(m_band);
    outer->addWidget(new QLabel(QStringLiteral("Double-click on the patient you want to process.")));
    // This shape and its headings are only a start: LoadPrepaidRequests blanks the headings and,
    // once rows arrive, takes both the column count and the captions from the result.
    m_grid = new QTableWidget(1, 9);
    m_grid->setObjectName(QStringLiteral("grdRequest"));
    Ui::keepColumnsInSight(m_grid);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->setHorizontalHeaderLabels({ QString(), QStringLiteral("Hospnum"), QStringLiteral("IDNum"),
        QStringLiteral("LastName"), QStringLiteral("Firstname"), QStringLiteral("Middlename"),
        QStringLiteral("ItemID"), QStringLiteral("ItemDesc"), QStringLiteral("Requesting Nurse") });
    // Column 0 is the grid's own and carries nothing.
    m_grid->setColumnHidden(0, true);
    ListGrids::widenToHeadings(m_grid);
    outer->addWidget(m_grid, 1);
    auto *buttons = new QHBoxLayout;
    auto *accept = prepaidButton(QStringLiteral("Recognized"), "cmdAccept");
    auto *print = prepaidButton(QStringLiteral("&Print Request Form"), "cmdPrint");
    auto *close = prepaidButton(QStringLiteral("&Close"), "cmdClose");
    buttons->addStretch();
    for (QPushButton *b : { accept, print, close })
        buttons->addWidget(b);
    outer->addLayout(buttons);
    connect(accept, &QPushButton::clicked, this, &frmRequestFormPackage::cmdAccept_Click);
    connect(print, &QPushButton::clicked, this, &frmRequestFormPackage::cmdPrint_Click);
    connect(close, &QPushButton::clicked, this, &frmRequestFormPackage::cmdClose_Click);
    resize(900, 450);
}

void frmRequestFormPackage::Form_Load()
{
    Globals &g = G();
    m_closed = false;
    if (g.gColorScheme) {
        ColorScheme::paintBackground(this, ColorScheme::read(ColorScheme::BackKey, ColorScheme::DefaultBack));
        const qint32 bandColour = ColorScheme::read(ColorScheme::BandKey, ColorScheme::DefaultBand);
        ColorScheme::paintBackground(m_band, bandColour);
        for (QRadioButton *o : m_departments)
            ColorScheme::paintBackground(o, bandColour);
        ColorScheme::paintText(m_title, ColorScheme::read(ColorScheme::OtherKey, ColorScheme::DefaultOther));
    }
    // Records whether the option's handler was already run, so the same list is not requested a
    // second time below.
    bool listed = false;
    if (g.gUnifiedSections) {
        if (const int position = DepartmentOptions::fillAndCheckCurrent(m_departments)) {
            optDepartment_Click(position);
            listed = true;
        }
    }
    // Without a department option the current department's requests are listed.
    if (!listed)
        LoadPrepaidRequests();
    g.gFromPendingList = QStringLiteral("1");
    clsFunction::Update_LogFile(g.gLogUserCode, QStringLiteral("Open Pending Request Form; "));
}

// index counts from 1. When switchTo reports no switch, the list stays as it is; otherwise the
// requests are read again, since the revenue ID they are selected by belongs to the department.
void frmRequestFormPackage::optDepartment_Click(int index)
{
    if (!DepartmentOptions::switchTo(m_departments.at(index - 1)))
        return;
    LoadPrepaidRequests();
}

void frmRequestFormPackage::LoadPrepaidRequests()
{
    // The old texts are blanked before the query, so a failed or empty load cannot leave another
    // department's requests on screen. The rows remain, but currentCell then returns empty text
    // and cmdAccept_Click does nothing.
    for (int r = 0; r < m_grid->rowCount(); ++r)
        for (int c = 0; c < m_grid->columnCount(); ++c)
            if (QTableWidgetItem *item = m_grid->item(r, c))
                item->setText(QString());
    for (int c = 0; c < m_grid->columnCount(); ++c)
        m_grid->setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
    // The first batch at once, the rest as the user scrolls to them.
    const auto batch = PickList::procedureBatches(
        QStringLiteral("RADIOLOGY..spRadio_SearchPrepaidRequest"), { G().gRevenueID });
    Rows rows;
    try {
        rows = batch(0);
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
        return;
    }
    // Captures only the window, not local variables, because it can run again long after this
    // method has returned, when the user scrolls.
    const auto append = [this](const Rows &more) { appendRequests(more); };
    if (rows.isEmpty()) {
        // The earlier list's rows stay blank, and none of its batches follows.
        PickList::appendInBatches(m_grid, batch, append, rows);
        return;
    }
    // The row count must be 0 before the first batch, since appendRequests adds below the rows
    // already there. The extra column is the hidden one: a result of 10 columns gives a grid of
    // 11.
    m_grid->setRowCount(0);
    m_grid->setColumnCount(int(rows.columns().size()) + 1);
    m_grid->setHorizontalHeaderLabels(QStringList { QString() } + rows.columns());
    PickList::appendInBatches(m_grid, batch, append, rows);
    m_grid->setColumnHidden(0, true);
    ListGrids::widenToHeadings(m_grid);
    // Done after the rows exist, so the first request is current at once; column 1 is the first
    // visible one.
    m_grid->setCurrentCell(0, 1);
}

// Adds a batch below the existing rows: with 50 rows in the grid, the first new one goes to row
// 50. Result column c lands in grid column c + 1, and the one that lands in column 10 is formatted
// by DateCell while the others keep their text.
void frmRequestFormPackage::appendRequests(const Rows &rows)
{
    const int first = m_grid->rowCount();
    m_grid->setRowCount(first + int(rows.count()));
    for (int r = 0; r < rows.count(); ++r)
        for (int c = 0; c < rows.columns().size(); ++c)
            m_grid->setItem(first + r, c + 1,
                c + 1 == PrepaidRequestDateColumn ? ModFunc::DateCell(rows.text(r, c))
                                                  : new QTableWidgetItem(rows.text(r, c)));
}

// currentRow() is -1 when nothing is current, and the first row is used then. In a grid without
// rows item() returns null and the result is an empty string.
QString frmRequestFormPackage::currentCell(int column) const
{
    const QTableWidgetItem *item = m_grid->item(std::max(0, m_grid->currentRow()), column);
    return item ? item->text() : QString();
}

// Reports a failure to the user itself and returns false, so the caller only has to stop.
bool frmRequestFormPackage::Update_PrintStatus(const QString &reference)
{
    try {
        CurrentConnection().callProc(
            QStringLiteral("Radiology..spRadio_PrepaidRequestPrintStatus"), { reference });
    } catch (const RadError &e) {
        Ui::MsgBox(QStringLiteral("Error : ") + e.description(), Ui::Critical, QStringLiteral("Message"));
        return false;
    }
    return true;
}

// The status is recorded before the form is previewed, and if that fails nothing is logged or
// printed. An error in the later preview does not take the status back.
void frmRequestFormPackage::cmdAccept_Click()
{
    const QString reference = currentCell(PrepaidReferenceColumn);
    if (reference.isEmpty())
        return;
    if (!Update_PrintStatus(reference.trimmed()))
        return;
    clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Click Reognized the Prepaid Request; "));
    PrintRequestForm();
}

// Previews the form without touching the print status, unlike cmdAccept_Click.
void frmRequestFormPackage::cmdPrint_Click()
{
    PrintRequestForm();
}

void frmRequestFormPackage::PrintRequestForm()
{
    const Globals &g = G();
    const QString reference = currentCell(PrepaidReferenceColumn).trimmed();
    const QString hospNum = currentCell(PrepaidHospNumColumn);
    try {
        // The arguments go by position, so a missing user still passes an empty name. prepare has
        // to follow OpenReport and precede ShowReport, so that the subreports are ready for the
        // preview.
        ModFunc::OpenReport(ReportFiles::templatePath(QStringLiteral("RadioConsultationCharged.rpt")),
            QStringLiteral("RADIOLOGY"),
            { reference, g.gRevenueID, g.gCompanyName, g.gCompanyAddress, g.gCompanyLine3,
                g.gCurrentUser ? g.gCurrentUser->employeename() : QString(), hospNum, QString() });
        RequestFormSubreports::prepare(reference, hospNum);
        ModFunc::ShowReport(false, QStringLiteral("Radiology Request Form"), false, 1, QString(), QString(),
            QString(), QString(), QString());
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
    }
}

void frmRequestFormPackage::cmdClose_Click()
{
    clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Exit Pending Request Form; "));
    // reject() goes on to done(), which resets gFromPendingList, so the button needs no reset of
    // its own.
    reject();
}

// Esc arrives here without passing cmdClose_Click, which is why the reset of the global sits here.
// m_closed limits the block to one run for each Form_Load.
void frmRequestFormPackage::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Exit Pending Request Form; "));
        // The pending-list mark holds only while this list is open.
        G().gFromPendingList = QStringLiteral("0");
    }
    QDialog::done(result);
}
