/*
 * Lets the user find a patient and leaves the chosen numbers in public fields for the code that
 * opened the window. Form_Load sets the controls from those fields and the stored settings and may
 * run a first search; cmdSearch_Click turns the controls into a group and a field, and PatientList
 * fills the grid from gAssessInfo(). cmdOK_Click checks the pick against the current section's
 * flag before it accepts. Both accept() and reject() end in done(), which copies the fields to one
 * static record that the next window's constructor reads back. An opener therefore has to set its
 * fields after construction and before Form_Load.
 */
#include "frmPatientList.h"

#include "BusyCursor.h"
#include "ColorScheme.h"
#include "Departments.h"
#include "Globals.h"
#include "ListWindows.h"
#include "Pickers.h"
#include "ReadableValues.h"
#include "Rows.h"
#include "RowsModel.h"
#include "Settings.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "UserAction.h"
#include "Windows.h"
#include "clsAssessInfo.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString App = QStringLiteral("KORVANRADIOLOGY");

// The values one showing leaves for the next: the window is made anew for every showing.
struct Remembered
{
    // These fields mirror public fields of the window. A new one must also be added to the
    // constructor and to saveState(), or it will not carry over; DrugID and WalkInNumber are left
    // out and start empty in each new window.
    QString SearchString;
    QString SearchingForm;
    int ListOption = 0;
    bool ComboBoxEnable = false;
    bool showCurrentRegistration = false;
    int SearchField = 0;
    QString HospNumber;
    QString Idnumber;
    bool isCancel = false;
    QString SearchOption1;
    bool SearchNow = false;
};

// One record serves the whole program. It is built at the first call with the defaults above, so
// the first window starts with empty numbers and group 0.
Remembered &remembered()
{
    static Remembered r;
    return r;
}

// Whether a section flag of an admission is the Boolean true (-1 as a number); the 1 of an
// out-patient registration is not.
bool isTrue(const QVariant &flag)
{
    if (flag.typeId() == QMetaType::Bool)
        return flag.toBool();
    // A value of another type is judged by its text: "-1" and "True" count as set, while "1", "0"
    // and a null value, whose text is empty, do not.
    const QString text = flag.toString().trimmed();
    return text == QLatin1String("-1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// The column of the registration lookup that holds the section's flag; empty for a section
// word that has none.
QString flagColumn(const QString &sectionWord)
{
    // The names on the right must match the columns and aliases selected in registrationFlags(),
    // because cmdOK_Click looks the flag up by them. "MAMMO", for example, leads to OkeyMammo,
    // which is the alias given there to OkeyMM.
    static const QHash<QString, QString> columns {
        { QStringLiteral("XRAY"), QStringLiteral("OkeyXray") },
        { QStringLiteral("CTSCAN"), QStringLiteral("OkeyCT") },
        { QStringLiteral("ULTRA"), QStringLiteral("OkeyUltra") },
        { QStringLiteral("MRI"), QStringLiteral("OkeyMRI") },
        { QStringLiteral("MAMMO"), QStringLiteral("OkeyMammo") },
        { QStringLiteral("OBULTRA"), QStringLiteral("OkeyOB") },
        { QStringLiteral("NUCLEAR"), QStringLiteral("OkeyNu") },
    };
    return columns.value(sectionWord);
}

// The section flags of an admission, or every flag 1 for an out-patient registration; no row
// for any other number.
Rows registrationFlags(const QString &registrationNumber)
{
    const SqlConnection &c = CurrentConnection();
    const Rows admission = c.query(
        QStringLiteral(
            "SELECT IDNum, OkeyXray, OkeyCT, OkeyUltra, OkeyMRI, COALESCE(OkeyMM, '0') AS OkeyMammo, "
            "OkeyOB, OkeyNu FROM PATIENT_DATA.tbPatient2 WHERE IDNum = ?"),
        { registrationNumber });
    // The admission wins: tbOutPatient is asked only when tbPatient2 has no row for the number.
    // The constant 1s below give both results the same flag columns, and since isTrue() does not
    // accept 1, no flag can refuse an out-patient.
    if (!admission.isEmpty())
        return admission;
    return c.query(QStringLiteral("SELECT IDNum, 1 AS OkeyXray, 1 AS OkeyCT, 1 AS OkeyUltra, 1 AS OkeyMRI, "
                                  "1 AS OkeyMammo, 1 AS OkeyOB, 1 AS OkeyNu FROM PATIENT_DATA.tbOutPatient "
                                  "WHERE IDNum = ?"),
        { registrationNumber });
}

// Enter and Up arrow in the grid: Enter picks; Up or Page Up on the first row returns to the
// search box (at once when the row was reached by a click or on entering the grid, at the
// second press when reached by the keys).
class GridKeys : public QObject
{
public:
    // The grid is the parent, so the filter is deleted along with it and needs no owner in the
    // window.
    GridKeys(QTableView *grid, QLineEdit *search, std::function<void()> select)
        : QObject(grid)
        , m_grid(grid)
        , m_search(search)
        , m_select(std::move(select))
    {
    }
    // Holds 1 when the next Up on the first row should leave the grid. It is public because the
    // click handler in connectList() sets it too.
    int counter = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The event is only observed here; the function still returns false for it, so the grid
        // handles its focus as usual.
        if (event->type() == QEvent::FocusIn && RowsView::currentRow(m_grid) == 0)
            counter = 1;
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Returning true keeps the key from the grid and from the dialog behind it, so one
            // press makes one pick.
            m_select();
            return true;
        }
        // The row is tested before the grid moves, so the press that arrives on row 0 is not
        // counted. After a click on row 2 (counter 0), two presses of Up reach row 0, the third
        // sets the counter to 1 and the fourth moves to the search box.
        if ((key == Qt::Key_Up || key == Qt::Key_PageUp) && RowsView::currentRow(m_grid) == 0) {
            if (counter == 1) {
                counter = 0;
                m_search->setFocus();
            } else {
                ++counter;
            }
            return true;
        }
        return false;
    }

private:
    QTableView *m_grid;
    QLineEdit *m_search;
    std::function<void()> m_select;
};

// The headings of the empty grid.
Rows designHeadings()
{
    // Used both before the first search and after one that finds nothing, so the grid keeps its
    // headings while it has no rows.
    return Rows({ QStringLiteral("Admission No. "), QStringLiteral("Hospital No. "),
        QStringLiteral("Last Name "), QStringLiteral("First Name "), QStringLiteral("Middle Name ") });
}

} // namespace

frmPatientList::frmPatientList(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPatientList"));
    setWindowTitle(QStringLiteral(" "));
    // Starting from the last showing's values is what lets a caller read the earlier pick after a
    // cancel. Anything the opener assigns after construction replaces them.
    const Remembered &r = remembered();
    SearchString = r.SearchString;
    SearchingForm = r.SearchingForm;
    ListOption = r.ListOption;
    ComboBoxEnable = r.ComboBoxEnable;
    showCurrentRegistration = r.showCurrentRegistration;
    SearchField = r.SearchField;
    HospNumber = r.HospNumber;
    Idnumber = r.Idnumber;
    isCancel = r.isCancel;
    SearchOption1 = r.SearchOption1;
    SearchNow = r.SearchNow;

    m_Label6 = new QLabel(QStringLiteral("Patient List"));
    m_Label6->setObjectName(QStringLiteral("Label6"));
    auto *body = new QHBoxLayout;
    body->addWidget(buildSearchFrame());
    body->addWidget(buildListFrame(), 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_Label6);
    layout->addLayout(body, 1);
    resize(900, 500);
    // The signals are connected only after both frames are built, since the handlers use widgets
    // from each of them.
    connectSearch();
    connectList();
}

// The left frame: the patient type, the search option, the search text and the buttons.
QWidget *frmPatientList::buildSearchFrame()
{
    m_cmbPatientCode = new QComboBox;
    m_cmbPatientCode->setObjectName(QStringLiteral("cmbPatientCode"));
    // The order matters: chosenGroup() and refreshHeading() take index 0 as confined patients, and
    // Form_Load sets the index by number.
    m_cmbPatientCode->addItems(
        { QStringLiteral("Confined Patients"), QStringLiteral("OPD/Regular Patients") });
    m_chkCurrentt = new QCheckBox(QStringLiteral("CURRENT REGISTRATION"));
    m_chkCurrentt->setObjectName(QStringLiteral("chkCurrentt"));
    m_optHosp = new QRadioButton(QStringLiteral("&HospNo."));
    m_optHosp->setObjectName(QStringLiteral("optHosp"));
    m_optAdm = new QRadioButton(QStringLiteral("&AdmNo."));
    m_optAdm->setObjectName(QStringLiteral("optAdm"));
    m_optLastName = new QRadioButton(QStringLiteral("&Lastname"));
    m_optLastName->setObjectName(QStringLiteral("optLastName"));
    // Checked before connectSearch() attaches the toggled handlers, so this default neither writes
    // a setting nor moves the focus.
    m_optLastName->setChecked(true);
    auto *options = new QButtonGroup(this);
    options->addButton(m_optHosp);
    options->addButton(m_optAdm);
    options->addButton(m_optLastName);
    m_txtSearch = new QLineEdit;
    m_txtSearch->setObjectName(QStringLiteral("txtSearch"));
    auto *cmdSearch = PickList::makeButton(QStringLiteral("Search"), "cmdSearch");
    auto *cmdOK = PickList::makeButton(QStringLiteral("&Select"), "cmdOK");
    auto *cmdCancel = PickList::makeButton(QStringLiteral("&Close"), "cmdCancel");
    m_cmdAddWalkIn = PickList::makeButton(QStringLiteral("Add Walkin"), "cmdAddWalkIn");

    auto *fraSearch0 = new QGroupBox;
    fraSearch0->setObjectName(QStringLiteral("fraSearch0"));
    auto *left = new QVBoxLayout(fraSearch0);
    left->addWidget(new QLabel(QStringLiteral("1. Select Patient Type:")));
    left->addWidget(m_cmbPatientCode);
    left->addWidget(m_chkCurrentt);
    left->addWidget(new QLabel(QStringLiteral("2. Select Search Option:")));
    auto *Frame3 = new QGroupBox;
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto *optionLayout = new QVBoxLayout(Frame3);
    optionLayout->addWidget(m_optHosp);
    optionLayout->addWidget(m_optAdm);
    optionLayout->addWidget(m_optLastName);
    left->addWidget(Frame3);
    left->addWidget(m_txtSearch);
    left->addWidget(cmdSearch);
    left->addWidget(cmdOK);
    left->addWidget(cmdCancel);
    left->addWidget(m_cmdAddWalkIn);
    left->addStretch();
    connect(cmdSearch, &QPushButton::clicked, this, UserAction::guarded([this] { cmdSearch_Click(); }));
    connect(cmdOK, &QPushButton::clicked, this, UserAction::guarded([this] { cmdOK_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(m_cmdAddWalkIn, &QPushButton::clicked, this, [this] { cmdAddWalkIn_Click(); });
    return fraSearch0;
}

// The right frame: the list of patients found.
QWidget *frmPatientList::buildListFrame()
{
    m_flexMSHList = RowsView::make(QStringLiteral("flexMSHList"), this);
    Ui::keepColumnsInSight(m_flexMSHList);
    PickList::emphasizeCurrentCell(m_flexMSHList);
    // The view's own sorting stays off because a click on a heading calls ModFunc::SortGrid,
    // connected in connectList().
    m_flexMSHList->setSortingEnabled(false);
    RowsView::model(m_flexMSHList)->setRows(designHeadings());
    auto *fraSearch1
        = new QGroupBox(QStringLiteral("Select A Patient from the grid then click SELECT button."));
    fraSearch1->setObjectName(QStringLiteral("fraSearch1"));
    auto *right = new QVBoxLayout(fraSearch1);
    right->addWidget(m_flexMSHList);
    m_lblNotFound = new QLabel(fraSearch1);
    m_lblNotFound->setObjectName(QStringLiteral("lblNotFound"));
    m_lblNotFound->hide();
    right->addWidget(m_lblNotFound);
    return fraSearch1;
}

void frmPatientList::connectSearch()
{
    // Search letters are upper-cased as they are typed.
    connect(m_txtSearch, &QLineEdit::textEdited, this, [this](const QString &text) {
        // setText() puts the cursor at the end, so its place is kept and restored; otherwise a
        // letter typed in the middle of a word would send the next one to the end. setText() does
        // not emit textEdited, so the handler does not call itself.
        const int at = m_txtSearch->cursorPosition();
        m_txtSearch->setText(text.toUpper());
        m_txtSearch->setCursorPosition(at);
    });
    connect(m_txtSearch, &QLineEdit::returnPressed, this, UserAction::guarded([this] { cmdSearch_Click(); }));
    connect(m_cmbPatientCode, &QComboBox::currentIndexChanged, this, [this] { patientTypeChosen(); });
    connect(m_chkCurrentt, &QCheckBox::toggled, this, [this](bool on) {
        // This also runs when Form_Load ticks the box, and then simply stores the "1" that was
        // just read.
        Settings::SaveSetting(App, QStringLiteral("CURRENTREGSETTINGS"), QStringLiteral("ISENABLED"),
            QLatin1String(on ? "1" : "0"));
        patientTypeChosen();
    });
    connect(m_optAdm, &QRadioButton::toggled, this, [](bool on) {
        // A change of option emits toggled twice, once for the button going off and once for the
        // one going on; only the latter may write the setting.
        if (on)
            Settings::SaveSetting(App, QStringLiteral("OPTIONSETTINGS"),
                QStringLiteral("HOSP/IDNUM/LASTNAME"), QStringLiteral("2"));
    });
    connect(m_optLastName, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        Settings::SaveSetting(App, QStringLiteral("OPTIONSETTINGS"), QStringLiteral("HOSP/IDNUM/LASTNAME"),
            QStringLiteral("3"));
        m_txtSearch->setFocus();
    });
}

void frmPatientList::connectList()
{
    // Down arrow in the search box goes to the grid.
    m_txtSearch->installEventFilter(this);
    auto *keys = new GridKeys(m_flexMSHList, m_txtSearch, UserAction::guarded([this] { cmdOK_Click(); }));
    m_flexMSHList->installEventFilter(keys);
    connect(m_flexMSHList, &QTableView::doubleClicked, this,
        UserAction::guarded([this](const QModelIndex &index) {
            const RowsModel *model = RowsView::model(m_flexMSHList);
            // A double-click picks only when the hospital number in the second column has at least
            // two characters, so a row with a blank or one-character value there is ignored.
            if (model->columnCount() > 1 && model->index(index.row(), 1).data().toString().size() > 1)
                cmdOK_Click();
        }));
    // A click on the first row arms the counter, so a single Up then returns to the search box; a
    // click on a lower row clears it.
    connect(m_flexMSHList, &QTableView::clicked, this,
        [keys](const QModelIndex &index) { keys->counter = index.row() == 0 ? 1 : 0; });
    connect(m_flexMSHList->horizontalHeader(), &QHeaderView::sectionClicked, this,
        [this](int column) { ModFunc::SortGrid(qint16(column), m_flexMSHList); });
}

frmPatientList::~frmPatientList() = default;

void frmPatientList::Form_Load()
{
    // Setting the combo box and the check box below emits their signals. While this flag is set,
    // patientTypeChosen() leaves m_walkIns alone, so the walk-in list asked for by the opener
    // survives the loading.
    m_loading = true;
    if (G().gColorScheme) {
        const ColorScheme scheme = ColorScheme::stored();
        ColorScheme::paintBackground(m_Label6, scheme.band);
        ColorScheme::paintText(m_Label6, scheme.other);
    }
    DrugID.clear();
    if (!SearchString.isEmpty())
        m_txtSearch->setText(SearchString);
    // Opened for walk-in patients, the list lists them, so that a returning walk-in is found
    // again instead of being registered twice, until the user chooses another patient type.
    m_walkIns = ListOption == 1;
    // The button depends on two conditions: it is enabled only for ListOption 1 and, further down,
    // visible only when gWalkIn is set.
    m_cmdAddWalkIn->setEnabled(ListOption == 1);
    m_cmbPatientCode->setCurrentIndex(ListOption == 4 || ListOption == 1 ? 1 : 0);
    m_cmbPatientCode->setEnabled(ComboBoxEnable);
    if (SearchField == 1)
        m_optHosp->setChecked(true);
    else if (SearchField == 2)
        m_optAdm->setChecked(true);
    else
        m_optLastName->setChecked(true);
    m_cmdAddWalkIn->setVisible(G().gWalkIn);
    // Without a stored setting the box is ticked, so a first use lists current registrations only,
    // unless the window was opened for walk-ins.
    m_chkCurrentt->setChecked(Settings::GetSetting(App, QStringLiteral("CURRENTREGSETTINGS"),
                                  QStringLiteral("ISENABLED"), QStringLiteral("1"))
        == QLatin1String("1"));
    // Called directly because the signals above fire only on a change; a combo box already at
    // index 0 would otherwise leave the heading unset.
    refreshHeading();
    m_loading = false;
    // Searching comes last because it reads the controls set above. It also rewrites ListOption:
    // an initial 0 becomes 3 with the current box ticked and 6 without, while 1 stays 1.
    if (Settings::GetSetting(
            App, QStringLiteral("AUTOSEARCHING"), QStringLiteral("ISENABLED"), QStringLiteral("1"))
        == QLatin1String("1"))
        cmdSearch_Click();
}

int frmPatientList::chosenGroup() const
{
    // The walk-in mode overrides both controls. Otherwise the two combine: out-patients give 4
    // with the current box ticked and 5 without it.
    if (m_walkIns)
        return 1;
    const bool confined = m_cmbPatientCode->currentIndex() == 0;
    if (m_chkCurrentt->isChecked())
        return confined ? 3 : 4;
    return confined ? 6 : 5;
}

void frmPatientList::patientTypeChosen()
{
    // Any choice made by the user ends the walk-in mode for this window. Only the mode and the
    // heading change here; the rows stay until the next search.
    if (!m_loading)
        m_walkIns = false;
    refreshHeading();
}

void frmPatientList::refreshHeading()
{
    if (m_walkIns) {
        m_Label6->setText(QStringLiteral("Walk-in Patient List"));
        return;
    }
    QString heading = m_cmbPatientCode->currentIndex() == 0 ? QStringLiteral("InPatient List ")
                                                            : QStringLiteral("OutPatient List");
    if (m_chkCurrentt->isChecked())
        heading += QStringLiteral(" - (Currently Registered/Admitted) ");
    m_Label6->setText(heading);
}

void frmPatientList::cmdSearch_Click()
{
    // The choices go into the public fields first, so that done() can save them and the next
    // window opens with the same text and search field.
    ListOption = chosenGroup();
    SearchField = m_optHosp->isChecked() ? 1 : m_optAdm->isChecked() ? 2 : 3;
    SearchString = m_txtSearch->text();
    PatientList(m_txtSearch->text(), ListOption, SearchField);
}

void frmPatientList::PatientList(const QString &text, int group, int field)
{
    BusyCursor busy;
    // An empty optional means that nothing was found; the grid then falls back to its bare
    // headings and the label below it appears.
    const std::optional<Rows> rows = gAssessInfo().PatientList(group, field, text);
    // Painting is off and the grid hidden while rows, hidden columns and widths change, so the
    // half-built list is not drawn. Both must be undone at the end.
    m_flexMSHList->setUpdatesEnabled(false);
    m_flexMSHList->hide();
    RowsModel *model = RowsView::model(m_flexMSHList);
    model->clear();
    model->setRows(rows ? *rows : designHeadings());
    m_lblNotFound->setText(text.trimmed().isEmpty()
            ? QStringLiteral("No patient found.")
            : QStringLiteral("No patient found for \"%1\".").arg(text.trimmed()));
    m_lblNotFound->setVisible(!rows);
    // Each shown column as wide as its heading and its values, so that the list asks its window
    // for no more room than they need.
    for (int column = 0; column < model->columnCount(); ++column)
        m_flexMSHList->setColumnHidden(column, column >= 8 && column <= 11);
    Ui::fitColumnsToValues(m_flexMSHList);
    // Making the first row current lets Select or Enter work right after a search, and lets one Up
    // return to the search box when the grid is entered by the Down arrow.
    if (model->rowCount() > 0)
        RowsView::setCurrentRow(m_flexMSHList, 0);
    m_flexMSHList->setUpdatesEnabled(true);
    m_flexMSHList->show();
}

void frmPatientList::cmdOK_Click()
{
    isCancel = false;
    const RowsModel *model = RowsView::model(m_flexMSHList);
    const int row = RowsView::currentRow(m_flexMSHList);
    // Without a current row the window stays open and keeps the earlier numbers.
    if (row < 0 || model->columnCount() < 2 || model->rowCount() == 0)
        return;
    const QString registration = model->index(row, 0).data().toString();
    const QString hospital = model->index(row, 1).data().toString();
    // A row marked "CASH" in its first column has no registration number to look up, so the
    // hospital number fills both fields and the flag check is skipped.
    if (registration == QLatin1String("CASH")) {
        HospNumber = hospital;
        Idnumber = hospital;
    } else {
        const Rows flags = registrationFlags(registration);
        if (!flags.isEmpty()) {
            const QString column = flagColumn(G().gSectionForm);
            // With the section "CTSCAN", for example, an admission whose OkeyCT is -1 is refused
            // and the list stays open for another pick. A section word without a column skips the
            // check.
            if (!column.isEmpty() && isTrue(flags.value(0, column))) {
                Ui::MsgBox(QStringLiteral("Patient is not Under Cash Basis. Use Post Charges Option."),
                    Ui::Information, QStringLiteral("Message Alert"));
                return;
            }
            HospNumber = hospital;
            Idnumber = registration;
        }
    }
    SearchNow = true;
    SearchOption1 = QString::number(chosenGroup());
    // Must be set before accept(), which calls done(); done() would otherwise record the pick as a
    // cancel.
    m_selected = true;
    accept();
}

void frmPatientList::cmdCancel_Click()
{
    reject();
}

void frmPatientList::cmdAddWalkIn_Click()
{
    // The list closes first, so done() has already saved the old numbers with isCancel true before
    // the walk-in window opens. That is why saveState() has to run again below once a number comes
    // back; an empty number leaves everything as it was.
    reject();
    const Windows::Outcome walkIn
        = Windows::showModal(QStringLiteral("frmWalkIn"), { { QStringLiteral("FromAssessment"), true } });
    const QString number = walkIn.value(QStringLiteral("WalkInNumber")).toString();
    if (number.isEmpty())
        return;
    // The new patient is the pick, for the opener and for the next showing.
    WalkInNumber = number;
    HospNumber = number;
    Idnumber = number;
    saveState();
}

bool frmPatientList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_txtSearch && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down && m_flexMSHList->isEnabled()) {
        // The focus reaches the grid with its current row unchanged. If that is the first row,
        // GridKeys sets its counter to 1, so one Up leads straight back.
        m_flexMSHList->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmPatientList::done(int result)
{
    // Any close that did not come through a completed cmdOK_Click counts as a cancel, including
    // Escape. The flag is then reset, so a window shown again does not inherit the old pick.
    if (!m_selected)
        isCancel = true;
    m_selected = false;
    DrugID.clear();
    // Saved before QDialog::done(), which ends the modal loop and emits the closing signals, so
    // code that runs then already finds the new values in the record.
    saveState();
    QDialog::done(result);
}

void frmPatientList::saveState() const
{
    Remembered &r = remembered();
    r.SearchString = SearchString;
    r.SearchingForm = SearchingForm;
    r.ListOption = ListOption;
    r.ComboBoxEnable = ComboBoxEnable;
    r.showCurrentRegistration = showCurrentRegistration;
    r.SearchField = SearchField;
    r.HospNumber = HospNumber;
    r.Idnumber = Idnumber;
    r.isCancel = isCancel;
    r.SearchOption1 = SearchOption1;
    r.SearchNow = SearchNow;
}
