/*
 * Finds an employee, shows the rights and sections stored for that employee as selected list
 * items, and stores the changed selection. loadForShow() fills both lists, cmdSearch_Click fills
 * the pick list of employees, and grdUsers_Pick loads one of them. m_picked holds that employee's
 * code and ties the steps together: a pick sets it, withdrawPick empties it once the typed code
 * differs, and cmdSave_Click requires it. The keys are stored as one text joined with bars, which
 * UserRightsText builds and takes apart. Function keys in the employee box lead to other windows.
 */
#include "frmUserRights.h"

#include "ActivityLog.h"
#include "Authorisation.h"
#include "ColorScheme.h"
#include "Departments.h"
#include "Globals.h"
#include "RadError.h"
#include "RowsModel.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "UserRights.h"
#include "Windows.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString Trail = QStringLiteral("Exit User Rights Form; ");

void userRightsTrail(const QString &entry)
{
    clsFunction::Update_LogFile(G().gLogUserCode, entry);
}

void showError(const RadError &e)
{
    Ui::MsgBox(e.description(), Ui::Critical);
}

const QString UserRightsSearch = QStringLiteral("RADIOLOGY..spRadio_SearcRadioUsers");
const QString UserRightsSave = QStringLiteral("RADIOLOGY..spRadio_SaveUserRights");
// The employee code is bound to the placeholder, not pasted into the SQL. Both key columns are
// read with UserRightsText::split.
const QString StoredRightsSql = QStringLiteral(
    "SELECT EmployeeRights, RadioSectionID FROM RADIOLOGY.tbRadioUserRights WHERE EmployeeID = ?");

QList<RowsModel::Column> userColumns()
{
    const auto column = [](const char *field, const char *heading) {
        RowsModel::Column c;
        c.field = QLatin1String(field);
        c.heading = QLatin1String(heading);
        return c;
    };
    // grdUsers_Pick reads EmployeeCode and EmployeeName by these names, so a renamed field has to
    // change there too.
    return { column("EmployeeCode", "Employee Code"), column("EmployeeName", "Employee Name"),
        column("Position", "Position") };
}

// MultiSelection lets a plain click switch one item on or off and leave the others alone, so the
// selection itself is the set of chosen keys.
QListWidget *list(const char *name)
{
    auto *l = new QListWidget;
    l->setObjectName(QLatin1String(name));
    l->setSelectionMode(QAbstractItemView::MultiSelection);
    return l;
}

} // namespace

// Puts a bar before each key, the first included: "3" and "7" become "|3|7", and no keys give an
// empty text. split() relies on that leading bar.
QString UserRightsText::join(const QStringList &keys)
{
    QString text;
    for (const QString &k : keys)
        text += QLatin1Char('|') + k;
    return text;
}

// "|3|7" splits into "", "3" and "7", and the empty piece before the first bar is dropped. An
// empty text splits into one empty piece, so removeFirst() has something to remove and the result
// is an empty list. A text without the leading bar would lose its first key.
QStringList UserRightsText::split(const QString &stored)
{
    QStringList pieces = stored.split(QLatin1Char('|'));
    pieces.removeFirst();
    return pieces;
}

frmUserRights::frmUserRights(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUserRights"));
    setWindowTitle(QStringLiteral("Add/ Edit User Rights "));
    buildUi();
}

// Form_Load lets a RadError from its queries through; here it becomes a message and false, so the
// caller can tell that the lists were not filled.
bool frmUserRights::loadForShow()
{
    try {
        Form_Load();
        return true;
    } catch (const RadError &e) {
        showError(e);
        return false;
    }
}

void frmUserRights::buildUi()
{
    auto *search = new QGroupBox(QStringLiteral("1. Search User"));
    m_txtEmployeeID = new QLineEdit;
    m_txtEmployeeID->setObjectName(QStringLiteral("txtEmployeeID"));
    m_txtEmployeeID->installEventFilter(this);
    auto *cmdSearch = new QPushButton(QStringLiteral("..."));
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    m_txtEmployee = new QLineEdit;
    m_txtEmployee->setObjectName(QStringLiteral("txtEmployee"));
    m_txtEmployee->setReadOnly(true);
    auto *searchRow = new QHBoxLayout(search);
    searchRow->addWidget(m_txtEmployeeID);
    searchRow->addWidget(cmdSearch);
    searchRow->addWidget(m_txtEmployee, 1);

    m_fmeUsers = new QGroupBox;
    m_fmeUsers->setObjectName(QStringLiteral("fmeUsers"));
    m_grdUsers = RowsView::make(QStringLiteral("grdUsers"));
    m_found = RowsView::model(m_grdUsers);
    m_found->setColumns(userColumns());
    (new QVBoxLayout(m_fmeUsers))->addWidget(m_grdUsers);
    m_fmeUsers->hide();

    m_fraRights = new QGroupBox(QStringLiteral("2. Select User Rights"));
    m_fraRights->setObjectName(QStringLiteral("fraRights"));
    m_lstRights = list("lstRights");
    m_chkSelectAll = new QCheckBox(QStringLiteral("Select &All"));
    m_chkSelectAll->setObjectName(QStringLiteral("chkSelectAll"));
    auto *rightsBox = new QVBoxLayout(m_fraRights);
    rightsBox->addWidget(m_lstRights);
    rightsBox->addWidget(m_chkSelectAll);

    auto *sections = new QGroupBox(QStringLiteral("3. Search Section"));
    m_lstSection = list("lstSection");
    (new QVBoxLayout(sections))->addWidget(m_lstSection);

    auto *keys = new QLabel(QStringLiteral("Shortcut keys"));
    auto *label5 = new QLabel(QStringLiteral(
        "F12 - Add Rights  |   F2 - Setup  |   F10 - Build Form Formats   |  F3 - Register Finger Print"));
    label5->setObjectName(QStringLiteral("Label5"));
    m_cmdSave = new QPushButton(QStringLiteral("&Save"));
    m_cmdSave->setObjectName(QStringLiteral("cmdSave"));
    auto *cmdClose = new QPushButton(QStringLiteral("&Close"));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(keys);
    buttons->addWidget(label5, 1);
    buttons->addWidget(m_cmdSave);
    buttons->addWidget(cmdClose);

    auto *lists = new QHBoxLayout;
    lists->addWidget(m_fraRights, 2);
    lists->addWidget(sections, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(search);
    layout->addWidget(m_fmeUsers);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);

    // Room for a pick list of eight employees above rights lists of ten lines, so that the
    // window keeps its size when a search shows the pick list. A grid's row is a line and a half
    // of its font high, a list's line one.
    const auto rows = [](const QAbstractItemView *view, int count, int halfLinesEach) {
        return count * view->fontMetrics().height() * halfLinesEach / 2 + 2 * view->frameWidth();
    };
    m_grdUsers->setMinimumHeight(
        rows(m_grdUsers, 8, 3) + m_grdUsers->horizontalHeader()->sizeHint().height());
    m_lstRights->setMinimumHeight(rows(m_lstRights, 10, 2));
    m_lstSection->setMinimumHeight(rows(m_lstSection, 10, 2));
    // A layout leaves hidden widgets out of its size hint, so the pick list is shown while the
    // size is taken and hidden again afterwards.
    m_fmeUsers->show();
    resize(sizeHint());
    m_fmeUsers->hide();

    connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    connect(m_txtEmployeeID, &QLineEdit::returnPressed, this, [this] { cmdSearch_Click(); });
    // Guards against saving rights for an employee other than the one in the box: after picking
    // E12, deleting the 2 withdraws the pick, while an added blank does not. textEdited ignores
    // setText(), so grdUsers_Pick can write the code without undoing its own pick.
    connect(m_txtEmployeeID, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (!m_picked.isEmpty() && text.trimmed() != m_picked)
            withdrawPick();
    });
    connect(m_grdUsers, &QTableView::doubleClicked, this,
        [this](const QModelIndex &i) { grdUsers_Pick(i.row()); });
    m_grdUsers->installEventFilter(this);
    // clicked is used because setChecked() does not emit it: unticking the box in code leaves the
    // list selection alone.
    connect(m_chkSelectAll, &QCheckBox::clicked, this, [this] { chkSelectAll_Click(); });
    connect(m_cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

void frmUserRights::Form_Load()
{
    if (ColorScheme::enabled())
        ColorScheme::paintBackground(this, ColorScheme::stored().back);
    const SqlConnection &c = CurrentConnection();
    // Emptied first, so that loading again does not list the rights twice.
    m_lstRights->clear();
    const Rows rights
        = c.query(QStringLiteral("SELECT Description, ItemID FROM RADIOLOGY.tbRadioUserSettings "
                                 "WHERE Status = 'A' ORDER BY Description"));
    for (int i = 0; i < rights.count(); ++i) {
        // Passing the list to the constructor appends the item and makes the list its owner.
        auto *item = new QListWidgetItem(rights.text(i, u"Description"), m_lstRights);
        // The trimmed key travels with the item under UserRole; selectKeys compares against it and
        // selectedKeys returns it, while the description is for display.
        item->setData(Qt::UserRole, rights.text(i, u"ItemID").trimmed());
    }
    m_lstSection->clear();
    const Rows sections
        = c.query(QStringLiteral("SELECT RadioSectionID, RadioSection FROM RADIOLOGY.tbRadioSection "
                                 "WHERE Status = 'A' ORDER BY RadioSectionID"));
    for (int i = 0; i < sections.count(); ++i) {
        const QString id = sections.text(i, u"RadioSectionID").trimmed();
        auto *item = new QListWidgetItem(
            id + QStringLiteral(": ") + sections.text(i, u"RadioSection"), m_lstSection);
        // The line reads as "2: name", but the stored key is the bare ID, here "2".
        item->setData(Qt::UserRole, id);
    }
    userRightsTrail(QStringLiteral("Open User Rights Form; "));
    // Nothing can be saved until grdUsers_Pick enables these two. The section list lies outside
    // m_fraRights and stays enabled.
    m_fraRights->setEnabled(false);
    m_cmdSave->setEnabled(false);
}

void frmUserRights::cmdSearch_Click()
{
    m_fmeUsers->show();
    Rows found;
    try {
        found = CurrentConnection().callProc(
            UserRightsSearch, { G().gListedRevenueID.trimmed(), m_txtEmployeeID->text() });
    } catch (const RadError &e) {
        showError(e);
        return;
    }
    if (found.isEmpty())
        return;
    m_found->setRows(found);
    m_grdUsers->setEnabled(true);
    // A single hit is picked at once, which hides the pick list again.
    if (found.count() == 1)
        grdUsers_Pick(0);
}

void frmUserRights::grdUsers_Pick(int row)
{
    // Covers a row number of -1 as well as one beyond the rows found.
    if (row < 0 || row >= m_found->rowCount())
        return;
    const QString code = m_found->text(row, u"EmployeeCode").trimmed();
    Rows stored;
    try {
        // The stored rights are fetched before the form is touched, so a failed query leaves the
        // earlier pick, its selection and m_picked as they were.
        stored = CurrentConnection().query(StoredRightsSql, { code });
    } catch (const RadError &e) {
        showError(e);
        return;
    }
    m_txtEmployeeID->setText(code);
    m_txtEmployee->setText(m_found->text(row, u"EmployeeName"));
    m_picked = code;
    // selectKeys only adds to a selection, so the previous employee's keys have to go first or
    // they would be saved for this one.
    m_lstRights->clearSelection();
    m_lstSection->clearSelection();
    m_chkSelectAll->setChecked(false);
    selectKeys(m_lstRights, UserRightsText::split(stored.first(u"EmployeeRights")));
    selectKeys(m_lstSection, UserRightsText::split(stored.first(u"RadioSectionID")));
    m_fmeUsers->hide();
    m_fraRights->setEnabled(true);
    m_cmdSave->setEnabled(true);
}

// Undoes what a pick set up. With m_picked empty and Save disabled, the selection cannot be stored
// until another employee is picked.
void frmUserRights::withdrawPick()
{
    m_picked.clear();
    m_txtEmployee->clear();
    m_lstRights->clearSelection();
    m_lstSection->clearSelection();
    m_chkSelectAll->setChecked(false);
    m_fraRights->setEnabled(false);
    m_cmdSave->setEnabled(false);
}

// Stored keys are trimmed before the comparison. A key without an item, such as a right whose
// Status is no longer 'A', is passed over and so is not among the keys cmdSave_Click sends later.
void frmUserRights::selectKeys(QListWidget *list, const QStringList &keys)
{
    for (const QString &k : keys) {
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->data(Qt::UserRole).toString() == k.trimmed()) {
                list->item(i)->setSelected(true);
                break;
            }
        }
    }
}

// Keys come in list order, not in the order clicked or stored: rights by description, sections by
// ID.
QStringList frmUserRights::selectedKeys(const QListWidget *list) const
{
    QStringList keys;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->isSelected())
            keys.append(list->item(i)->data(Qt::UserRole).toString());
    }
    return keys;
}

// Works on the rights, not the sections. Deselecting a single right afterwards does not untick the
// box.
void frmUserRights::chkSelectAll_Click()
{
    if (m_chkSelectAll->isChecked())
        m_lstRights->selectAll();
    else
        m_lstRights->clearSelection();
}

void frmUserRights::cmdSave_Click()
{
    // The checks run from cheap to interactive: a picked employee, then the system settings, then
    // an administrator's authorisation if gLoginIDRequired is set. Failing one ends the save
    // before anything is written.
    if (m_picked.isEmpty() || !ModFunc::SystemSettingsHeldNow(ModFunc::CheckedFor::Save))
        return;
    if (G().gLoginIDRequired && !ModFunc::AdminAuthorize())
        return;
    // Read once, after the authorisation, so that the saved rights and the audit row name the same
    // acting employee.
    const QString acting = ActivityLog::ActingEmployee();
    // The save sends the complete selection, not the changes; with nothing selected the text is
    // empty.
    const QString rights = UserRightsText::join(selectedKeys(m_lstRights));
    const QString sections = UserRightsText::join(selectedKeys(m_lstSection));
    // The rights and their audit row are stored together or not at all.
    try {
        const SqlConnection &c = CurrentConnection();
        c.serialised([&] {
            c.callProc(UserRightsSave, { m_picked, rights, sections, acting });
            ActivityLog::LogUserUpdate(
                acting, G().gSectionForm, QStringLiteral("SAVE/EDIT USER RIGHTS; EMPLOYEEID:") + m_picked);
        });
    } catch (const RadError &e) {
        // Returning here keeps the window open with its selection, so the user can try again.
        Ui::MsgBox(QStringLiteral("The user rights were not saved. ") + e.description(), Ui::Critical);
        return;
    }
    userRightsTrail(QStringLiteral("Click Save and Exit User Rights Form; "));
    Ui::MsgBox(QStringLiteral("User Rights Updated"), Ui::Information, QStringLiteral("Message"));
    // Reached only when the store succeeded, since the catch above returns.
    ModFunc::ApplyUserRights();
    accept();
}

void frmUserRights::cmdClose_Click()
{
    userRightsTrail(Trail);
    reject();
}

// QDialog's accept() and reject() both end here, so the exit entry is also written after a save,
// after Esc and after switchTo().
void frmUserRights::done(int result)
{
    userRightsTrail(Trail);
    QDialog::done(result);
}

void frmUserRights::switchTo(const QString &window)
{
    if (!ModFunc::SystemSettingsHeldNow(ModFunc::CheckedFor::Click))
        return;
    // Hidden before the other window opens, which is why that one gets this dialog's parent and
    // not the dialog itself. reject() follows once showModal has returned.
    hide();
    Windows::showModal(window, {}, parentWidget());
    reject();
}

// Returns true for a key it handles, even if the switch was refused or a message was shown;
// eventFilter then keeps the key from the edit box.
bool frmUserRights::txtEmployeeID_KeyDown(int key)
{
    switch (key) {
    case Qt::Key_F2:
        switchTo(QStringLiteral("frmSetup"));
        return true;
    case Qt::Key_F12:
        switchTo(QStringLiteral("frmProgSettings"));
        return true;
    case Qt::Key_F10:
        switchTo(QStringLiteral("frmBuildFormFormats"));
        return true;
    case Qt::Key_F3:
        // Asks for some text in the box, not for a picked employee; the code is not handed to the
        // window that opens.
        if (m_txtEmployeeID->text().isEmpty()) {
            Ui::MsgBox(QStringLiteral("Please enter employee ID."), Ui::Information, Ui::appTitle());
            m_txtEmployeeID->setFocus();
        } else {
            switchTo(QStringLiteral("frmRegFingerPrint"));
        }
        return true;
    default:
        return false;
    }
}

bool frmUserRights::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grdUsers && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return and the keypad's Enter pick the current row, as a double click does.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            grdUsers_Pick(RowsView::currentRow(m_grdUsers));
            return true;
        }
    }
    // The focus cases change the background and then fall through, so the box still gets its focus
    // events. The function keys are handled for this box alone and do nothing here while the focus
    // is elsewhere.
    if (watched == m_txtEmployeeID) {
        if (event->type() == QEvent::FocusIn)
            m_txtEmployeeID->setStyleSheet(QStringLiteral("background-color: #FFFFC0;"));
        else if (event->type() == QEvent::FocusOut)
            m_txtEmployeeID->setStyleSheet(QString());
        else if (event->type() == QEvent::KeyPress
            && txtEmployeeID_KeyDown(static_cast<QKeyEvent *>(event)->key()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
