/*
 * Enters, prices and saves an imaging request for an admitted patient. The patient comes from a
 * surname search, or is handed over through IdNum with NursingRequest or SchedRequest set, in
 * which case Form_Load also loads and prices the request's lines. The lines, supplies and mark-ups
 * live in m_entry; the grid widget edits them through its editor, and changes come back through
 * callbacks that refresh the total. The text boxes are shared by name through m_boxes with the
 * ChargeWindow helpers. Save and Save & Print both pass readyToSave and then SaveRequest.
 */
#include "frmInPatient.h"

#include "ActivityLog.h"
#include "Authorisation.h"
#include "BusyCursor.h"
#include "ChargeGridWidget.h"
#include "ChargeWindowParts.h"
#include "ColorScheme.h"
#include "Components.h"
#include "CurrentUser.h"
#include "DepartmentSettings.h"
#include "Departments.h"
#include "DoctorLookups.h"
#include "EmailDetailsPanel.h"
#include "ExamLookups.h"
#include "FileNumberFrame.h"
#include "FloatingPanel.h"
#include "Globals.h"
#include "InPatientPick.h"
#include "InPatientPricing.h"
#include "InPatientSave.h"
#include "MarkupSetup.h"
#include "NamedControls.h"
#include "OutPatientPick.h"
#include "OutPatientVisit.h"
#include "PatientChecks.h"
#include "RadError.h"
#include "ReadableValues.h"
#include "RequestForms.h"
#include "SaveRefusal.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "UserAction.h"
#include "Vb.h"
#include "WindowFit.h"
#include "Windows.h"
#include "clsRadioSearch.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace C = OutPatientColumn;
namespace I = InPatientColumn;

namespace {

// The right under which the main window opens this window; its save asks for it again.
constexpr int InPatientRight = 3;

const QString InPatientOpenText = QStringLiteral("Open In-Patient Request Entry Form; ");
const QString InPatientExitText = QStringLiteral("Exit In-Patient Request Entry Form; ");

// The header boxes a hand-over fills and locks.
const char *const HeaderBoxes[] = { "txtHospNo", "txtAdmNo", "txtSname", "txtFname", "txtMname", "txtRoomNo",
    "txtAdmDate", "txtBirth", "txtAge", "txtHouse", "txtBarangay", "txtTown" };

} // namespace

frmInPatient::frmInPatient(QWidget *parent)
    : ChargeRequestWindow(parent, QStringLiteral("frmInPatient"), caption())
{
    build();
}

frmInPatient::~frmInPatient() = default;

// The order matters beyond the layout: buildButtons ties the e-mail and supplies panels to their
// buttons, so buildPanels has to run before it, and the scrolling is set up once all parts are in
// place.
void frmInPatient::build()
{
    auto *outer = new QVBoxLayout(this);
    buildTitle(outer);
    buildPatient(outer);
    buildDoctorAndTexts(outer);
    buildExams(outer);
    buildPanels(outer);
    buildButtons(outer);
    // On a small screen the form scrolls; its buttons stay in reach.
    WindowFit::scrollAllBut(this, outer, 1);
    resize(1120, 730);
}

void frmInPatient::buildTitle(QVBoxLayout *outer)
{
    namespace W = ChargeWindow;
    m_caption = W::titleLabel(this, QStringLiteral("lblTitle"), caption());
    auto *title = new QHBoxLayout;
    title->addWidget(m_caption);
    title->addStretch();
    m_execPackage = new QLabel(QStringLiteral("Executive Package"), this);
    m_execPackage->setObjectName(QStringLiteral("lblExecPackage"));
    // Hidden until showAdmission finds a package text for the admission.
    m_execPackage->hide();
    title->addWidget(m_execPackage);
    m_itemId = new QLabel(this);
    m_itemId->setObjectName(QStringLiteral("lblItemID"));
    title->addWidget(m_itemId);
    outer->addLayout(title);
}

void frmInPatient::buildPatient(QVBoxLayout *outer)
{
    namespace W = ChargeWindow;
    auto *patient = new QGroupBox(QStringLiteral("Patient"), this);
    auto *pg = new QGridLayout(patient);
    const int placed = W::patientBoxes(pg, patient, m_boxes,
        { { "txtSname", "Last Name " }, { "txtFname", "First Name  " }, { "txtMname", "Middle Name " },
            { "txtHospNo", "Hospital No." }, { "txtAdmNo", "Adm. No." }, { "txtAdmDate", "Adm Date" },
            { "txtRoomNo", "Room No." }, { "txtBirth", "Birth Date" }, { "txtAge", "Age" },
            { "txtAccountName", "Account" }, { "txtPhilhealth", "Philhealth Membership" },
            { "txtHouse", "Hs No./ St." }, { "txtBarangay", "Brgy." }, { "txtTown", "Prov./Town" },
            { "txtGender", "Gender" }, { "txtCivil", "Civil Status" }, { "txtCSlip", "ChargeSlip No.:" } },
        [](const QString &name) {
            return name == QLatin1String("txtSname") || name == QLatin1String("txtFname")
                || name == QLatin1String("txtMname");
        });
    auto *options = new QHBoxLayout;
    // Each set in its own group: sharing the box, the civil status would clear the sex.
    auto *sexGroup = new QButtonGroup(patient);
    auto *civilGroup = new QButtonGroup(patient);
    const char *sexes[] = { "Male", "Female" };
    for (int n = 0; n < 2; ++n) {
        m_sex[n] = new QRadioButton(QLatin1String(sexes[n]), patient);
        m_sex[n]->setObjectName(QStringLiteral("optSex%1").arg(n));
        // Disabled for the clerk; showAdmission and the handed-over header set them by code, which
        // works on a disabled button too.
        m_sex[n]->setEnabled(false);
        sexGroup->addButton(m_sex[n]);
        options->addWidget(m_sex[n]);
    }
    options->addSpacing(20);
    for (int n = 0; n < OutPatientPick::CivilStatuses.size(); ++n) {
        m_civil[n] = new QRadioButton(OutPatientPick::CivilStatuses.at(n), patient);
        m_civil[n]->setObjectName(QStringLiteral("optCivil%1").arg(n));
        m_civil[n]->setEnabled(false);
        civilGroup->addButton(m_civil[n]);
        options->addWidget(m_civil[n]);
    }
    options->addStretch();
    // Beside the last boxes where their row has room, so that the block takes one row less.
    const int column = placed % 4 * 2;
    pg->addLayout(options, placed / 4, column, 1, 8 - column);
    // An account number with its company and a town with its province read whole.
    Ui::holdsValue(box(QStringLiteral("txtAccountName")), QStringLiteral("A-00-0000 - HMO-PHILCARE"));
    Ui::holdsValue(box(QStringLiteral("txtTown")), QStringLiteral("Quezon City, Metro Manila"));
    outer->addWidget(patient);
    // Enter in the surname box starts the patient search, so its keys have to pass through
    // eventFilter.
    for (QLineEdit *e : { box(QStringLiteral("txtSname")), box(QStringLiteral("txtAdmNo")) })
        e->installEventFilter(this);
}

void frmInPatient::buildDoctorAndTexts(QVBoxLayout *outer)
{
    namespace W = ChargeWindow;
    auto *doctorRow = new QHBoxLayout;
    doctorRow->addWidget(new QLabel(QStringLiteral("Requesting. DR."), this));
    const W::DoctorBoxes doctor = W::doctorBoxes(this, m_boxes, doctorRow);
    outer->addLayout(doctorRow);

    outer->addLayout(W::diagnosisForm(this, m_boxes,
        { { "txtReason", "Reason for the Imaging Request :" },
            { "txtBriefKo", "Brief History of the Patient :" },
            { "txtDiagnosis", "Admission Diagnosis :" } }));
    connect(doctor.pick, &QPushButton::clicked, this, &frmInPatient::cmdDoctor_Click);
    for (QLineEdit *e : { doctor.id, doctor.name })
        e->installEventFilter(this);
}

void frmInPatient::buildExams(QVBoxLayout *outer)
{
    namespace W = ChargeWindow;
    m_exams = new QGroupBox(QStringLiteral("Examinations"), this);
    m_exams->setObjectName(QStringLiteral("fraExams"));
    auto *el = new QVBoxLayout(m_exams);
    auto *boxes = new QHBoxLayout;
    m_stat = new QCheckBox(QStringLiteral("STAT"), m_exams);
    m_stat->setObjectName(QStringLiteral("chkStat"));
    m_portable = new QCheckBox(QStringLiteral("Portable"), m_exams);
    m_portable->setObjectName(QStringLiteral("chkPortable"));
    m_er = new QCheckBox(QStringLiteral("ER Patient"), m_exams);
    m_er->setObjectName(QStringLiteral("chkERPatient"));
    m_holiday = new QCheckBox(QStringLiteral("&Holiday/Sunday"), m_exams);
    m_holiday->setObjectName(QStringLiteral("chkHoliday"));
    // chkMarkup_Click writes into m_entry, which is created further down, so no box may be ticked
    // before this method has got that far.
    for (QCheckBox *b : { m_stat, m_portable, m_er, m_holiday }) {
        boxes->addWidget(b);
        // The handler runs whenever the value changes, by the clerk or by code.
        connect(b, &QCheckBox::toggled, this, &frmInPatient::chkMarkup_Click);
    }
    boxes->addStretch();
    // The file-number frame; the charity suffix is given only at the site that files charity
    // patients apart.
    FileNumberFrame::Options fileOptions;
    fileOptions.charitySuffix = G().gSiteCode == QLatin1String("ZIRBEK");
    // The patient is read from the boxes when the frame asks, not now, when they are still empty.
    m_fileFrame = new FileNumberFrame(
        fileOptions, [this] { return ChargeWindow::fileNumberPatient(m_boxes, QStringLiteral("txtAdmNo")); },
        m_exams);
    m_fileFrame->setObjectName(QStringLiteral("fraFileNumber"));
    m_boxes.insert(m_fileFrame->box());
    boxes->addWidget(m_fileFrame);
    m_openInfo
        = W::clickLabel(m_exams, QStringLiteral("lblOpenAddInfo"), QStringLiteral("Additional Diagnosis"));
    connect(m_openInfo, &QLabel::linkActivated, this, [this] { m_addInfo->show(); });
    boxes->addWidget(m_openInfo);
    QLabel *sop = W::clickLabel(m_exams, QStringLiteral("Label12"), QStringLiteral("View/Print SOP"));
    connect(sop, &QLabel::linkActivated, this, &frmInPatient::Label12_Click);
    boxes->addWidget(sop);
    el->addLayout(boxes);

    // Created before the grid widget, which is built on its editor. The callbacks read the boxes
    // at the moment of the call, so the entry works with the admission and room shown then.
    m_entry = std::make_unique<InPatientEntry>();
    m_entry->admissionNum = [this] { return text(QStringLiteral("txtAdmNo")); };
    m_entry->roomNo = [this] { return text(QStringLiteral("txtRoomNo")); };
    m_entry->editorText = [this] {
        // Text is given while the grid's in-place editor is the active companion; in other states
        // the entry gets an empty text.
        return m_entry->editor().companion() == ChargeGridEditor::Companion::Editor
            ? m_entry->editor().editorText()
            : QString();
    };
    m_entry->changed = [this] { refreshFromEntry(); };
    // Lets the entry switch both saving buttons, Save and Save & Print, through setSaveEnabled.
    m_entry->saveAllowed = [this](bool on) { setSaveEnabled(on); };
    m_grid = new ChargeGridWidget(m_entry->editor(), m_exams);
    m_grid->applyColumns();
    // The inner grid takes the keys, so the filter goes on it and not on the widget around it; F12
    // there is handled in eventFilter.
    m_grid->grid()->installEventFilter(this);
    el->addWidget(m_grid, 1);
    connect(m_grid, &ChargeGridWidget::filmButtonClicked, this, &frmInPatient::cmdFilm_Click);
    connect(m_grid, &ChargeGridWidget::doubleClicked, this,
        UserAction::guarded(this, &frmInPatient::grdTable_DblClick));

    auto *totals = new QHBoxLayout;
    W::addTransplant(totals, m_exams, QStringLiteral("Transplant  :"), m_transplantLabel, m_transplant);
    totals->addStretch();
    W::addTotal(totals, m_exams, m_boxes);
    el->addLayout(totals);
    outer->addWidget(m_exams, 1);
}

void frmInPatient::buildPanels(QVBoxLayout *outer)
{
    namespace W = ChargeWindow;
    m_supplyPanel = W::suppliesPanel(this, m_supplies);

    // The addresses go with the request when it is saved.
    m_emailPanel = new EmailDetailsPanel(this, false);
    for (QLineEdit *e : m_emailPanel->boxes())
        m_boxes.insert(e);
    // The three address boxes are checked when the clerk leaves them with Enter or Tab;
    // eventFilter does that.
    for (int n = 0; n < 3; ++n)
        m_emailPanel->address(n)->installEventFilter(this);

    m_addInfo = W::additionalInfoPanel(this, m_boxes,
        { QStringLiteral("txtMedia"), QStringLiteral("txtOximeter"), QStringLiteral("txtEKG"),
            QStringLiteral("txtCreatinine"), QStringLiteral("txtParticular"), QStringLiteral("txtRelevant"),
            QStringLiteral("txtPrecaution") });
    outer->addWidget(m_addInfo);
}

void frmInPatient::buildButtons(QVBoxLayout *outer)
{
    namespace W = ChargeWindow;
    m_emailDetails = W::button(this, QStringLiteral("cmdEmailDetails"), QStringLiteral("&E-Mail"));
    auto *cmdSupplies = W::button(this, QStringLiteral("cmdSupplies"), QStringLiteral("Supplies"));
    m_cdf = W::button(this, QStringLiteral("cmdCDF"), QStringLiteral("&CDF"));
    m_save = W::button(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    m_print = W::button(this, QStringLiteral("cmdPrint"), QStringLiteral("Save && &Print"));
    m_close = W::button(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    outer->addLayout(W::buttonRow({ m_emailDetails, cmdSupplies, m_cdf }, { m_save, m_print, m_close }));
    m_emailPanel->floatAbove(m_emailDetails);
    new FloatingPanel(m_supplyPanel, cmdSupplies);
    connect(m_emailDetails, &QPushButton::clicked, this, &frmInPatient::cmdEmailDetails_Click);
    connect(cmdSupplies, &QPushButton::clicked, this, &frmInPatient::cmdSupplies_Click);
    connect(m_cdf, &QPushButton::clicked, this, UserAction::guarded(this, &frmInPatient::cmdCDF_Click));
    connect(m_save, &QPushButton::clicked, this, UserAction::guarded(this, &frmInPatient::cmdSave_Click));
    connect(m_print, &QPushButton::clicked, this, UserAction::guarded(this, &frmInPatient::cmdPrint_Click));
    connect(m_close, &QPushButton::clicked, this, &frmInPatient::cmdClose_Click);
}

QRadioButton *frmInPatient::option(const QString &name) const
{
    // Finds a button by its object name, such as "optSex1" or "optCivil3". The two sexes and six
    // civil statuses are listed by hand and have to keep step with the buttons made in
    // buildPatient.
    return controlNamed(
        { m_sex[0], m_sex[1], m_civil[0], m_civil[1], m_civil[2], m_civil[3], m_civil[4], m_civil[5] }, name);
}

void frmInPatient::setSaveEnabled(bool on)
{
    // Both buttons write the request, so they are switched together; disabling one alone would
    // leave the other way open.
    m_save->setEnabled(on);
    m_print->setEnabled(on);
}

void frmInPatient::showAdmission(const InPatientAdmission &a)
{
    setText(QStringLiteral("txtSname"), a.lastName);
    setText(QStringLiteral("txtFname"), a.firstName);
    setText(QStringLiteral("txtMname"), a.middleName);
    setText(QStringLiteral("txtHospNo"), a.hospNum);
    setText(QStringLiteral("txtAdmNo"), a.idNum);
    // The patient's stored number of the department, where file numbers are kept.
    if (G().gFileNumbersEnabled)
        m_fileFrame->setNumber(ModFunc::SearchFileNumber(a.hospNum.trimmed()));
    setText(QStringLiteral("txtRoomNo"), a.roomId);
    setText(QStringLiteral("txtAdmDate"), a.admDate);
    setText(QStringLiteral("txtBirth"), a.birthDate);
    setText(QStringLiteral("txtAge"), a.age);
    setText(QStringLiteral("txtHouse"), a.houseStreet);
    setText(QStringLiteral("txtBarangay"), a.barangay);
    setText(
        QStringLiteral("txtTown"), OutPatientPick::joinPresent({ a.town, a.province }, QStringLiteral(", ")));
    setText(QStringLiteral("txtPhilhealth"), StoredProcs::GetAccountStub2(a.idNum));
    bool numbered = false;
    // The status is stored as an index into CivilStatuses. A text that is no number, or one
    // outside the list, leaves the options and the box as they were.
    const int civil = a.civilStatus.toInt(&numbered);
    if (numbered && civil >= 0 && civil < OutPatientPick::CivilStatuses.size()) {
        m_civil[civil]->setChecked(true);
        setText(QStringLiteral("txtCivil"), OutPatientPick::CivilStatuses.at(civil));
    }
    const bool male = a.sex == QLatin1String("M");
    m_sex[male ? 0 : 1]->setChecked(true);
    setText(QStringLiteral("txtGender"), male ? QStringLiteral("Male") : QStringLiteral("Female"));
    // The box starts at "0", no doctor: until one is chosen, the request is the attending doctor's.
    const QString chosen = text(QStringLiteral("txtDoctorID")).trimmed();
    // Three things have to hold before the attending doctor is filled in: no code or "0", no
    // doctor's name, and an attending doctor on the admission. With "0" in the box and attending
    // code "45" it becomes "45"; a chosen "12" stays.
    if ((chosen.isEmpty() || chosen == QLatin1String("0"))
        && text(QStringLiteral("txtDoctor")).trimmed().isEmpty() && !a.attendingDrId.trimmed().isEmpty()) {
        setText(QStringLiteral("txtDoctorID"), a.attendingDrId);
        setText(QStringLiteral("txtDoctor"), a.attendingDr);
    }
    // When there is still no code, "0" goes back in and the name is cleared, so the box does not
    // stay empty.
    if (text(QStringLiteral("txtDoctorID")).trimmed().isEmpty()) {
        setText(QStringLiteral("txtDoctorID"), QStringLiteral("0"));
        setText(QStringLiteral("txtDoctor"), QString());
    }
    m_accountName = a.accountNum + QLatin1Char(' ') + a.company;
    setText(QStringLiteral("txtAccountName"), m_accountName);
    const QString package = ModFunc::GetExecutivePackage(a.idNum);
    m_execPackage->setText(package);
    // The label follows the admission: an empty package text hides it again after an earlier
    // patient had one.
    m_execPackage->setVisible(!package.isEmpty());
}

void frmInPatient::txtSname_Validate()
{
    try {
        // An empty first name means that no patient has been found yet. Once one is shown, another
        // Enter skips the search and goes on to the checks and the grid below.
        if (text(QStringLiteral("txtFname")).isEmpty()) {
            BusyCursor busy;
            clsRadioSearch &search = gSearchFacade();
            search.setRevenueID(G().gRevenueID);
            if (search.PatientListing(text(QStringLiteral("txtSname")), RadioSearching::Inpatient, true)
                && search.Inpatient()) {
                // Saving without a reason, or a missing mark-up set-up, may have disabled the
                // entry; a newly found patient opens it again.
                m_entry->editor().setEnabled(true);
                m_grid->setEnabled(true);
                const std::optional<InPatientAdmission> a
                    = InPatientPick::admission(CurrentConnection(), search.Inpatient()->IdNum);
                // The error is caught at the end of this method, so the clerk sees it with the
                // same introduction as a failed search.
                if (!a)
                    throw RadError(QStringLiteral("The admission was not found."));
                // A closed account is refused before anything of it is shown, and the whole window
                // closes. A handed-over closed admission is treated differently: Form_Load shows
                // it with saving disabled.
                if (InPatientPick::isClosed(*a)) {
                    Ui::MsgBox(InPatientPick::closedAccountText(), Ui::Exclamation);
                    reject();
                    return;
                }
                setText(QStringLiteral("txtSname"), QString());
                setText(QStringLiteral("txtFname"), QString());
                showAdmission(*a);
            }
        }
        // Also reached when the search found nobody; txtAdmNo_Validate then tells the clerk that a
        // patient is needed.
        GetDiagnosis();
        txtAdmNo_Validate();
        // The editor's state changes first and the widget is synchronised after it, so that the
        // grid shows the cell that was entered.
        m_entry->editor().enterCell();
        m_grid->sync();
    } catch (const RadError &e) {
        Ui::MsgBox(QStringLiteral("Cant retrieve admission patientlist. ") + e.description()
                + QStringLiteral("(Radiosearch.dll)"),
            Ui::OKOnly, QString());
    }
}

void frmInPatient::txtAdmNo_Validate()
{
    // This informs the clerk but returns nothing, so the caller goes on regardless.
    if (text(QStringLiteral("txtAdmNo")).isEmpty())
        Ui::MsgBox(QStringLiteral("Enter a Valid Patient!"), Ui::OKOnly, QString());
}

bool frmInPatient::loadRequestLines()
{
    Globals &g = G();
    // The query depends on whether it is a ward request or a booking. Its statement text serves
    // the error message, while the procedure and arguments make the call.
    const ChargeWindow::RequestQuery query = ChargeWindow::requestLinesQuery(NursingRequest, IdNum, ItemID);
    const QString &statement = query.statement;
    Rows rows;
    try {
        rows = CurrentConnection().callProc(query.proc, query.args);
    } catch (const RadError &) {
        // A failed call is treated like an empty result, so both end in the message below and in
        // false.
        rows = {};
    }
    if (rows.isEmpty()) {
        Ui::MsgBox(NursingRequest ? QStringLiteral("There was a problem retrieving data. (") + statement
                    + QStringLiteral(") Please contact IT Department.")
                                  : QStringLiteral("There was a problem retrieving request data. (")
                    + statement + QStringLiteral("). Please contact IT Department."),
            Ui::Critical, Ui::appTitle());
        return false;
    }
    // Kept for ValidateStat, which looks up the request by this number; it has to be set before
    // that call further down.
    m_loadedRequestNum = rows.text(0, u"Requestnum");
    setText(QStringLiteral("txtDoctorID"), rows.text(0, u"DoctorID"));
    setText(QStringLiteral("txtDoctor"), rows.text(0, u"DoctorName"));
    // The request's columns come in the grid's order, from the department on.
    QList<ChargeLine> lines;
    for (int r = 0; r < rows.count(); ++r) {
        ChargeLine line(I::Count);
        // The result's column 0 goes to grid column 1, since grid columns count from 1. Columns
        // beyond the grid's last one are ignored, and grid columns without a counterpart keep what
        // a new line has.
        for (int col = 0; col < rows.columns().size() && col + 1 < I::Count; ++col)
            line.set(col + 1, rows.text(r, col));
        lines << line;
    }
    // The lines go in before the boxes are ticked: a changed tick runs chkMarkup_Click, which
    // works the mark-ups and the total over the lines present.
    m_entry->model().setLines(lines);
    // EvaluateMarkUps, later in Form_Load, calls this again after it has loaded the department's
    // settings.
    if (NursingRequest)
        ValidateStat();
    m_portable->setChecked(Vb::toBool(rows.text(0, u"isportable"), false));
    setText(QStringLiteral("txtCSlip"), QString());
    // The ward's reason is fetched when the box is still empty, so a reason already there is not
    // overwritten.
    if (NursingRequest && text(QStringLiteral("txtReason")).trimmed().isEmpty()) {
        if (auto reason = OutPatientVisit::wardRequestReason(CurrentConnection(), g.gRevenueID, IdNum))
            setText(QStringLiteral("txtReason"), *reason);
    }
    return true;
}

// The order is: appearance, handed-over patient and lines, mark-up settings, then pricing. Pricing
// comes last because it needs the admission and room boxes, the loaded lines and the mark-up
// settings all in place. A plain opening skips the handed-over parts and ends with an empty entry.
void frmInPatient::Form_Load()
{
    Globals &g = G();
    m_unloaded = false;
    if (ColorScheme::enabled()) {
        ColorScheme::paintText(
            m_caption, ColorScheme::read(ColorScheme::OtherKey, ColorScheme::DefaultOther));
        const qint32 back = ColorScheme::read(ColorScheme::BackKey, ColorScheme::DefaultBack);
        for (QCheckBox *b : { m_holiday, m_er, m_stat, m_portable })
            ColorScheme::paintBackground(b, back);
    }
    if (g.gSectionForm == QLatin1String("CTSCAN") || g.gSectionForm == QLatin1String("XRAY"))
        m_portable->setText(QStringLiteral("PORTABLE"));
    else
        m_portable->setEnabled(false);
    // Arms Form_Activate, which sets the column locks once after each load.
    m_firstActivation = 1;
    // A plain opening starts afresh: nothing of an earlier request reaches this patient.
    if (!NursingRequest && !SchedRequest)
        m_loadedRequestNum.clear();

    // A handed-over admission: its header, then its request lines.
    bool handedLines = false;
    // IdNum alone is not enough: without one of the two flags the window opens plain and the clerk
    // searches for the patient.
    if (!IdNum.isEmpty() && (NursingRequest || SchedRequest)) {
        if (const std::optional<InPatientAdmission> a
            = InPatientPick::admission(CurrentConnection(), IdNum)) {
            showAdmission(*a);
            // Header values replace what the admission gave. A key that names no box is joined
            // with its value to name an option: "optSex" with the value 1 selects "optSex1", the
            // Female button.
            for (auto it = Header.cbegin(); it != Header.cend(); ++it) {
                if (QLineEdit *b = box(it.key()))
                    b->setText(it.value().toString());
                else if (QRadioButton *o = option(it.key() + it.value().toString()))
                    o->setChecked(true);
            }
            // The result of box() is used without a test, so each name in HeaderBoxes has to be a
            // box made in buildPatient.
            for (const char *name : HeaderBoxes)
                box(QLatin1String(name))->setEnabled(false);
            if (InPatientPick::isClosed(*a)) {
                Ui::MsgBox(InPatientPick::closedAccountText(), Ui::Exclamation);
                // The closed admission stays on screen to be read, but it cannot be saved.
                setSaveEnabled(false);
            }
        }
        m_itemId->setText(ItemID);
        handedLines = loadRequestLines();
        if (handedLines)
            ReloadAllSupplies();
    }
    clsFunction::Update_LogFile(g.gLogUserCode, InPatientOpenText);
    // Runs after the lines are loaded, so that ValidateStat inside it knows the request number.
    EvaluateMarkUps();
    m_transplant->hide();
    m_transplantLabel->hide();
    m_openInfo->hide();
    m_cdf->hide();
    m_fileFrame->setEnabled(g.gFileNumbersEnabled);
    m_fileFrame->setVisible(g.gFileNumbersEnabled);
    m_emailDetails->setVisible(g.gEmailResults && g.gEmailDetailsButton);
    GetDiagnosis();
    // A ward line's exam is priced on its own line with the ticked mark-ups, as a typed one is;
    // a refused exam leaves nothing to save (a closed bill or missing set-up has already said no).
    if (NursingRequest && handedLines) {
        // ValidateExams works on the editor's current line, so the line with the requested exam is
        // made current first. Without a break in the loop, the last matching line is the one
        // priced.
        for (int r = 1; r <= m_entry->model().lineCount(); ++r)
            if (m_entry->model().cell(r, C::Code) == ItemID)
                m_entry->editor().setCurrent(r, C::Code);
        if (!ValidateExams(ItemID))
            setSaveEnabled(false);
        // Called directly because a box that kept its state raises no signal, and the newly priced
        // line still needs its mark-ups and total.
        chkMarkup_Click();
    }
    // A booking's lines come at the exam's base rate: each is priced by the admission's room
    // class as a typed line is, so that its price, mark-ups and amount agree.
    if (SchedRequest && !NursingRequest && handedLines) {
        // One refused line is enough to disable saving, but the remaining lines are still priced.
        bool priced = true;
        for (int r = 1; r <= m_entry->model().lineCount(); ++r) {
            const QString code = m_entry->model().cell(r, C::Code);
            // Lines without a code and lines of another department keep the price they came with.
            if (code.isEmpty() || m_entry->model().cell(r, C::Department) != g.gRevenueID)
                continue;
            m_entry->editor().setCurrent(r, C::Code);
            // ValidateExams stands first on purpose: with the operands swapped, && would skip the
            // pricing of every line after the first refusal.
            priced = ValidateExams(code) && priced;
        }
        if (!priced)
            setSaveEnabled(false);
        chkMarkup_Click();
    }
    // The steps above change the entry's model and editor; the grid shows the result after this
    // call.
    m_grid->sync();
}

void frmInPatient::ReloadAllSupplies()
{
    m_entry->ReloadAllSupplies();
    refreshFromEntry();
}

void frmInPatient::Form_Activate()
{
    // Activation comes again whenever the window regains the focus, so the flag lets the locks be
    // set once for each load.
    if (m_firstActivation != 1)
        return;
    ChargeGridEditor &e = m_entry->editor();
    // Outside ward requests the department column is opened. A ward request gets its locks changed
    // only where nurse requests may be added to: department, code and quantity open, while exam,
    // price and amount are locked. Otherwise the locks stay as they are.
    if (!NursingRequest) {
        e.ColumnLocked[C::Department] = false;
    } else if (G().gAddNurseRequests) {
        for (int col : { C::Department, C::Code, C::Quantity })
            e.ColumnLocked[col] = false;
        for (int col : { C::Exam, C::Price, C::Amount })
            e.ColumnLocked[col] = true;
    }
    m_firstActivation = 0;
}

void frmInPatient::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    clsFunction::Update_LogFile(G().gLogUserCode, InPatientExitText);
    // Both flags are cleared so that the next opening is a plain one unless its caller sets them
    // again; Form_Load then also forgets the loaded request number.
    NursingRequest = SchedRequest = false;
}

void frmInPatient::refreshFromEntry()
{
    // Runs through the entry's changed callback, so the total and the supplies list follow what
    // the entry holds.
    ComputeTotal();
    ChargeWindow::showSupplies(m_supplies, m_entry->supplies());
}

void frmInPatient::ComputeTotal()
{
    setText(QStringLiteral("txtTotal"), Vb::FormatMoney(m_entry->total()));
}

bool frmInPatient::ValidateExams(const QString &itemId)
{
    // Prices the editor's current line for the given exam, using the admission and room in the
    // boxes. The caller has to make the right line current beforehand.
    const InPatientPricing::Outcome o = InPatientPricing::ValidateExams(m_entry->editor(), itemId,
        { text(QStringLiteral("txtAdmNo")), text(QStringLiteral("txtRoomNo")), itemId });
    // An outcome without a room class leaves the class of an earlier pricing in place.
    if (!o.roomClass.isEmpty())
        RoomClassID = o.roomClass;
    m_grid->sync();
    return o.priced;
}

void frmInPatient::ValidateStat()
{
    // Only a ward request carries a STAT mark: a booking's number names no ward request.
    const MarkupSetup::Automatic a = MarkupSetup::evaluate(
        CurrentConnection(), m_entry->markups, NursingRequest ? m_loadedRequestNum : QString(), false);
    if (a.stat) {
        m_stat->setChecked(true);
        // A STAT request ends here, so the emergency-room rule below is not applied to it.
        return;
    }
    // At one site a request from the emergency room is charged as on a holiday.
    if (G().gSiteCode == QLatin1String("BQA") && !m_loadedRequestNum.isEmpty()) {
        // A missing station is turned into an empty text by the query, which does not match "ER"
        // and leaves the holiday box alone.
        const QString station
            = CurrentConnection()
                  .scalar(QStringLiteral("SELECT COALESCE(StationID, '') FROM "
                                         "STATION.tbNurseCommunicationFile WHERE RequestNum = ?"),
                      { m_loadedRequestNum })
                  .toString();
        if (station == QLatin1String("ER"))
            m_holiday->setChecked(true);
    }
}

void frmInPatient::EvaluateMarkUps()
{
    const SqlConnection &c = CurrentConnection();
    const Globals &g = G();
    // Stays empty when the settings cannot be loaded. The method still goes on, and the check
    // further down then disables the entry.
    std::optional<MarkupSettings> settings;
    try {
        settings = MarkupSetup::load(c, g.gRevenueID, MarkupVariant::inPatient());
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
    }
    if (settings) {
        m_entry->markups = *settings;
        // A kind the department does not charge cannot be ticked by the clerk.
        const std::pair<QCheckBox *, MarkupKind> boxes[]
            = { { m_portable, MarkupKind::Portable }, { m_er, MarkupKind::ERPatient },
                  { m_holiday, MarkupKind::Holiday }, { m_stat, MarkupKind::Stat } };
        // A rate of 0 disables the box for the clerk but does not untick it, and code can still
        // tick it, as loadRequestLines does for a portable request.
        for (const auto &[b, kind] : boxes)
            if (settings->rate(kind).value == 0)
                b->setEnabled(false);
    }
    // Sunday and the fixed holidays; the main window's holiday flag counts only beside them.
    const MarkupSetup::Automatic a = MarkupSetup::evaluate(
        c, m_entry->markups, QString(), g.gHolidayToday, MarkupSetup::HolidayFlag::BesideFixedHolidays);
    if (a.holiday)
        m_holiday->setChecked(true);
    if (!a.problem.isEmpty() || !settings) {
        Ui::MsgBox(QStringLiteral("Please provide setup for ") + g.gSectionForm
                + QStringLiteral(". Please contact IT department for details."),
            Ui::Information);
        // Without complete settings no line could be priced properly, so the editor, the grid and
        // both saving buttons are all disabled.
        m_entry->editor().setEnabled(false);
        m_grid->setEnabled(false);
        setSaveEnabled(false);
    }
    // Set before ValidateStat, because a box ticked there runs chkMarkup_Click, which works with
    // these conditions.
    m_entry->conditions.beyondHours = a.beyondHours;
    ValidateStat();
}

void frmInPatient::chkMarkup_Click()
{
    // All four boxes are read each time, whichever one changed, so the conditions match the screen
    // as a whole. The mark-ups are worked out again before the total, which would otherwise show
    // the old amounts.
    MarkupConditions &k = m_entry->conditions;
    k.statBox = m_stat->isChecked();
    k.portableBox = m_portable->isChecked();
    k.holidayBox = m_holiday->isChecked();
    k.erPatientBox = m_er->isChecked();
    m_entry->InitMarkUps();
    ComputeTotal();
}

void frmInPatient::GetDiagnosis()
{
    // The admission number on screen goes first; IdNum serves while the box is still empty, as
    // when a handed-over admission was not found.
    const QString visit
        = text(QStringLiteral("txtAdmNo")).isEmpty() ? IdNum : text(QStringLiteral("txtAdmNo"));
    try {
        const auto d = OutPatientVisit::diagnosis(CurrentConnection(), visit,
            text(QStringLiteral("txtReason")), text(QStringLiteral("txtBriefKo")));
        if (!d)
            return;
        // The history and diagnosis the clerk typed for the radiologist stay as typed.
        m_boxes.fillUntyped(QStringLiteral("txtDiagnosis"), d->admDiagnosis);
        // An empty stored history is not offered to the box at all, unlike the diagnosis above,
        // which is passed on as it comes.
        if (!d->briefHistory.isEmpty())
            m_boxes.fillUntyped(QStringLiteral("txtBriefKo"), d->briefHistory);
    } catch (const RadError &) {
        // The diagnosis only informs the clerk: the request goes on without it.
    }
}

bool frmInPatient::entryAtRisk() const
{
    // There is something to lose when nothing has been saved and a surname or an admission number
    // is present. Both save paths set m_saved before they close the window.
    return !m_saved
        && (!text(QStringLiteral("txtSname")).isEmpty() || !text(QStringLiteral("txtAdmNo")).isEmpty());
}

void frmInPatient::cmdClose_Click()
{
    requestClose();
}

void frmInPatient::cmdFilm_Click()
{
    m_grid->askFilms(this);
}

void frmInPatient::cmdDoctor_Click()
{
    ChargeWindow::pickDoctor(m_boxes);
    // The next step after the doctor is the exams, but the focus moves there only while the grid
    // can be used.
    if (m_grid->isEnabled() && m_grid->isVisible())
        m_grid->grid()->setFocus();
}

void frmInPatient::txtDoctorID_Enter()
{
    // True means the code was dealt with as an outside doctor, and the pick list is not opened.
    if (ChargeWindow::openOutsideDoctor(m_boxes))
        return;
    cmdDoctor_Click();
    // cmdDoctor_Click may just have moved the focus to the grid; where a reason is required, the
    // reason box gets it instead.
    if (G().gImagingReason)
        box(QStringLiteral("txtReason"))->setFocus();
}

void frmInPatient::cmdEmailDetails_Click()
{
    if (m_emailPanel->isVisible())
        m_emailPanel->hide();
    else
        m_emailPanel->open();
}

bool frmInPatient::txtEmailAdd_Leave(int index)
{
    // Returns whether the address was accepted; eventFilter holds the clerk in the box when it was
    // not.
    return ChargeWindow::checkEmailAddress(m_emailPanel->address(index));
}

void frmInPatient::Label12_Click()
{
    ChargeWindow::showSop(this, m_boxes);
}

void frmInPatient::cmdSupplies_Click()
{
    m_supplyPanel->setVisible(!m_supplyPanel->isVisible());
}

void frmInPatient::cmdCDF_Click()
{
    Windows::showModal(QStringLiteral("frmCdfViewing"), {}, this);
}

void frmInPatient::grdTable_DblClick()
{
    // The double-click acts on the code in the editor's current row. The ward flag and the
    // admission number go along, as the revoking itself is done by the base window.
    const ChargeGridEditor &e = m_entry->editor();
    revokeWardRequestLine(
        NursingRequest, m_entry->model().cell(e.row(), C::Code), text(QStringLiteral("txtAdmNo")));
}

void frmInPatient::keyPressEvent(QKeyEvent *event)
{
    // Catches F12 from boxes that leave the key unhandled; the exam grid has its own case in
    // eventFilter.
    if (event->key() == Qt::Key_F12) {
        Windows::showModal(QStringLiteral("frmSOP"), {}, this);
        return;
    }
    ChargeRequestWindow::keyPressEvent(event);
}

bool frmInPatient::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the admission box passes through without a check here; the number is checked by
    // txtSname_Validate.
    if (event->type() == QEvent::FocusOut && watched == box(QStringLiteral("txtAdmNo")))
        return false;
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == box(QStringLiteral("txtSname"))) {
        if (key->key() == Qt::Key_Escape) {
            requestClose();
            return true;
        }
        if (enter) {
            txtSname_Validate();
            return true;
        }
        // A small letter is replaced by its capital: typing "a" inserts "A" at the cursor, and the
        // original key is consumed so that it is not entered as well. Digits and capitals take the
        // normal way.
        if (!key->text().isEmpty() && key->text().at(0).isLower()) {
            box(QStringLiteral("txtSname"))->insert(key->text().toUpper());
            return true;
        }
    } else if (watched == box(QStringLiteral("txtDoctorID"))) {
        if (enter) {
            txtDoctorID_Enter();
            return true;
        }
        if (ChargeWindow::refusesDoctorKey(m_boxes, key))
            return true;
    } else if (watched == box(QStringLiteral("txtDoctor")) && enter) {
        // The key is consumed even when the grid is disabled, so Enter has no further effect in
        // the dialog.
        if (m_grid->isEnabled())
            m_grid->grid()->setFocus();
        return true;
    } else if (watched == m_grid->grid() && key->key() == Qt::Key_F12) {
        Windows::showModal(QStringLiteral("frmSOP"), {}, this);
        // Consumed, so the key does not travel on to keyPressEvent, which opens the same window.
        return true;
    } else {
        // The result is turned round: a refused address returns true, which swallows the key and
        // keeps the focus in the box, while an accepted one lets Enter or Tab do its usual work.
        for (int n = 0; n < 3; ++n)
            if (watched == m_emailPanel->address(n) && (enter || key->key() == Qt::Key_Tab))
                return !txtEmailAdd_Leave(n);
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Saving ----

bool frmInPatient::readyToSave(bool grid)
{
    // A value still being typed in the grid is taken over first; without this the save would use
    // the line's old value. When it is not accepted, saving stops here.
    if (!m_grid->commitEditor())
        return false;
    // The right is asked again at saving, since it may have changed while the window stood open.
    if (!ChargeWindow::rightHeldNow(NursingRequest, SchedRequest, InPatientRight))
        return false;
    if (G().gImagingReason) {
        // The stored diagnosis is fetched once more before the reason is checked, so boxes it can
        // fill are filled by then.
        GetDiagnosis();
        // This applies to Save, which passes grid as true: without a reason the exam entry is
        // locked. Save & Print passes false and leaves the grid usable.
        if (text(QStringLiteral("txtReason")).trimmed().isEmpty() && grid) {
            m_entry->editor().setEnabled(false);
            m_grid->setEnabled(false);
        }
        if (!ChargeWindow::reasonGiven(m_boxes))
            return false;
    }
    // The doctor's code is checked here for Save & Print; the save checks it for Save.
    if (!grid && !ChargeWindow::doctorKnown(m_boxes))
        return false;
    // Authorisation comes last, so the clerk is not asked for it while something else still stops
    // the save.
    return ChargeWindow::authorised();
}

bool frmInPatient::SaveRequest(QString &slip, bool printed)
{
    restoreDepartment(true);
    InPatientSave::Form f;
    ChargeWindow::fillForm(f, m_boxes, QStringLiteral("txtBriefKo"));
    f.admNo = text(QStringLiteral("txtAdmNo"));
    // The file number is claimed by the save itself through this callback, on the connection the
    // save passes in, and not while the form is being filled. The answer says whether there is a
    // number.
    f.claimFileNumber = [this](const SqlConnection &c) { return m_fileFrame->claimPending(c).has_value(); };
    f.portable = m_portable->isChecked();
    f.transplantIndex = m_transplant->currentIndex();
    f.nursingRequest = NursingRequest;
    f.schedRequest = SchedRequest;
    InPatientSave::Outcome o;
    try {
        // Works from the lines and supplies in m_entry, not from the grid's cells, which is why
        // readyToSave commits the open editor first.
        o = InPatientSave(f, m_entry->model().lines(), m_entry->supplies()).save(printed);
    } catch (const RadError &e) {
        Ui::MsgBox(SaveRefusal::text(QStringLiteral("The request was not saved."),
                       QStringLiteral("Nothing of it was written."), e),
            Ui::Critical, Ui::appTitle());
        return false;
    }
    // A refused quantity takes the clerk to the line at fault. The old cell is left before the new
    // one is made current and entered, and the grid is synchronised at the end.
    if (o.refusal == InPatientSave::Refusal::Quantity) {
        ChargeGridEditor &e = m_entry->editor();
        e.leaveCell();
        e.setCurrent(o.row, C::Quantity);
        e.enterCell();
        m_grid->sync();
    }
    if (!o.saved)
        return false;
    // The slip number is set on success alone; after a refusal or an error the caller's text is
    // untouched.
    slip = o.slipNumber;
    return true;
}

void frmInPatient::cmdSave_Click()
{
    if (!readyToSave(true))
        return;
    QString slip;
    const bool saved = SaveRequest(slip, false);
    // Done after a failed save too, so it stands before the check of the result.
    if (G().gUnifiedSections)
        StoredProcs::ClearSlipNumbers();
    if (!saved)
        return;
    clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Click Save; "));
    // Set before accept(), so that entryAtRisk no longer counts the entry as unsaved when the
    // window closes.
    m_saved = true;
    ChargeWindow::tellSavedRequest(slip);
    accept();
}

void frmInPatient::cmdPrint_Click()
{
    // False makes readyToSave check the doctor's code beforehand and leave the grid enabled when
    // the reason is missing.
    if (!readyToSave(false))
        return;
    QString slip;
    const bool saved = SaveRequest(slip, true);
    if (saved) {
        try {
            // The forms need the slip number, so printing follows the save. A printing error is
            // shown to the clerk, and the method still reports the slip and closes the window.
            PrintRequestForms(slip);
        } catch (const RadError &e) {
            // The request is saved; only its forms are missing.
            Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
        }
    }
    // Comes after the printing, whose forms belong to the slip just saved, and runs whether or not
    // the save succeeded.
    if (G().gUnifiedSections)
        StoredProcs::ClearSlipNumbers();
    if (saved) {
        m_saved = true;
        ChargeWindow::tellSavedRequest(slip);
        accept();
    }
}

RequestForms::Request frmInPatient::formRequest(const QString &slip) const
{
    // Gathers the printing data from the boxes for both the request forms and the cost-center
    // slip, so the two print the same details.
    return ChargeWindow::formRequest(
        m_boxes, QStringLiteral("txtAdmNo"), slip, RequestingNurse, NursingRequest);
}

void frmInPatient::PrintRequestForms(const QString &slip)
{
    {
        // The inner block ends the wait cursor before the log entry. When printing throws, the
        // cursor is released as well, before cmdPrint_Click shows its message, and no entry is
        // written.
        BusyCursor busy;
        RequestForms::PrintInPatientForms(formRequest(slip));
    }
    clsFunction::Update_LogFile(
        G().gLogUserCode, QStringLiteral("Click Print Request Form from Communication; "));
}

void frmInPatient::PrintCostCenterSlip(const QString &slip)
{
    RequestForms::PrintCostCenterSlip(formRequest(slip));
}
