/*
 * Finds registered walk-in patients and edits their master data on two tabs. Search() fills the
 * grid, cmdEdit_Click() passes the chosen hospital number to LoadWalkIn(), and that fills the edit
 * boxes and keeps a snapshot of them in m_loaded. The snapshot drives the rest: cmdSave_Click()
 * writes the patient when the entries differ from it, and reject() asks before dropping such a
 * difference. An empty snapshot means that no patient is loaded. After a save the boxes are
 * cleared and the search is run again.
 */
#include "frmWalkInUpdate.h"

#include "ActivityLog.h"
#include "Authorisation.h"
#include "Clock.h"
#include "ColorScheme.h"
#include "CurrentUser.h"
#include "DateBoxes.h"
#include "Departments.h"
#include "Globals.h"
#include "RowsModel.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "UserAction.h"
#include "Vb.h"
#include "WalkIn.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const QString WalkInUpdateExitText = QStringLiteral("Exit Walk In Update Form; ");
// The position is the stored civil status id: LoadWalkIn() turns "2" into MARRIED, and
// cmdSave_Click() writes the chosen position back. The order must therefore stay as it is, and it
// matches the option buttons of frmWalkIn.
const QStringList Civil { QStringLiteral("CHILD"), QStringLiteral("SINGLE"), QStringLiteral("MARRIED"),
    QStringLiteral("WIDOW/ER"), QStringLiteral("SEPARATED"), QStringLiteral("DIVORCED") };
} // namespace

// Builds the search tab and then the edit tab. Text boxes of both are kept in m_boxes under their
// object names, which is how the other methods reach them.
frmWalkInUpdate::frmWalkInUpdate(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmWalkInUpdate"));
    setWindowTitle(QStringLiteral("Walk-In Master File"));
    auto *outer = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("ssWalkIn"));

    auto *searchTab = new QWidget(m_tabs);
    auto *sl = new QVBoxLayout(searchTab);
    auto *row = new QHBoxLayout;
    auto *search = new QLineEdit(searchTab);
    search->setObjectName(QStringLiteral("txtSearch"));
    search->installEventFilter(this);
    m_boxes.insert(search->objectName(), search);
    m_searchBy = new QComboBox(searchTab);
    m_searchBy->setObjectName(QStringLiteral("cmbSearchBy"));
    // The position of the entry is what Search() sends: 0 for the last name, 1 for the hospital
    // number. A new choice belongs at the end.
    m_searchBy->addItems({ QStringLiteral("Last Name"), QStringLiteral("Hospital #") });
    row->addWidget(search, 1);
    row->addWidget(new QLabel(QStringLiteral("Search by"), searchTab));
    row->addWidget(m_searchBy);
    sl->addLayout(row);
    m_grid = RowsView::make(QStringLiteral("grdTable"), searchTab);
    // HospNum must stay among the columns, because cmdEdit_Click() reads the patient's number from
    // it by that name.
    RowsView::model(m_grid)->setColumns(
        { { QStringLiteral("HospNum"), QStringLiteral("Hospital #"), {}, 1500 },
            { QStringLiteral("LastName"), QStringLiteral("Last Name"), {}, 2250 },
            { QStringLiteral("FirstName"), QStringLiteral("First Name"), {}, 2250 },
            { QStringLiteral("MiddleName"), QStringLiteral("Middle Name"), {}, 2250 } });
    RowsView::model(m_grid)->applyLayout(m_grid);
    m_grid->installEventFilter(this);
    // m_edit is created a few lines below. The lambda reads the member when a row is
    // double-clicked, by which time it is set. The test keeps a double-click from editing while
    // the button is disabled.
    connect(m_grid, &QTableView::doubleClicked, this, UserAction::guarded([this] {
        if (m_edit->isEnabled())
            cmdEdit_Click();
    }));
    sl->addWidget(m_grid, 1);
    m_edit = new QPushButton(QStringLiteral("&Edit"), searchTab);
    m_edit->setObjectName(QStringLiteral("cmdEdit"));
    m_edit->setAutoDefault(false);
    connect(m_edit, &QPushButton::clicked, this, UserAction::guarded(this, &frmWalkInUpdate::cmdEdit_Click));
    sl->addWidget(m_edit, 0, Qt::AlignRight);
    m_tabs->addTab(searchTab, QStringLiteral("&Search Entry"));

    auto *editTab = new QWidget(m_tabs);
    auto *form = new QFormLayout(editTab);
    // Adds one labelled box to the edit tab, with an optional widget to its right. The name is
    // also the key for box().
    const auto add = [&](const char *name, const char *label, bool readOnly, QWidget *beside = nullptr) {
        auto *e = new QLineEdit(editTab);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(readOnly);
        e->installEventFilter(this);
        m_boxes.insert(QLatin1String(name), e);
        if (!beside) {
            form->addRow(QLatin1String(label), e);
            return;
        }
        auto *row = new QHBoxLayout;
        row->addWidget(e, 1);
        row->addWidget(beside);
        form->addRow(QLatin1String(label), row);
    };
    add("txtHospNum", "Hospital #", true);
    add("txtLastName", "Last Name", false);
    add("txtFirstName", "First Name", false);
    add("txtMiddleName", "Middle Name", false);
    add("dtpBirthDate", "Birth Date (mm/dd/yyyy)", false);
    add("txtAge", "Age", false);
    m_sex = new QComboBox(editTab);
    m_sex->setObjectName(QStringLiteral("cmbSex"));
    m_sex->addItems({ QStringLiteral("MALE"), QStringLiteral("FEMALE") });
    form->addRow(QStringLiteral("Sex"), m_sex);
    m_civil = new QComboBox(editTab);
    m_civil->setObjectName(QStringLiteral("cmbCivil"));
    m_civil->addItems(Civil);
    form->addRow(QStringLiteral("Civil Status"), m_civil);
    add("txtAddress1", "House # / Street", false);
    add("txtAddress2", "Barangay", false);
    // Made before the zip code box, since add() needs the finished button to put beside it.
    auto *zipButton = new QPushButton(QStringLiteral("..."), editTab);
    zipButton->setObjectName(QStringLiteral("cmdZipCode"));
    zipButton->setAutoDefault(false);
    zipButton->setMaximumWidth(zipButton->fontMetrics().horizontalAdvance(zipButton->text()) + 28);
    zipButton->setToolTip(QStringLiteral("Pick the zip code from the address list"));
    // The button opens the address list without a criterion; Enter in the zip code box passes the
    // text typed there instead.
    connect(zipButton, &QPushButton::clicked, this, UserAction::guarded([this] { ZipCodePick(QString()); }));
    add("txtZipCode", "Zip Code", false, zipButton);
    add("txtAddress3", "Town / Province", true);
    // The lengths of the walk-in registration.
    for (const char *name : { "txtLastName", "txtFirstName", "txtMiddleName", "txtAddress1", "txtAddress2" })
        box(QLatin1String(name))->setMaxLength(30);
    // Ten characters hold a full mm/dd/yyyy date such as 12/31/1999.
    box(QStringLiteral("dtpBirthDate"))->setMaxLength(10);
    box(QStringLiteral("txtAge"))->setMaxLength(3);
    box(QStringLiteral("txtZipCode"))->setMaxLength(10);
    m_save = new QPushButton(QStringLiteral("&Save"), editTab);
    m_save->setObjectName(QStringLiteral("cmdSave"));
    m_save->setAutoDefault(false);
    // Stays disabled until LoadWalkIn() has found a patient, and ClearWalkIn() disables it again.
    m_save->setEnabled(false);
    connect(m_save, &QPushButton::clicked, this, UserAction::guarded(this, &frmWalkInUpdate::cmdSave_Click));
    form->addRow(m_save);
    m_tabs->addTab(editTab, QStringLiteral("&Edit Entry"));
    outer->addWidget(m_tabs, 1);

    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &frmWalkInUpdate::cmdClose_Click);
    outer->addWidget(close, 0, Qt::AlignRight);
    resize(760, 520);
}

void frmWalkInUpdate::Form_Load()
{
    if (G().gColorScheme)
        ColorScheme::paintBackground(this, ColorScheme::stored().back);
    clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Open Update Walk In Update Form; "));
    // The search tab is brought forward before its box is given the focus.
    m_tabs->setCurrentIndex(0);
    box(QStringLiteral("dtpBirthDate"))->clear();
    box(QStringLiteral("txtSearch"))->setFocus();
}

// Lists the walk-ins that match the search box. The text gets the same Vb::ToBackQuote() treatment
// as names being saved, so a searched name takes the form it was stored in.
void frmWalkInUpdate::Search()
{
    const Rows rows = CurrentConnection().callProc(QStringLiteral("PATIENT_DATA..spGlobal_ListWalkIn"),
        { QString::number(m_searchBy->currentIndex()),
            Vb::ToBackQuote(box(QStringLiteral("txtSearch"))->text()) });
    // Edit follows the result. The grid's Enter and double-click test this button, so an empty
    // result blocks them as well.
    m_edit->setEnabled(!rows.isEmpty());
    RowsView::model(m_grid)->setRows(rows);
    box(QStringLiteral("txtSearch"))->setFocus();
}

void frmWalkInUpdate::cmdEdit_Click()
{
    clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Click Edit; "));
    const int row = RowsView::currentRow(m_grid);
    // Without a current row nothing is loaded, and the edit tab opens with the contents it already
    // had.
    if (row >= 0)
        LoadWalkIn(RowsView::model(m_grid)->text(row, u"HospNum"));
    m_tabs->setCurrentIndex(1);
}

// Fills the edit tab from the stored record and takes the snapshot that later tells an edit from a
// plain view. If no record comes back, the boxes, the Save button and the snapshot stay as they
// were.
void frmWalkInUpdate::LoadWalkIn(const QString &hospNum)
{
    const Rows found
        = CurrentConnection().callProc(QStringLiteral("PATIENT_DATA..spGlobal_LoadWalkIn"), { hospNum });
    if (found.isEmpty())
        return;
    m_save->setEnabled(true);
    // Field and box names go together: LastName fills txtLastName. A field added here needs a box
    // registered under "txt" plus its name.
    for (const char *field : { "HospNum", "LastName", "FirstName", "MiddleName", "Age", "Address1",
             "Address2", "Address3", "ZipCode" }) {
        const QString name = QLatin1String(field);
        const QString control
            = name == QLatin1String("HospNum") ? QStringLiteral("txtHospNum") : QStringLiteral("txt") + name;
        box(control)->setText(found.text(0, name));
    }
    // The first ten characters carry the date, so a stored 1990-05-17 00:00:00 is read as
    // 1990-05-17. Text that is not such a date leaves the box empty.
    const QDate birth = QDate::fromString(found.text(0, u"BirthDate").left(10), Qt::ISODate);
    box(QStringLiteral("dtpBirthDate"))->setText(birth.isValid() ? Vb::FormatMDY(birth) : QString());
    // What is not recorded shows nothing picked, and stays unrecorded unless the user picks.
    m_storedSex = found.text(0, u"Sex");
    // The list here has the order of the combo box, so M selects MALE at 0 and F selects FEMALE at
    // 1. For other values indexOf() gives -1, which picks nothing.
    m_sex->setCurrentIndex(QStringList { QStringLiteral("M"), QStringLiteral("F") }.indexOf(m_storedSex));
    m_storedCivil = found.text(0, u"CivilStatusId");
    bool known = false;
    // "2" selects MARRIED, while empty text, a word or a number such as 9 gives -1. The stored
    // text is kept in m_storedCivil for the save.
    const int civil = m_storedCivil.trimmed().toInt(&known);
    m_civil->setCurrentIndex(known && civil >= 0 && civil < Civil.size() ? civil : -1);
    // Must come last. Taken any earlier, the values filled in after it would look like edits by
    // the user.
    m_loaded = entered();
}

// Collects eleven texts in a fixed order, nine boxes and two combo boxes, so that two calls can be
// compared as lists. The hospital number is left out because the user cannot change it. A box
// missing here would have its edits neither noticed nor saved.
QStringList frmWalkInUpdate::entered() const
{
    QStringList values;
    for (const char *name : { "txtLastName", "txtFirstName", "txtMiddleName", "dtpBirthDate", "txtAge",
             "txtAddress1", "txtAddress2", "txtZipCode", "txtAddress3" })
        values << box(QLatin1String(name))->text();
    values << m_sex->currentText() << m_civil->currentText();
    return values;
}

// A loaded patient gives a list of eleven texts, even if they are all empty, so an empty m_loaded
// can stand for nothing loaded.
bool frmWalkInUpdate::editUnsaved() const
{
    return !m_loaded.isEmpty() && entered() != m_loaded;
}

// Checks the entries, asks for authorisation where it is required, writes the patient and goes
// back to a fresh search. The checks come first, so nobody is asked to authorise an entry that
// would be refused. Each early return keeps the edits in the boxes.
void frmWalkInUpdate::cmdSave_Click()
{
    Globals &g = G();
    const QString hospNum = box(QStringLiteral("txtHospNum"))->text();
    if (hospNum.trimmed().isEmpty())
        return;
    // An empty birth date stays empty; one typed must be a date that can be a birth date.
    QLineEdit *birthBox = box(QStringLiteral("dtpBirthDate"));
    // Stays invalid when the box is blank, and the update below then sends empty text for the
    // date.
    QDate birth;
    if (!birthBox->text().trimmed().isEmpty()) {
        // No value means that the typed text was not accepted as a date, and the save stops there.
        const std::optional<QDate> typed = DateBoxes::read(birthBox, windowTitle());
        if (!typed)
            return;
        // Today itself is accepted, so a newborn can be entered.
        if (*typed > Clock::today()) {
            Ui::MsgBox(
                QStringLiteral("The birth date cannot be later than today."), Ui::Exclamation, windowTitle());
            birthBox->setFocus();
            return;
        }
        birth = *typed;
    }
    if (g.gLoginIDRequired && !ModFunc::AdminAuthorize())
        return;
    const auto text = [this](const char *name) { return Vb::ToBackQuote(box(QLatin1String(name))->text()); };
    const SqlConnection &c = CurrentConnection();
    // Read after the authorisation above, so that a required login records the verified employee.
    // Otherwise the current user is recorded, or empty text when there is none.
    const QString acting = g.gLoginIDRequired ? g.gVerifiedEmployeeCode
                                              : (g.gCurrentUser ? g.gCurrentUser->employeecode() : QString());
    // With nothing picked, the stored value goes back unchanged. Otherwise the first letter is
    // sent, M for MALE and F for FEMALE, so a new entry in the combo box would need its own
    // distinct initial.
    const QString sex = m_sex->currentIndex() < 0 ? m_storedSex : m_sex->currentText().left(1);
    // The same rule for the civil status: the stored text if nothing is picked, else the position,
    // so SEPARATED is sent as 4.
    const QString civil
        = m_civil->currentIndex() < 0 ? m_storedCivil : QString::number(m_civil->currentIndex());
    c.serialised([&] {
        // A walk-in saved as it was loaded has nothing to write.
        if (entered() != m_loaded)
            c.callProc(QStringLiteral("PATIENT_DATA..spGlobal_UpdateWalkIn"),
                { hospNum, text("txtLastName"), text("txtFirstName"), text("txtMiddleName"),
                    birth.isValid() ? Vb::FormatMDY(birth) : QString(), text("txtAge"), sex, civil,
                    text("txtAddress1"), text("txtAddress2"), text("txtZipCode") });
        // Outside the test above, so a save without changes is still recorded under the acting
        // employee.
        c.callProc(QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate"),
            { acting, g.gSectionForm, QStringLiteral("SAVE EDITED WALK-IN DATA; WALKINNUM:") + hospNum });
    });
    clsFunction::Update_LogFile(g.gLogUserCode, QStringLiteral("Click Save; "));
    Ui::MsgBox(QStringLiteral("Patient's information has been updated."), Ui::Information);
    // The boxes are emptied before the search is repeated. The tab changes before Search() too,
    // because that ends by putting the focus in the search box.
    ClearWalkIn();
    m_tabs->setCurrentIndex(0);
    Search();
}

// Empties the edit tab after a save. The two combo boxes keep their choice, which does no harm,
// since LoadWalkIn() sets both for the next patient.
void frmWalkInUpdate::ClearWalkIn()
{
    for (const char *name : { "txtHospNum", "txtLastName", "txtFirstName", "txtMiddleName", "txtAge",
             "txtAddress1", "txtAddress2", "txtAddress3", "txtZipCode", "dtpBirthDate" })
        box(QLatin1String(name))->clear();
    // Nothing is loaded: a save would have no patient to write to.
    m_save->setEnabled(false);
    // An empty snapshot tells editUnsaved() that nothing is loaded, so closing the window now asks
    // no question.
    m_loaded.clear();
}

// Brings the age in line with the birth date when the date box is left. With 34 in the age box and
// a date that gives 35, the user is told and the box is set to 35. Leaving the date box again then
// finds the two equal and stays silent. A blank or unreadable date changes nothing.
void frmWalkInUpdate::AgeCheck()
{
    const QDate birth = WalkIn::birthDate(box(QStringLiteral("dtpBirthDate"))->text());
    if (!birth.isValid())
        return;
    const int years = WalkIn::age(birth, Clock::today());
    if (int(Vb::Val(box(QStringLiteral("txtAge"))->text())) == years)
        return;
    Ui::MsgBox(
        QStringLiteral("The patient's age will be updated to ") + QString::number(years) + QLatin1Char('.'),
        Ui::OKOnly, QString());
    box(QStringLiteral("txtAge"))->setText(QString::number(years));
}

// Sets the zip code and the town from one picked address, so the two agree. A cancelled pick
// leaves both as they were.
void frmWalkInUpdate::ZipCodePick(const QString &criteria)
{
    const auto picked = WalkIn::pickAddress(criteria);
    if (!picked)
        return;
    box(QStringLiteral("txtZipCode"))->setText(picked->ResultCode);
    box(QStringLiteral("txtAddress3"))->setText(WalkIn::townAndProvince(*picked));
    // A disabled or hidden button cannot usefully take the focus, so it stays where it was in that
    // case.
    if (m_save->isEnabled() && m_save->isVisible())
        m_save->setFocus();
}

void frmWalkInUpdate::cmdClose_Click()
{
    clsFunction::Update_LogFile(G().gLogUserCode, WalkInUpdateExitText);
    reject();
}

// QDialog sends Escape and the title bar's close through here as well. Returning without calling
// QDialog::reject() keeps the window open with the edits in place. The question comes up only when
// editUnsaved() is true.
void frmWalkInUpdate::reject()
{
    // However the window is closed, an edited walk-in is not dropped without the question.
    if (editUnsaved()
        && Ui::MsgBox(QStringLiteral("Current entry will not be saved! Do you want to continue?"),
               Ui::YesNo | Ui::Question)
            != Ui::Yes)
        return;
    QDialog::reject();
}

// QDialog::reject() calls done(), so a closing window gets here after the question about unsaved
// edits has been settled.
void frmWalkInUpdate::done(int result)
{
    clsFunction::Update_LogFile(G().gLogUserCode, WalkInUpdateExitText);
    QDialog::done(result);
}

// Handles the keys of the grid and the text boxes, and the moment the birth date box loses the
// focus. Returning true consumes a key; the rest goes on to QDialog.
bool frmWalkInUpdate::eventFilter(QObject *watched, QEvent *event)
{
    // The event is not consumed: it goes on to the base class below, so the box still finishes
    // losing its focus.
    if (watched == box(QStringLiteral("dtpBirthDate")) && event->type() == QEvent::FocusOut)
        AgeCheck();
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == m_grid) {
        // Enter on the grid does the same as the Edit button, and only while that button is
        // enabled.
        if (enter && m_edit->isEnabled()) {
            UserAction::run([this] { cmdEdit_Click(); });
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    auto *e = qobject_cast<QLineEdit *>(watched);
    if (!e)
        return QDialog::eventFilter(watched, event);
    // Down leaves the search box for the grid, where the arrow keys choose a row and Enter opens
    // it.
    if (e == box(QStringLiteral("txtSearch")) && key->key() == Qt::Key_Down) {
        m_grid->setFocus();
        return true;
    }
    if (enter) {
        // Enter depends on the box: it searches from the search box, opens the address list from
        // the zip code box, and elsewhere moves to the next field.
        if (e == box(QStringLiteral("txtSearch")))
            UserAction::run([this] { Search(); });
        else if (e == box(QStringLiteral("txtZipCode")))
            UserAction::run([this, e] { ZipCodePick(e->text()); });
        else
            focusNextChild();
        return true;
    }
    // Small letters become capitals as they are typed, except in the age box. insert() replaces
    // selected text and keeps to the box's maximum length.
    if (e != box(QStringLiteral("txtAge")) && key->text().size() == 1 && key->text().at(0).isLower()) {
        e->insert(key->text().toUpper());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
