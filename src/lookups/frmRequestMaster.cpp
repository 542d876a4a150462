/*
 * Lists the requests of the current department, filtered by patient text, doctor, verified results
 * and patient class, and returns the chosen patient, request and doctor code. The filter controls
 * lead to LoadList, which reads their present state and calls the stored procedure, so no separate
 * copy of the filters is kept. Form_Load first settles the department, because LoadList sends
 * G().gRevenueID, then sets the search text and runs the first list. A doctor is chosen by typing
 * a code, through the doctor list, or by clearing the all-doctors box, which tries the logged-in
 * user. cmdSelect_Click fills the result fields before it calls choose().
 */
#include "frmRequestMaster.h"

#include "BusyCursor.h"
#include "ColorScheme.h"
#include "CurrentUser.h"
#include "DepartmentSettings.h"
#include "Departments.h"
#include "Globals.h"
#include "ListWindows.h"
#include "Pickers.h"
#include "ReadableValues.h"
#include "RowsModel.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "UserAction.h"
#include "Windows.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Form_Load restores the window's placement under this key and done() saves it there, so both must
// use the same one.
const QString PlacementSection = QStringLiteral("frmRequestMaster");
// The number of department buttons the constructor creates; Form_Load shows those that have a
// revenue ID and ignores departments past the tenth.
constexpr int DepartmentOptions = 10;

// The criteria of the last showing: a caller that sets none reopens the list with them.
QString &lastCriteria()
{
    // Lives as long as the program and is shared by the instances of this window, so the criteria
    // outlast the window that set them.
    static QString criteria;
    return criteria;
}
} // namespace

frmRequestMaster::frmRequestMaster(QWidget *parent)
    : PickDialog(parent)
{
    setObjectName(QStringLiteral("frmRequestMaster"));
    setWindowTitle(QStringLiteral("Requests Master File"));
    // Taken over at construction, before the caller can assign its own criteria, so an assignment
    // made afterwards wins.
    SearchCriteria = lastCriteria();
    m_txtSearch = new QLineEdit;
    m_txtSearch->setObjectName(QStringLiteral("txtSearch"));
    m_grdTable = RowsView::make(QStringLiteral("grdTable"), this);
    Ui::keepColumnsInSight(m_grdTable);
    m_ChkAll = new QCheckBox(QStringLiteral("Show All Doctors"));
    m_ChkAll->setObjectName(QStringLiteral("ChkAll"));
    m_chkVerified = new QCheckBox(QStringLiteral("Show Verified Results"));
    m_chkVerified->setObjectName(QStringLiteral("chkVerified"));
    m_rbInpatients = new QRadioButton(QStringLiteral("Inpatients"));
    m_rbInpatients->setObjectName(QStringLiteral("rbInpatients"));
    m_rbChargePatients = new QRadioButton(QStringLiteral("Charge Patients"));
    m_rbChargePatients->setObjectName(QStringLiteral("rbChargePatients"));
    m_rbInOutpatients = new QRadioButton(QStringLiteral("All Patients"));
    m_rbInOutpatients->setObjectName(QStringLiteral("rbInOutpatients"));
    m_txtRadsCode = new QLineEdit;
    m_txtRadsCode->setObjectName(QStringLiteral("txtRadsCode"));
    m_txtRadsName = new QLineEdit;
    m_txtRadsName->setObjectName(QStringLiteral("txtRadsName"));
    auto *cmdSearchRad = PickList::makeButton(QStringLiteral("..."), "cmdSearchRad");
    const auto [cmdSelect, cmdClose] = PickList::makeSelectClose(
        this, m_grdTable, [this] { cmdSelect_Click(); }, [this] { cmdClose_Click(); });

    auto *layout = new QVBoxLayout(this);
    auto *departments = new QHBoxLayout;
    auto *departmentGroup = new QButtonGroup(this);
    // Button ids run from 1 to 10 while m_optDepartment counts from 0, so id 3 is
    // m_optDepartment.at(2). The group also keeps these buttons apart from the three patient-class
    // buttons; without it, radio buttons under the same parent would clear one another.
    for (int i = 1; i <= DepartmentOptions; ++i) {
        auto *option = new QRadioButton;
        option->setObjectName(QStringLiteral("optDepartment%1").arg(i));
        option->hide();
        departmentGroup->addButton(option, i);
        departments->addWidget(option);
        m_optDepartment << option;
    }
    departments->addStretch();
    layout->addLayout(departments);
    auto *searchBar = new QHBoxLayout;
    searchBar->addWidget(new QLabel(QStringLiteral("Search by HospNum or  LastName")));
    searchBar->addWidget(m_txtSearch, 1);
    layout->addLayout(searchBar);
    auto *filters = new QGridLayout;
    filters->addWidget(m_ChkAll, 0, 0);
    filters->addWidget(m_chkVerified, 1, 0);
    filters->addWidget(m_rbInpatients, 0, 1);
    filters->addWidget(m_rbChargePatients, 1, 1);
    filters->addWidget(m_rbInOutpatients, 2, 1);
    auto *lblDoctor = new QLabel(QStringLiteral("Search Doctor"));
    lblDoctor->setObjectName(QStringLiteral("lblSearchDoctor"));
    filters->addWidget(lblDoctor, 0, 2);
    filters->addWidget(m_txtRadsCode, 1, 2);
    filters->addWidget(m_txtRadsName, 1, 3);
    filters->addWidget(cmdSearchRad, 1, 4);
    layout->addLayout(filters);
    auto *frame = new QGroupBox(QStringLiteral("Patient List"));
    auto *list = new QVBoxLayout(frame);
    list->addWidget(m_grdTable);
    layout->addWidget(frame, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);
    resize(640, 480);

    // Setting the defaults loads nothing: the filters are connected to clicked, which setChecked
    // does not emit. The first list is left to Form_Load.
    m_ChkAll->setChecked(true);
    m_rbInOutpatients->setChecked(true);
    setDoctorBoxes(false);

    PickList::upperCaseTyping(m_txtSearch);
    m_txtSearch->installEventFilter(this);
    m_txtRadsCode->installEventFilter(this);
    connect(m_ChkAll, &QCheckBox::clicked, this, UserAction::guarded([this] { ChkAll_Click(); }));
    connect(m_chkVerified, &QCheckBox::clicked, this, UserAction::guarded([this] { LoadList(); }));
    for (QRadioButton *option : { m_rbInpatients, m_rbChargePatients, m_rbInOutpatients })
        connect(option, &QRadioButton::clicked, this, UserAction::guarded([this] { LoadList(); }));
    // A new doctor code narrows the list at once; an emptied one empties the name only.
    connect(m_txtRadsCode, &QLineEdit::textChanged, this, UserAction::guarded([this](const QString &code) {
        if (code.isEmpty())
            m_txtRadsName->clear();
        else
            LoadList();
    }));
    connect(departmentGroup, &QButtonGroup::idClicked, this,
        UserAction::guarded([this](int id) { optDepartment_Click(id); }));
    connect(cmdSearchRad, &QPushButton::clicked, this, UserAction::guarded([this] { cmdSearchRad_Click(); }));
}

void frmRequestMaster::Form_Load()
{
    ModFunc::RestoreFormPlacement(this, PlacementSection);
    Globals &g = G();
    if (g.gUnifiedSections) {
        ModFunc::LoadDepartments(true);
        for (int i = 0; i < DepartmentOptions; ++i) {
            QRadioButton *option = m_optDepartment.at(i);
            const QString revenueId = g.gDeptRevenueIDs.value(i);
            // value() gives an empty string past the end of the list, so this also stops the loop
            // when there are fewer than ten departments.
            if (revenueId.isEmpty())
                break;
            option->setText(revenueId);
            // optDepartment_Click reads the revenue ID back from this property, not from the
            // button's text.
            option->setProperty("Tag", revenueId);
            option->setToolTip(g.gDeptSectionNames.value(i));
            option->show();
        }
        const int position = ModFunc::FindUserDepartment(g.gSectionGType, true);
        // The position counts from 1, and anything outside 1 to 10 is passed over. isVisibleTo
        // tells whether the option was shown above even while the window itself is still hidden,
        // when isVisible would be false.
        if (position >= 1 && position <= DepartmentOptions
            && m_optDepartment.at(position - 1)->isVisibleTo(this)) {
            m_optDepartment.at(position - 1)->setChecked(true);
            // setChecked does not emit idClicked, so the handler is called directly; it has to run
            // before LoadList below, which reads the current revenue ID.
            optDepartment_Click(position);
        }
    }
    // Makes the first failed radiologist lookup of this showing a silent one.
    m_warn = false;
    // Remembers the criteria the window was opened with; text typed later is not written back.
    lastCriteria() = SearchCriteria;
    m_txtSearch->setText(SearchCriteria);
    LoadList();
    ResultCode.clear();
    Valid = false;
}

void frmRequestMaster::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (ColorScheme::enabled())
        ColorScheme::paintBackground(this, ColorScheme::stored().back);
    PickList::setColumnWidths(m_grdTable, { 1000, 2000, 2000, 2000, 1200 });
    m_txtSearch->setFocus();
}

void frmRequestMaster::setDoctorBoxes(bool enabled)
{
    m_txtRadsCode->setEnabled(enabled);
    m_txtRadsName->setEnabled(enabled);
}

void frmRequestMaster::LoadList()
{
    BusyCursor busy;
    // In-patients are sent as "1", charge patients as "2" and the choice of all patients as an
    // empty string.
    const QString patientClass = m_rbInpatients->isChecked() ? QStringLiteral("1")
        : m_rbChargePatients->isChecked()                    ? QStringLiteral("2")
                                                             : QString();
    // Clearing the code cannot start a second load from here, since the textChanged handler only
    // empties the name when the code is empty.
    if (m_ChkAll->isChecked()) {
        m_txtRadsCode->clear();
        m_txtRadsName->clear();
        setDoctorBoxes(false);
    } else {
        m_txtRadsCode->setEnabled(true);
    }
    const int rows
        = PickList::fillInBatches(m_grdTable, QStringLiteral("RADIOLOGY..spRadio_RequestMaster_New"),
            { G().gRevenueID, m_txtSearch->text().trimmed(), m_txtRadsCode->text(),
                m_chkVerified->isChecked() ? QStringLiteral("1") : QStringLiteral("0"), patientClass });
    // An empty result is replaced by five headed columns without rows, so the grid keeps its
    // headings. With no current row, cmdSelect_Click then leaves the window open.
    if (rows == 0)
        RowsView::model(m_grdTable)
            ->setRows(Rows({ QStringLiteral("Code"), QStringLiteral("Lastname"), QStringLiteral("Firstname"),
                QStringLiteral("Middlename"), QStringLiteral("Request Number") }));
    // Repeated after each load, because filling the grid can replace its columns.
    PickList::setColumnWidths(m_grdTable, { 1000, 2000, 2000, 2000, 1200 });
}

void frmRequestMaster::ChkAll_Click()
{
    if (m_ChkAll->isChecked()) {
        m_txtRadsCode->clear();
        m_txtRadsName->clear();
        setDoctorBoxes(false);
    } else {
        setDoctorBoxes(true);
        GetLoggedInRadiologist();
    }
    // A newly found doctor code has already loaded the list through textChanged; this call covers
    // the other cases, such as a cleared code or a user who is no radiologist.
    LoadList();
}

// Defaults the doctor filter to the user when the user is a radiologist.
void frmRequestMaster::GetLoggedInRadiologist()
{
    // Without a logged-in user the employee code is empty, and the lookup still runs with it.
    const QString employee = G().gCurrentUser ? G().gCurrentUser->employeecode() : QString();
    // The condition on p.EmployeeID drops doctors without a matching login despite the outer join.
    // If several remain, the lowest DoctorID is used.
    const Rows found = CurrentConnection().query(
        QStringLiteral("SELECT b.DoctorID, b.LastName, b.FirstName FROM BUILD_FILE.tbCoDoctor b "
                       "LEFT OUTER JOIN PASSWORD.tbPasswordMain p ON b.userid = p.EmployeeID "
                       "WHERE b.Radiologist = 'Y' AND p.EmployeeID = ? ORDER BY b.DoctorID"),
        { employee });
    if (!found.isEmpty()) {
        const QString last = found.text(0, u"LastName");
        const QString first = found.text(0, u"FirstName");
        m_txtRadsCode->setText(found.text(0, u"DoctorID"));
        // CRUZ and ANA give "CRUZ, ANA"; when both names are empty the box stays blank instead of
        // showing a lone comma.
        m_txtRadsName->setText(
            last.isEmpty() && first.isEmpty() ? QString() : last + QStringLiteral(", ") + first);
        return;
    }
    // The first failure since Form_Load skips this message and sets m_warn below; from the second
    // one on, the user is told and put into the code box.
    if (m_warn) {
        Ui::MsgBox(QStringLiteral("No Logged In Radiologist detected. Kindly select a Radiologist to further "
                                  "filter search"),
            Ui::Information);
        m_txtRadsCode->setFocus();
    }
    m_txtRadsCode->clear();
    m_txtRadsName->clear();
    m_warn = true;
}

void frmRequestMaster::optDepartment_Click(int index)
{
    // The index must be a button id from 1 to 10: outside that range value() gives a null pointer,
    // which is used at once.
    const QString revenueId = m_optDepartment.value(index - 1)->property("Tag").toString();
    // An option without a revenue ID, or a refused switch, leaves the loaded department settings
    // as they are.
    if (revenueId.isEmpty() || !StoredProcs::SwitchDepartment(revenueId))
        return;
    StoredProcs::LoadDepartmentSettings(G().gRevenueID);
}

void frmRequestMaster::openDoctorList(const QString &text)
{
    const Windows::Outcome pick = Windows::showModal(
        QStringLiteral("frmSearchRadTechRMaster"), { { QStringLiteral("SearchText"), text } }, this);
    // Closing the doctor list without a pick leaves both doctor boxes, and so the present filter,
    // untouched.
    if (!pick.Valid)
        return;
    // The new code runs the search.
    m_txtRadsName->setText(pick.value(QStringLiteral("Name")).toString());
    // Picking the doctor already in the box changes no text, so the list is not loaded again.
    m_txtRadsCode->setText(pick.value(QStringLiteral("Code")).toString());
}

void frmRequestMaster::cmdSearchRad_Click()
{
    openDoctorList(m_txtRadsName->text().trimmed());
}

void frmRequestMaster::cmdSelect_Click()
{
    const RowsModel *list = RowsView::model(m_grdTable);
    const int row = RowsView::currentRow(m_grdTable);
    // An empty list has no patient to hand back: the window stays open.
    if (row < 0 || list->columnCount() < 5)
        return;
    // Cells are read by position, so the procedure must return the patient code, last name, first
    // name, middle name and request number in that order, as in the headings LoadList sets for an
    // empty list.
    const auto cell = [list, row](int column) { return list->index(row, column).data().toString(); };
    ResultCode = cell(0);
    // CRUZ, ANA and an empty middle name first give "CRUZ, ANA " with a trailing space, which the
    // loop below removes.
    RecordName = cell(1) + QStringLiteral(", ") + cell(2) + QLatin1Char(' ') + cell(3);
    while (RecordName.endsWith(QLatin1Char(' ')))
        RecordName.chop(1);
    RequestCode = cell(4).trimmed();
    // This is the doctor used as the filter, not one read from the row; it is empty while all
    // doctors are shown.
    RadCode = m_txtRadsCode->text();
    choose();
}

void frmRequestMaster::done(int result)
{
    // QDialog's accept() and reject() both end in done(), so the placement is saved whether a
    // request was picked or the window was dismissed.
    ModFunc::SaveFormPlacement(this, PlacementSection);
    QDialog::done(result);
}

bool frmRequestMaster::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == m_txtSearch) {
        if (enter) {
            // A key press caught by this filter does not pass through the guarded connections made
            // in the constructor, so the action is wrapped here. Returning true keeps Enter from
            // also pressing the dialog's default button.
            UserAction::run([this] { LoadList(); });
            return true;
        }
        if (key == Qt::Key_Down) {
            // Starts at the top of the list, while Down in the doctor code box below moves the
            // focus and leaves the current row alone.
            RowsView::setCurrentRow(m_grdTable, 0);
            m_grdTable->setFocus();
            return true;
        }
    } else if (watched == m_txtRadsCode) {
        if (enter) {
            // Looks up by the typed code, whereas the button beside the boxes passes the doctor's
            // name to the same list.
            UserAction::run([this] { openDoctorList(m_txtRadsCode->text().trimmed()); });
            return true;
        }
        if (key == Qt::Key_Down) {
            m_grdTable->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
