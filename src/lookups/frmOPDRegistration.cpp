/*
 * Registers an out-patient visit, either for a patient picked from the file or for a new one typed
 * in. The caller sets SearchCriteria and UserID, runs Form_Load and shows the dialog; Valid then
 * tells whether a visit was saved. Form_Load searches the file and uses the outcome to choose
 * between the two panels. On Register, visit gathers the entries into one value, check accepts or
 * refuses it, and save writes it, so the rules and the writing stay apart from the widgets.
 */
#include "frmOPDRegistration.h"

#include "BusyCursor.h"
#include "ColumnLengths.h"
#include "Pickers.h"
#include "RadError.h"
#include "RowsModel.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Vb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QVBoxLayout>

using namespace OPDRegistrationEntry;

namespace {

// Makes one entry box of the new-patient form: names it, limits it by the tbMaster column it is
// meant for, and adds it as a labelled row, which also gives it a parent.
QLineEdit *box(const char *name, const char *column, QFormLayout *form, const QString &label)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    ColumnLengths::limit(edit, QStringLiteral("PATIENT_DATA.tbMaster"), QLatin1String(column));
    form->addRow(label, edit);
    return edit;
}

// A search holding a digit (an admission or hospital number) is no name to start a new
// patient with.
bool looksLikeName(const QString &text)
{
    // Static, so the patterns are built once and not at each call.
    static const QRegularExpression letters(QStringLiteral("[A-Za-z]"));
    static const QRegularExpression digits(QStringLiteral("[0-9]"));
    // "CRUZ, ANA" passes; "12345" has no letter and "A-12" has a digit, so both fail. An empty
    // search fails too.
    return text.contains(letters) && !text.contains(digits);
}

} // namespace

frmOPDRegistration::frmOPDRegistration(const SqlConnection &connection, QWidget *parent)
    : QDialog(parent)
    , m_connection(connection)
{
    setObjectName(QStringLiteral("frmOPDRegistration"));
    setWindowTitle(QStringLiteral("Out-Patient Registration"));
    setWindowFlags(windowFlags() & ~Qt::WindowMinMaxButtonsHint);
    const PickList::Band band = PickList::makeBand(QStringLiteral("Out-Patient Registration"));
    m_band = band.band;
    m_lblTitle = band.title;

    m_optExisting = new QRadioButton(QStringLiteral("Patient on &file"));
    m_optExisting->setObjectName(QStringLiteral("optExisting"));
    m_optNew = new QRadioButton(QStringLiteral("&New patient"));
    m_optNew->setObjectName(QStringLiteral("optNew"));

    m_fraExisting = new QGroupBox(QStringLiteral("Patient on File"));
    m_fraExisting->setObjectName(QStringLiteral("fraExisting"));
    m_txtSearch = new QLineEdit;
    m_txtSearch->setObjectName(QStringLiteral("txtSearch"));
    m_txtSearch->setPlaceholderText(QStringLiteral("Last name, first name or hospital number"));
    m_grdPatients = RowsView::make(QStringLiteral("grdPatients"), this);
    QList<RowsModel::Column> columns;
    // Field, heading and width in twips of each list column. visit reads the hospital number back
    // by the field name HospNum, so that one must stay as it is.
    for (const auto &[field, heading, twips] : { std::tuple { "HospNum", "Hosp #", 1100 },
             std::tuple { "LastName", "Last Name", 1900 }, std::tuple { "FirstName", "First Name", 1900 },
             std::tuple { "MiddleName", "Middle Name", 1700 } }) {
        RowsModel::Column c;
        c.field = QLatin1String(field);
        c.heading = QLatin1String(heading);
        c.widthTwips = twips;
        columns.append(c);
    }
    RowsView::model(m_grdPatients)->setColumns(columns);
    auto *existing = new QVBoxLayout(m_fraExisting);
    existing->addWidget(m_txtSearch);
    existing->addWidget(m_grdPatients, 1);

    m_fraNew = new QGroupBox(QStringLiteral("New Patient"));
    m_fraNew->setObjectName(QStringLiteral("fraNew"));
    auto *form = new QFormLayout(m_fraNew);
    m_txtLastName = box("txtLastName", "LastName", form, QStringLiteral("Last name"));
    m_txtFirstName = box("txtFirstName", "FirstName", form, QStringLiteral("First name"));
    m_txtMiddleName = box("txtMiddleName", "MiddleName", form, QStringLiteral("Middle name"));
    m_cmbSex = new QComboBox;
    m_cmbSex->setObjectName(QStringLiteral("cmbSex"));
    // The blank first entry stands for "not chosen yet": Form_Load returns to index 0, and the
    // entry then yields an empty code. The captions are for the user; visit takes the M or F
    // stored as item data.
    m_cmbSex->addItem(QString(), QString());
    m_cmbSex->addItem(QStringLiteral("Male"), QStringLiteral("M"));
    m_cmbSex->addItem(QStringLiteral("Female"), QStringLiteral("F"));
    form->addRow(QStringLiteral("Sex"), m_cmbSex);
    m_txtBirthDate = box("txtBirthDate", "BirthDate", form, QStringLiteral("Birth date"));
    m_txtBirthDate->setPlaceholderText(QStringLiteral("MM/DD/YYYY"));
    // Ten characters is the length of MM/DD/YYYY. It must follow the call to box, which sets a
    // limit from the column that this one replaces.
    m_txtBirthDate->setMaxLength(10);
    m_cmbCivilStatus = new QComboBox;
    m_cmbCivilStatus->setObjectName(QStringLiteral("cmbCivilStatus"));
    // These have no item data: the caption itself is the value that visit passes on.
    m_cmbCivilStatus->addItems({ QString(), QStringLiteral("SINGLE"), QStringLiteral("MARRIED"),
        QStringLiteral("WIDOWED"), QStringLiteral("SEPARATED") });
    form->addRow(QStringLiteral("Civil status"), m_cmbCivilStatus);
    m_txtTelNum = box("txtTelNum", "TelNum", form, QStringLiteral("Telephone"));
    m_txtHouseStreet = box("txtHouseStreet", "HouseStreet", form, QStringLiteral("House and street"));
    m_txtBarangay = box("txtBarangay", "Barangay", form, QStringLiteral("Barangay"));
    m_txtTown = box("txtTown", "Town", form, QStringLiteral("Town"));
    m_txtProvince = box("txtProvince", "Province", form, QStringLiteral("Province"));

    m_chkER = new QCheckBox(QStringLiteral("&Emergency room visit"));
    m_chkER->setObjectName(QStringLiteral("chkER"));
    auto *cmdRegister = PickList::makeButton(QStringLiteral("&Register"), "cmdRegister");
    auto *cmdCancel = PickList::makeButton(QStringLiteral("&Cancel"), "cmdCancel");

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(band.band);
    auto *choice = new QHBoxLayout;
    choice->addWidget(m_optExisting);
    choice->addWidget(m_optNew);
    choice->addStretch();
    layout->addLayout(choice);
    auto *panels = new QHBoxLayout;
    panels->addWidget(m_fraExisting, 3);
    panels->addWidget(m_fraNew, 2);
    layout->addLayout(panels, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_chkER);
    bottom->addStretch();
    bottom->addWidget(cmdRegister);
    bottom->addWidget(cmdCancel);
    layout->addLayout(bottom);
    resize(900, 480);

    for (QLineEdit *name : { m_txtSearch, m_txtLastName, m_txtFirstName, m_txtMiddleName })
        PickList::upperCaseTyping(name);
    PickList::onSearchKeys(m_txtSearch, m_grdPatients, [this] { LoadList(); });
    // One connection serves both buttons: they exclude each other, so switching between them
    // changes this one either way.
    connect(m_optExisting, &QRadioButton::toggled, this, [this] { showChoice(); });
    connect(cmdRegister, &QPushButton::clicked, this, [this] { cmdRegister_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

// Clears whatever an earlier showing left behind, then prepares the dialog from SearchCriteria,
// which must be set before the call.
void frmOPDRegistration::Form_Load()
{
    PickList::applyColourScheme(this, { m_band, m_lblTitle });
    // Reset first, so a dialog closed by its frame counts as not registered.
    Valid = false;
    m_registered = {};
    for (QLineEdit *edit : { m_txtLastName, m_txtFirstName, m_txtMiddleName, m_txtBirthDate, m_txtTelNum,
             m_txtHouseStreet, m_txtBarangay, m_txtTown, m_txtProvince })
        edit->clear();
    m_cmbSex->setCurrentIndex(0);
    m_cmbCivilStatus->setCurrentIndex(0);
    m_chkER->setChecked(false);
    const QString search = SearchCriteria.trimmed().toUpper();
    m_txtSearch->setText(search);
    // LoadList reads the search box, so the text has to be in it by now.
    LoadList();
    // Nobody on file answers the search: it is most likely a new patient's name.
    const bool found = RowsView::model(m_grdPatients)->rowCount() > 0;
    // The part before the first comma becomes the last name: "CRUZ, ANA" gives "CRUZ", and the
    // first name is left for the user. Without a comma the whole text is taken.
    if (!found && looksLikeName(search))
        m_txtLastName->setText(search.section(QLatin1Char(','), 0, 0).trimmed());
    (found ? m_optExisting : m_optNew)->setChecked(true);
    // Called directly because the signal may not come: on a first showing that starts with a new
    // patient, m_optExisting goes from unchecked to unchecked and emits nothing.
    showChoice();
}

void frmOPDRegistration::LoadList()
{
    BusyCursor busy;
    // Stored names keep an apostrophe as a back-quote: the search is written the same way.
    const QString criterion = Vb::ToBackQuote(m_txtSearch->text()).trimmed();
    // Emptied before the criterion is tested, so a blank search also removes the earlier rows and
    // no patient from them can stay selected.
    RowsView::model(m_grdPatients)->clear();
    // An empty search lists nobody rather than every patient on file.
    if (!criterion.isEmpty())
        PickList::fillInBatches(
            m_grdPatients, m_connection, QStringLiteral("RADIOLOGY..spRadio_RequestMaster"), { criterion });
    RowsView::model(m_grdPatients)->applyLayout(m_grdPatients);
}

// Disables the panel that is not chosen but keeps its contents, so the user can switch back
// without typing again.
void frmOPDRegistration::showChoice()
{
    m_fraExisting->setEnabled(m_optExisting->isChecked());
    m_fraNew->setEnabled(m_optNew->isChecked());
}

// Collects both panels whichever is chosen. A new patient's visit can therefore carry the hospital
// number of a row still current in the list, and newPatient must be read together with it.
Visit frmOPDRegistration::visit() const
{
    Visit v;
    v.newPatient = m_optNew->isChecked();
    const int row = RowsView::currentRow(m_grdPatients);
    // Without a current row the hospital number stays empty.
    if (row >= 0)
        v.hospNum = RowsView::model(m_grdPatients)->text(row, u"HospNum");
    v.patient.lastName = m_txtLastName->text();
    v.patient.firstName = m_txtFirstName->text();
    v.patient.middleName = m_txtMiddleName->text();
    v.patient.sex = m_cmbSex->currentData().toString();
    v.patient.birthDate = m_txtBirthDate->text();
    v.patient.civilStatus = m_cmbCivilStatus->currentText();
    v.patient.telNum = m_txtTelNum->text();
    v.patient.houseStreet = m_txtHouseStreet->text();
    v.patient.barangay = m_txtBarangay->text();
    v.patient.town = m_txtTown->text();
    v.patient.province = m_txtProvince->text();
    v.er = m_chkER->isChecked();
    return v;
}

// Finds the box to put right for a refused entry. A missing patient leads to the search box, where
// another one can be looked up. An entry without a box gives null, and the caller then leaves the
// focus alone.
QWidget *frmOPDRegistration::control(Entry entry) const
{
    switch (entry) {
    case Entry::Patient:
        return m_txtSearch;
    case Entry::LastName:
        return m_txtLastName;
    case Entry::FirstName:
        return m_txtFirstName;
    case Entry::Sex:
        return m_cmbSex;
    case Entry::BirthDate:
        return m_txtBirthDate;
    case Entry::None:
        break;
    }
    return nullptr;
}

// Checks, saves, reports and closes, in that order. A refusal or a failed save returns early with
// the dialog open and the entries untouched.
void frmOPDRegistration::cmdRegister_Click()
{
    const Visit v = visit();
    // The server's date serves as today, so the check does not depend on the workstation clock. An
    // empty message in the answer means the visit is accepted.
    const Refusal refusal = check(v, m_connection.serverNow().date());
    if (!refusal.message.isEmpty()) {
        Ui::MsgBox(refusal.message, Ui::Exclamation, windowTitle());
        // Done after the message has been closed, so the cursor is waiting in the box concerned.
        if (QWidget *w = control(refusal.entry))
            w->setFocus();
        return;
    }
    try {
        // If save throws, the assignment does not happen and m_registered keeps the empty value
        // from Form_Load.
        m_registered = save(m_connection, v, UserID);
    } catch (const RadError &e) {
        // Nothing was written: the user may mend the entries and register again.
        Ui::MsgBox(QStringLiteral("The visit was not registered: %1").arg(e.description()), Ui::Critical,
            windowTitle());
        return;
    }
    Ui::MsgBox(QStringLiteral("Registration number %1 was given to the visit of hospital number %2.")
                   .arg(m_registered.idNum, m_registered.hospNum),
        Ui::Information, windowTitle());
    // Set once save has returned, and before accept hands control back to the opener.
    Valid = true;
    accept();
}

void frmOPDRegistration::cmdCancel_Click()
{
    Valid = false;
    reject();
}

// Puts the cursor in the panel that Form_Load chose, the search box or the last name. The other
// panel is disabled and could not take the focus.
void frmOPDRegistration::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    (m_optExisting->isChecked() ? static_cast<QWidget *>(m_txtSearch) : m_txtLastName)->setFocus();
}
