/*
 * Lists appointments and lets the user change, revoke or mark present the selected one. The global
 * appointment mode, read in Form_Load, chooses the work: "EDIT" fills the list by a name search,
 * "SHOW" fills it with today's appointments and swaps Edit for Present. Both queries go through
 * fill(), which leaves the appointment's number in column 0, and the buttons take it from there.
 * Database errors are shown to the user and leave the window open.
 */
#include "frmEditAppointment.h"

#include "ActivityLog.h"
#include "Appointments.h"
#include "Authorisation.h"
#include "ColorScheme.h"
#include "Departments.h"
#include "Globals.h"
#include "RadError.h"
#include "ReadableValues.h"
#include "Rows.h"
#include "ShownDate.h"
#include "Ui.h"
#include "Windows.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <iterator>

namespace {
// These seven are common to both queries; each caller of fill() adds an eighth heading of its own.
// The order must match the columns the procedures return, as cells are placed by position.
const QStringList AppointmentHeaders { QStringLiteral("PatientNo."), QStringLiteral("PatientName"),
    QStringLiteral("Procedure"), QStringLiteral("Doctor"), QStringLiteral("SchedDate"),
    QStringLiteral("SchedTime"), QStringLiteral("ContactNo.") };
// Eight widths, the last for the heading the caller adds. fill() divides them by 15 in whole
// numbers, so 1000 gives 66 and 2500 gives 166 pixels.
const int AppointmentWidths[] = { 1000, 2500, 2500, 2500, 1500, 1500, 1500, 2000 };
// The zero-based position of "SchedDate" above; moving that heading means changing this number
// too.
constexpr int AppointmentDateColumn = 4;

QPushButton *appointmentButton(const QString &caption, const char *name)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(QLatin1String(name));
    // Enter in the name box already starts the search by its own signal; an auto-default button
    // would be pressed by the same key.
    b->setAutoDefault(false);
    return b;
}

void appointmentError(const RadError &e)
{
    Ui::MsgBox(e.description(), Ui::Critical, Appointments::title());
}
} // namespace

frmEditAppointment::frmEditAppointment(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditAppointment"));
    setWindowTitle(QStringLiteral(" List"));
    // Comes to 512 by 333 pixels.
    resize(7680 / 15, 4995 / 15);
    auto *outer = new QVBoxLayout(this);
    m_band = new QWidget;
    m_band->setObjectName(QStringLiteral("Shape2"));
    m_band->setAutoFillBackground(true);
    m_title = new QLabel(QStringLiteral("List of Appointment"));
    m_title->setObjectName(QStringLiteral("Label1"));
    QFont f = m_title->font();
    f.setBold(true);
    m_title->setFont(f);
    (new QHBoxLayout(m_band))->addWidget(m_title);
    outer->addWidget(m_band);
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Patient Name")));
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("txtName"));
    search->addWidget(m_name, 1);
    m_search = appointmentButton(QStringLiteral("Search"), "Command1");
    search->addWidget(m_search);
    outer->addLayout(search);
    m_list = new QTreeWidget;
    m_list->setObjectName(QStringLiteral("lstAppointment"));
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The columns come with the first fill; until then no heading.
    m_list->setHeaderHidden(true);
    Ui::keepColumnsInSight(m_list);
    outer->addWidget(m_list, 1);
    auto *buttons = new QHBoxLayout;
    m_edit = appointmentButton(QStringLiteral("Edit"), "cmdEdit");
    m_present = appointmentButton(QStringLiteral("Present"), "cmdPresent");
    // Hidden until Form_Load finds the "SHOW" mode, where it takes the place of Edit.
    m_present->hide();
    auto *revoke = appointmentButton(QStringLiteral("Revoke"), "cmdRevoke");
    auto *cancel = appointmentButton(QStringLiteral("Cancel"), "cmdCancel");
    buttons->addWidget(m_edit);
    buttons->addWidget(m_present);
    buttons->addWidget(revoke);
    buttons->addStretch();
    buttons->addWidget(cancel);
    outer->addLayout(buttons);
    connect(m_search, &QPushButton::clicked, this, &frmEditAppointment::Command1_Click);
    connect(m_name, &QLineEdit::returnPressed, this, &frmEditAppointment::Command1_Click);
    connect(m_edit, &QPushButton::clicked, this, &frmEditAppointment::cmdEdit_Click);
    connect(m_present, &QPushButton::clicked, this, &frmEditAppointment::cmdPresent_Click);
    connect(revoke, &QPushButton::clicked, this, &frmEditAppointment::cmdRevoke_Click);
    connect(cancel, &QPushButton::clicked, this, &frmEditAppointment::cmdCancel_Click);
    // A header reports clicks on its sections only when they are clickable, and the sorting
    // depends on that signal.
    m_list->header()->setSectionsClickable(true);
    connect(m_list->header(), &QHeaderView::sectionClicked, this,
        &frmEditAppointment::lstAppointment_ColumnClick);
}

// The global mode must be set before this runs. With a mode other than the two tested here, the
// list stays empty and without headings.
void frmEditAppointment::Form_Load()
{
    const Globals &g = G();
    m_closed = false;
    if (g.gColorScheme) {
        ColorScheme::paintBackground(this, ColorScheme::read(ColorScheme::BackKey, ColorScheme::DefaultBack));
        ColorScheme::paintBackground(
            m_band, ColorScheme::read(ColorScheme::BandKey, ColorScheme::DefaultBand));
        ColorScheme::paintText(m_title, ColorScheme::read(ColorScheme::OtherKey, ColorScheme::DefaultOther));
    }
    if (g.gAppointmentMode == QLatin1String("EDIT")) {
        Init_Grid();
    } else if (g.gAppointmentMode == QLatin1String("SHOW")) {
        Get_Appointment();
        // Today's list marks patients present; it is not searched or edited.
        m_search->setEnabled(false);
        m_edit->hide();
        m_present->show();
    }
    clsFunction::Update_LogFile(g.gLogUserCode, QStringLiteral("Open List of Appointment Form"));
}

// Replaces the whole list, so the earlier selection is lost. Rows appear in the order the query
// returned them, whatever column was sorted before.
void frmEditAppointment::fill(const Rows &rows, const QStringList &headers)
{
    m_list->clear();
    m_list->setHeaderLabels(headers);
    m_list->setHeaderHidden(false);
    // Stops at the shorter of headings and widths, so a longer heading list cannot read past the
    // end of the array.
    for (int c = 0; c < headers.size() && c < int(std::size(AppointmentWidths)); ++c)
        m_list->setColumnWidth(c, AppointmentWidths[c] / 15);
    for (int r = 0; r < rows.count(); ++r) {
        QStringList cells;
        // Each returned column becomes a cell, and only the date is reworded for display. The
        // reworded text is also what cmdEdit_Click passes on.
        for (int c = 0; c < rows.columns().size(); ++c)
            cells << (c == AppointmentDateColumn ? Vb::ShownDateTime(rows.text(r, c)) : rows.text(r, c));
        m_list->addTopLevelItem(new QTreeWidgetItem(cells));
    }
    // Selecting the first row gives the buttons something to act on at once. An empty result has
    // no current row, and the buttons then do nothing.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
}

void frmEditAppointment::Init_Grid()
{
    try {
        // The query runs before fill() is entered, so when it fails the old rows stay in the list.
        fill(Appointments::search(CurrentConnection(), m_name->text(), G().gRevenueID),
            AppointmentHeaders + QStringList { QStringLiteral("Register By") });
    } catch (const RadError &e) {
        appointmentError(e);
    }
}

void frmEditAppointment::Get_Appointment()
{
    try {
        // Today's rows get a blank eighth heading, which keeps the headings in line with the eight
        // widths.
        fill(Appointments::today(CurrentConnection(), G().gRevenueID),
            AppointmentHeaders + QStringList { QString() });
    } catch (const RadError &e) {
        appointmentError(e);
    }
}

void frmEditAppointment::Command1_Click()
{
    Init_Grid();
}

// Empty text stands for no selection as well as for a row without a number, so callers need only
// one test.
QString frmEditAppointment::selectedNumber() const
{
    const QTreeWidgetItem *item = m_list->currentItem();
    return item ? item->text(0) : QString();
}

// Asks first, then sets status "P" and closes the window as accepted. If the database refuses, the
// window stays open and neither the log entry nor the closing happens.
void frmEditAppointment::cmdPresent_Click()
{
    const QString number = selectedNumber();
    if (number.isEmpty())
        return;
    if (Ui::MsgBox(Appointments::presentQuestion(), Ui::OKCancel | Ui::Critical, Appointments::title())
        != Ui::OK)
        return;
    try {
        Appointments::setStatus(CurrentConnection(), QStringLiteral("P"), number);
    } catch (const RadError &e) {
        appointmentError(e);
        return;
    }
    clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Click Present; "));
    accept();
}

// Asks first, then sets status "R". Unlike Present it keeps the window open and fills the list
// again, by the name in the search box.
void frmEditAppointment::cmdRevoke_Click()
{
    const QString number = selectedNumber();
    if (number.isEmpty())
        return;
    if (Ui::MsgBox(Appointments::revokeQuestion(), Ui::OKCancel | Ui::Critical, Appointments::title())
        != Ui::OK)
        return;
    // The authorisation is requested only where the installation requires a login, and only after
    // the user has confirmed. Declining it leaves the appointment unchanged.
    if (G().gLoginIDRequired && !ModFunc::AdminAuthorize())
        return;
    try {
        Appointments::setStatus(CurrentConnection(), QStringLiteral("R"), number);
    } catch (const RadError &e) {
        appointmentError(e);
        return;
    }
    Ui::MsgBox(Appointments::revokedText(), Ui::Information, Appointments::title());
    Init_Grid();
    clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Click Revoke; "));
}

void frmEditAppointment::cmdEdit_Click()
{
    const QTreeWidgetItem *item = m_list->currentItem();
    if (!item || item->text(0).isEmpty())
        return;
    // The keys are spelled exactly as the properties frmAppointment declares, and the cell numbers
    // follow the heading order, from 0 for the number to 6 for the contact number. The number
    // handed over is what makes its Save a change.
    Windows::showModal(QStringLiteral("frmAppointment"),
        { { QStringLiteral("PatientNo"), item->text(0) }, { QStringLiteral("PatientName"), item->text(1) },
            { QStringLiteral("Procedure"), item->text(2) }, { QStringLiteral("Doctor"), item->text(3) },
            { QStringLiteral("AppointmentDate"), item->text(4) },
            { QStringLiteral("AppointmentTime"), item->text(5) },
            { QStringLiteral("ContactNo"), item->text(6) } },
        this);
}

void frmEditAppointment::lstAppointment_ColumnClick(int column)
{
    // One direction is shared by all columns and flips on each click, so clicking two different
    // headings in turn sorts them in opposite directions.
    m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_sortColumn = column;
    m_list->sortItems(column, m_sortOrder);
}

void frmEditAppointment::cmdCancel_Click()
{
    clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Exit List of Appointment Form"));
    reject();
}

// Cancel, Present and the title bar's close button all pass through here. The flag, reset by
// Form_Load, keeps a repeated call from logging the closing twice.
void frmEditAppointment::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Exit List of Appointment Form"));
    }
    QDialog::done(result);
}
