/*
 * Runs the entry window in which a clerk charges an out-patient's examinations and saves the
 * request, with or without printing its forms. Construction builds the widgets; Form_Load then
 * fills them from a header, a picked visit or a ward or scheduled request, and Form_Activate
 * finishes the set-up on its first call. The charge lines live in m_entry, whose changed hook
 * leads to refreshFromEntry, so totals and supplies follow edits. Patient and text boxes are
 * reached by name through m_boxes. Both save buttons go through saveChecks and then SaveRequest,
 * and accept the dialog once the request is stored.
 */
#include "frmOutPatient.h"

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
#include "ExamPricing.h"
#include "FileNumberFrame.h"
#include "FloatingPanel.h"
#include "Globals.h"
#include "MarkupBoxes.h"
#include "MarkupSetup.h"
#include "OutPatientPick.h"
#include "OutPatientSave.h"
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
#include "clsPDAF.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace C = OutPatientColumn;

namespace {

// The right under which the main window opens this window; its save asks for it again, and a
// cash request's too.
constexpr int OutPatientRight = 2;

// Form_Load logs the opening under the user's code and Form_Unload logs the exit, so the two
// entries form a pair.
const QString OutPatientOpenText = QStringLiteral("Open Out-Patient Request Entry Form; ");
const QString OutPatientExitText = QStringLiteral("Exit Out-Patient Request Entry Form; ");

} // namespace

// No visit data is read here. IdNum, Header and the three request flags are looked at in
// Form_Load, so they have to be set between construction and that call.
frmOutPatient::frmOutPatient(QWidget *parent)
    : ChargeRequestWindow(parent, QStringLiteral("frmOutPatient"), caption())
{
    build();
}

// Defaulted in this file because the objects made with make_unique need their complete types where
// they are destroyed.
frmOutPatient::~frmOutPatient() = default;

// The order of the parts matters: buildExams creates the m_openAddInfo link that buildEmailAndInfo
// hangs its panel on, and buildEmailAndInfo creates the e-mail panel that buildButtons places
// above its button. The apostrophe loop comes after them because findChildren finds only the line
// edits that exist by then.
void frmOutPatient::build()
{
    namespace W = ChargeWindow;
    auto *outer = new QVBoxLayout(this);
    m_caption = W::titleLabel(this, QStringLiteral("lblRequestCaption"), caption());
    outer->addWidget(m_caption);

    buildPatient(outer);
    buildDoctorAndAccount(outer);

    // The free texts for the radiologist.
    outer->addLayout(W::diagnosisForm(this, m_boxes,
        { { "txtReason", "Reason for the Imaging :  " },
            { "txtBriefHistory", "Brief History of the Patient :  " },
            { "txtDiagnosis", "Admission Diagnosis : " } }));
    // The filter lets eventFilter send Enter from this box to the brief history.
    box(QStringLiteral("txtReason"))->installEventFilter(this);

    buildExams(outer);
    // The supplies built into the exams.
    QGroupBox *supplies = W::suppliesPanel(this, m_supplies);
    buildEmailAndInfo();
    buildButtons(outer, supplies);
    // On a small screen the form scrolls; its buttons stay in reach.
    WindowFit::scrollAllBut(this, outer, 1);
    // An apostrophe typed or pasted into any box of the window becomes a back-quote; the box
    // still counts as typed into, so the visit's own texts do not replace the clerk's.
    for (QLineEdit *e : findChildren<QLineEdit *>())
        connect(e, &QLineEdit::textEdited, e, [e](const QString &text) {
            // Ordinary typing leaves here, so the text is not set again at each keystroke.
            if (!text.contains(QLatin1Char('\'')))
                return;
            // QLineEdit::setText moves the cursor to the end and clears the modified flag, so both
            // are put back. With an apostrophe typed as the second character of a longer name, the
            // cursor stays at 2 instead of jumping behind the last letter. setText does not emit
            // textEdited, so this handler does not call itself.
            const int cursor = e->cursorPosition();
            e->setText(Vb::ToBackQuote(text));
            e->setModified(true);
            e->setCursorPosition(cursor);
        });
    // Whole on the smallest screen the program is used on (1366 x 768) under its title bar, and
    // wide enough for the doctor's and the account's names on their one line.
    resize(1280, 700);
}

// Lays out the patient's boxes from a list of names and captions. The names are the keys that
// handOver, applyHeader and the save use later, so renaming one here means renaming it there too.
void frmOutPatient::buildPatient(QVBoxLayout *outer)
{
    namespace W = ChargeWindow;
    auto *patient = new QGroupBox(QStringLiteral("Patient"), this);
    auto *pg = new QGridLayout(patient);
    W::patientBoxes(pg, patient, m_boxes,
        { { "txtHospNo", "Hospital No." }, { "txtOPDNo", "Registration No." }, { "txtSname", "Last Name" },
            { "txtFname", "First Name" }, { "txtMname", "Middle Name" }, { "txtRoomNo", "Room" },
            { "txtBirth", "Birth Date" }, { "txtAge", "Age" }, { "txtGender", "Sex" },
            { "txtCivil", "Civil Status" }, { "txtAgeSex", "Age/Sex" }, { "txtHouse", "House/Street" },
            { "txtBarangay", "Barangay" }, { "txtTown", "Town" }, { "txtAddress", "Address" },
            { "txtAccountName", "Member" }, { "txtPhilhealth", "PhilHealth" },
            { "txtFileNumber", "File Number" }, { "txtORNo", "OR No." } },
        {}, [this, patient](const QString &name) -> QWidget * {
            // A null result means this window has no widget of its own for that name;
            // txtFileNumber is the one it replaces, with a whole frame.
            if (name != QLatin1String("txtFileNumber"))
                return nullptr;
            // The patient is read from the boxes through a callback when the frame asks, since no
            // visit is known yet while the window is being built.
            m_fileFrame = new FileNumberFrame(
                {}, [this] { return ChargeWindow::fileNumberPatient(m_boxes, QStringLiteral("txtOPDNo")); },
                patient);
            m_fileFrame->setObjectName(QStringLiteral("Frame9"));
            // The frame owns its line edit, so it is registered by hand to be found among the
            // other boxes.
            m_boxes.insert(m_fileFrame->box());
            return m_fileFrame;
        });
    // An account number with its company reads whole.
    Ui::holdsValue(m_boxes.box(QStringLiteral("txtAccountName")), QStringLiteral("A-00-0000 - HMO-PHILCARE"));
    outer->addWidget(patient);
}

// The account's caption is a separate label kept in m_lblAccountName, because handOver and
// applyHeader change its text with the visit.
void frmOutPatient::buildDoctorAndAccount(QVBoxLayout *outer)
{
    namespace W = ChargeWindow;
    // One captioned line for both, not a frame each, so that the window leaves the exams their
    // lines at a larger font.
    auto *side = new QHBoxLayout;
    side->addWidget(new QLabel(QStringLiteral("Requesting Doctor"), this));
    const W::DoctorBoxes doctor = W::doctorBoxes(this, m_boxes, side);
    side->addWidget(new QLabel(QStringLiteral("Account Name"), this));
    m_lblAccountName = new QLabel(this);
    m_lblAccountName->setObjectName(QStringLiteral("lblAccountName"));
    side->addWidget(m_lblAccountName);
    side->addWidget(m_boxes.add(this, QStringLiteral("txtAccountNum")));
    side->addWidget(m_boxes.add(this, QStringLiteral("txtAccount")), 1);
    auto *cmdAccount = W::button(this, QStringLiteral("cmdAccount"), QStringLiteral("..."));
    side->addWidget(cmdAccount);
    outer->addLayout(side);
    connect(doctor.pick, &QPushButton::clicked, this, &frmOutPatient::cmdDoctor_Click);
    connect(cmdAccount, &QPushButton::clicked, this, &frmOutPatient::cmdAccount_Click);
    // Key presses in both doctor boxes go to eventFilter: Enter in the number looks up a doctor,
    // Enter in the name moves into the exam grid.
    doctor.id->installEventFilter(this);
    doctor.name->installEventFilter(this);
}

// Builds the mark-up boxes, the charge grid and the totals line. The entry is created before the
// grid because the grid works on the entry's editor.
void frmOutPatient::buildExams(QVBoxLayout *outer)
{
    namespace W = ChargeWindow;
    m_exams = new QGroupBox(QStringLiteral("Examinations"), this);
    m_exams->setObjectName(QStringLiteral("Frame2"));
    auto *el = new QVBoxLayout(m_exams);
    auto *boxes = new QHBoxLayout;
    // A click on one of the four boxes ends in chkMarkup_Click, which reads them together, so the
    // callback ignores which kind was clicked.
    m_marks = std::make_unique<MarkupBoxes>(m_exams, boxes,
        QList<MarkupBoxes::Box> { { MarkupKind::Stat, QStringLiteral("STAT") },
            { MarkupKind::Portable, QStringLiteral("Portable") },
            { MarkupKind::Holiday, QStringLiteral("Holiday/Sunday") },
            { MarkupKind::ERPatient, QStringLiteral("ER Patient") } },
        [this](MarkupKind) { chkMarkup_Click(); });
    boxes->addStretch();
    m_openAddInfo
        = W::clickLabel(m_exams, QStringLiteral("lblOpenAddInfo"), QStringLiteral("Additional Diagnosis"));
    connect(m_openAddInfo, &QLabel::linkActivated, this, &frmOutPatient::lblOpenAddInfo_Click);
    boxes->addWidget(m_openAddInfo);
    QLabel *sop = W::clickLabel(m_exams, QStringLiteral("Label12"), QStringLiteral("View/Print SOP"));
    connect(sop, &QLabel::linkActivated, this, &frmOutPatient::Label12_Click);
    boxes->addWidget(sop);
    el->addLayout(boxes);

    m_entry = std::make_unique<OutPatientEntry>();
    // Reads the box at the time of the call, so a visit picked after the window was built is the
    // one used.
    m_entry->patientKey = [this] { return text(QStringLiteral("txtOPDNo")); };
    // refreshFromEntry writes to m_chargeCount and m_supplies, which are created further on in
    // build(). The entry must therefore not report a change before build() has finished.
    m_entry->changed = [this] { refreshFromEntry(); };
    m_grid = new ChargeGridWidget(m_entry->editor(), m_exams);
    m_grid->applyColumns();
    el->addWidget(m_grid, 1);
    connect(m_grid, &ChargeGridWidget::filmButtonClicked, this, &frmOutPatient::cmdFilm_Click);
    connect(m_grid, &ChargeGridWidget::doubleClicked, this,
        UserAction::guarded(this, &frmOutPatient::grdTable_DblClick));

    auto *totals = new QHBoxLayout;
    m_chargeCount = new QLabel(m_exams);
    m_chargeCount->setObjectName(QStringLiteral("lblChargeCount"));
    // Stays hidden until refreshFromEntry has a caption to put in it.
    m_chargeCount->hide();
    totals->addWidget(m_chargeCount);
    W::addTransplant(totals, m_exams, QStringLiteral("Transplant:"), m_transplantLabel, m_transplant);
    totals->addStretch();
    auto *lblDiscount = new QLabel(QStringLiteral("Discount:"), m_exams);
    lblDiscount->setObjectName(QStringLiteral("lblDiscount"));
    QLineEdit *discount = m_boxes.add(m_exams, QStringLiteral("txtDiscount"));
    auto *lblNet = new QLabel(QStringLiteral("Net Amount:"), m_exams);
    QLineEdit *net = m_boxes.add(m_exams, QStringLiteral("txtNetAmount"));
    // Kept together so that Form_Load can hide captions and boxes in one loop when discounts are
    // switched off. ComputeTotal goes on filling the two boxes while they are hidden.
    m_discount = { lblDiscount, discount, lblNet, net };
    for (QWidget *w : m_discount)
        totals->addWidget(w);
    W::addTotal(totals, m_exams, m_boxes);
    el->addLayout(totals);
    outer->addWidget(m_exams, 1);
}

void frmOutPatient::buildEmailAndInfo()
{
    namespace W = ChargeWindow;
    // The e-mail details panel.
    m_emailPanel = new EmailDetailsPanel(this, true);
    // The panel creates these boxes itself; inserting them makes them part of the window's own set
    // of named boxes.
    for (QLineEdit *e : m_emailPanel->boxes())
        m_boxes.insert(e);
    // The three address boxes are numbered 0 to 2, the same range that eventFilter goes through
    // when it checks an address on leaving.
    for (int n = 0; n < 3; ++n)
        txtEmailAdd(n)->installEventFilter(this);

    // The additional-information panel.
    m_addInfo = W::additionalInfoPanel(this, m_boxes,
        { QStringLiteral("txtMedia"), QStringLiteral("txtCreatinine"), QStringLiteral("txtEKG"),
            QStringLiteral("txtOximeter"), QStringLiteral("txtParticular"), QStringLiteral("txtPrecaution"),
            QStringLiteral("txtRelevant") });
    // Ties the panel to the link that opens it; the link comes from buildExams, which has to run
    // first.
    new FloatingPanel(m_addInfo, m_openAddInfo);
}

// Takes the supplies panel as an argument because its button toggles it, while the panel itself is
// created in build().
void frmOutPatient::buildButtons(QVBoxLayout *outer, QGroupBox *supplies)
{
    namespace W = ChargeWindow;
    m_emailDetails = W::button(this, QStringLiteral("cmdEmailDetails"), QStringLiteral("&E-Mail Details"));
    m_cdf = W::button(this, QStringLiteral("cmdCDF"), QStringLiteral("&CDF Viewing"));
    auto *cmdSupplies = W::button(this, QStringLiteral("cmdSupplies"), QStringLiteral("Supplies"));
    m_save = W::button(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    m_print = W::button(this, QStringLiteral("cmdPrint"), QStringLiteral("Save/&Print"));
    m_close = W::button(this, QStringLiteral("cmdClose"), QStringLiteral("&Cancel"));
    outer->addLayout(W::buttonRow({ m_emailDetails, m_cdf, cmdSupplies }, { m_save, m_print, m_close }));
    m_emailPanel->floatAbove(m_emailDetails);
    new FloatingPanel(supplies, cmdSupplies);
    connect(m_emailDetails, &QPushButton::clicked, this, &frmOutPatient::cmdEmailDetails_Click);
    connect(m_cdf, &QPushButton::clicked, this, UserAction::guarded(this, &frmOutPatient::cmdCDF_Click));
    connect(cmdSupplies, &QPushButton::clicked, this,
        [supplies] { supplies->setVisible(!supplies->isVisible()); });
    connect(m_save, &QPushButton::clicked, this, UserAction::guarded(this, &frmOutPatient::cmdSave_Click));
    connect(m_print, &QPushButton::clicked, this, UserAction::guarded(this, &frmOutPatient::cmdPrint_Click));
    connect(m_close, &QPushButton::clicked, this, &frmOutPatient::cmdClose_Click);
}

// Takes over the visit chosen in the pick window. The listed boxes are overwritten even where the
// visit's value is empty, so nothing of an earlier patient stays in them.
void frmOutPatient::handOver(const OutPatientHandOver &h)
{
    IdNum = h.IdNum;
    const QList<std::pair<const char *, QString>> boxes { { "txtHospNo", h.txtHospNo },
        { "txtOPDNo", h.txtOPDNo }, { "txtSname", h.txtSname }, { "txtFname", h.txtFname },
        { "txtMname", h.txtMname }, { "txtRoomNo", h.txtRoomNo }, { "txtBirth", h.txtBirth },
        { "txtAge", h.txtAge }, { "txtAccountName", h.txtAccountName }, { "txtAccountNum", h.txtAccountNum },
        { "txtAccount", h.txtAccount }, { "txtPhilhealth", h.txtPhilhealth }, { "txtGender", h.txtGender },
        { "txtHouse", h.txtHouse }, { "txtBarangay", h.txtBarangay }, { "txtTown", h.txtTown },
        { "txtDoctorID", h.txtDoctorID }, { "txtDoctor", h.txtDoctor }, { "txtFileNumber", h.txtFileNumber },
        { "txtAgeSex", h.txtAgeSex }, { "txtAddress", h.txtAddress }, { "txtCivil", h.txtCivil } };
    for (const auto &[name, value] : boxes)
        setText(QLatin1String(name), value);
    m_lblAccountName->setText(h.lblAccountName);
    // Kept beside the boxes: CheckFundBalance falls back on HospNum when the hospital number box
    // is empty.
    HospNum = h.HospNum;
    Account = h.Account;
    CompanyClassID = h.CompanyClassID;
}

// Fills the window from a cash assessment. Its number goes into txtORNo, and a number there makes
// the first Form_Activate compute the totals and switch off Save/Print, so this belongs before
// that activation.
void frmOutPatient::takeCashAssessment(const QString &assessmentNum, const QList<ChargeLine> &lines)
{
    setText(QStringLiteral("txtORNo"), assessmentNum);
    m_entry->model().setLines(lines);
    // Called directly after the lines are replaced, to bring totals and supplies in line before
    // the grid is redrawn.
    refreshFromEntry();
    m_grid->sync();
}

void frmOutPatient::setRequestCaption(const QString &text)
{
    m_caption->setText(text);
}

// Applies a map whose keys are box names, with an optional "Locked" entry listing the boxes to
// disable. For example, txtRoomNo = "12" with Locked = ["txtRoomNo"] writes 12 and then greys the
// box out. Keys without a matching box are skipped.
void frmOutPatient::applyHeader(const QVariantMap &header)
{
    for (auto it = header.cbegin(); it != header.cend(); ++it) {
        if (QLineEdit *b = box(it.key()))
            b->setText(it.value().toString());
    }
    // The account caption is a label, not a line edit, so the loop over the boxes does not reach
    // it.
    if (header.contains(m_lblAccountName->objectName()))
        m_lblAccountName->setText(header.value(m_lblAccountName->objectName()).toString());
    for (const QString &name : header.value(QStringLiteral("Locked")).toStringList()) {
        if (QLineEdit *b = box(name))
            b->setEnabled(false);
    }
}

bool frmOutPatient::isParvisaPatient(const QString &registrationNum) const
{
    return OutPatientVisit::isParvisaPatient(CurrentConnection(), registrationNum);
}

// Empties the entry's supplies together with the table, so that the two do not disagree.
void frmOutPatient::InitSuppliesGrid()
{
    m_entry->supplies().clear();
    // QTableWidget::clear also drops the header items, which is why the headings are set again
    // below. The empty string put in front gives column 0 a blank heading and moves the others one
    // column to the right.
    m_supplies->clear();
    m_supplies->setColumnCount(ExamSupplies::Count);
    m_supplies->setRowCount(0);
    m_supplies->setHorizontalHeaderLabels(QStringList { QString() } + ExamSupplies::headings());
}

void frmOutPatient::LoadMarkUpOption(const QString &department)
{
    // If no option is found for the department, the one already in the entry stays.
    if (auto option = MarkupSetup::option(CurrentConnection(), department))
        m_entry->markUpOption = option;
}

// Fetches the visit's diagnosis texts. It runs on loading and again from saveChecks when a reason
// is compulsory, so it has to cope with boxes the clerk has since filled in. Without a result the
// boxes stay as they are.
void frmOutPatient::GetDiagnosis()
{
    const auto d = OutPatientVisit::diagnosis(CurrentConnection(), text(QStringLiteral("txtOPDNo")),
        text(QStringLiteral("txtReason")), text(QStringLiteral("txtBriefHistory")));
    if (!d)
        return;
    // The history and diagnosis the clerk typed for the radiologist stay as typed.
    m_boxes.fillUntyped(QStringLiteral("txtDiagnosis"), d->chiefComplaint);
    // An empty reason must not blank the box, because saveChecks tests the box right after this
    // call.
    if (!d->reason.isEmpty())
        setText(QStringLiteral("txtReason"), d->reason);
    if (!d->briefHistory.isEmpty())
        m_boxes.fillUntyped(QStringLiteral("txtBriefHistory"), d->briefHistory);
}

// Ticks STAT when the mark-up rules call for it. It does not untick the box, so a STAT set by the
// ward or the clerk stays.
void frmOutPatient::ValidateStat()
{
    const MarkupSetup::Automatic a
        = MarkupSetup::evaluate(CurrentConnection(), m_entry->markups, m_nurseRequestNum, G().gHolidayToday);
    if (a.stat) {
        m_marks->box(MarkupKind::Stat)->setChecked(true);
        // Carries the new tick into the entry's conditions and the totals.
        chkMarkup_Click();
    }
}

void frmOutPatient::ReloadAllSupplies()
{
    m_entry->ReloadAllSupplies();
    refreshFromEntry();
}

// Sets up the mark-up boxes for the current department and then reads them back into the entry.
// m_nurseRequestNum is one of the inputs, so for a ward or scheduled request loadRequestLines has
// to run first.
void frmOutPatient::EvaluateMarkUps()
{
    m_marks->setUp(G().gRevenueID, MarkupVariant::outPatient(), MarkupBoxes::ZeroValue::Hide,
        m_nurseRequestNum, m_entry->markups, m_entry->conditions);
    chkMarkup_Click();
}

// Adapts the buttons to the state of the patient's fund. Form_Load calls it only when gPDAF is on.
void frmOutPatient::CheckFundBalance()
{
    // The fund is looked up by the numbers in the boxes, so empty ones are first filled from IdNum
    // and HospNum.
    if (text(QStringLiteral("txtOPDNo")).isEmpty())
        setText(QStringLiteral("txtOPDNo"), IdNum);
    if (text(QStringLiteral("txtHospNo")).isEmpty())
        setText(QStringLiteral("txtHospNo"), HospNum);
    switch (OutPatientVisit::fundState(CurrentConnection(), text(QStringLiteral("txtOPDNo")).trimmed(),
        text(QStringLiteral("txtHospNo")).trimmed(), G().gRevenueID)) {
    case OutPatientVisit::Fund::NoFundAccount:
        m_cdf->hide();
        break;
    case OutPatientVisit::Fund::Balance:
        m_cdf->show();
        break;
    // With an empty fund both save buttons disappear, but the window stays open and can still be
    // closed with Cancel.
    case OutPatientVisit::Fund::Empty:
        Ui::MsgBox(OutPatientVisit::emptyFundText());
        m_save->hide();
        m_print->hide();
        break;
    }
}

// Ward and scheduled requests bring their lines with them.
bool frmOutPatient::loadRequestLines()
{
    // The query depends on whether the request comes from a ward or from scheduling; its statement
    // is kept for the error message.
    const ChargeWindow::RequestQuery query = ChargeWindow::requestLinesQuery(NursingRequest, IdNum, ItemID);
    const QString &statement = query.statement;
    const Rows rows = CurrentConnection().callProc(query.proc, query.args);
    // No rows counts as a failure, not as an empty request. Both save buttons are disabled and
    // false is returned, upon which Form_Load leaves out the rest of its set-up but still lets the
    // window open.
    if (rows.isEmpty()) {
        Ui::MsgBox(QStringLiteral("There was a problem retrieving request data. (") + statement
                + (NursingRequest ? QStringLiteral(")") : QStringLiteral("). Please contact IT Department.")),
            Ui::Critical, Ui::appTitle());
        // Nothing was loaded to save: the window is only for closing.
        m_save->setEnabled(false);
        m_print->setEnabled(false);
        return false;
    }
    QList<ChargeLine> lines;
    for (int r = 0; r < rows.count(); ++r) {
        // The copy below shifts by one: result column 0 goes to grid column 1, result column 1 to
        // grid column 2, and so on. It stops when either the result or the grid runs out of
        // columns.
        ChargeLine line(C::Count);
        // The request's columns come in the grid's order, from the department on.
        for (int col = 0; col < rows.columns().size() && col + 1 < C::Count; ++col)
            line.set(col + 1, rows.text(r, col));
        PrepareRequestLine(line);
        lines << line;
    }
    m_entry->model().setLines(lines);
    // Request number and doctor are taken from the first row, which stands for the whole request.
    // The number is stored before ValidateStat and EvaluateMarkUps, which both pass it on.
    m_nurseRequestNum = rows.text(0, u"Requestnum");
    setText(QStringLiteral("txtDoctorID"), rows.text(0, u"DoctorID"));
    setText(QStringLiteral("txtDoctor"), rows.text(0, u"DoctorName"));
    // Works on the model, so the lines must already be in it.
    ExamPricing::InitSpecializedRates(m_entry->model(), IdNum);
    // A ward request brings its own Portable and STAT marks; a Stat value other than "Y" leaves
    // STAT unticked. ValidateStat comes last, so it can still add STAT to what the ward asked for.
    if (NursingRequest) {
        m_marks->box(MarkupKind::Portable)->setChecked(Vb::toBool(rows.text(0, u"isportable"), false));
        m_marks->box(MarkupKind::Stat)->setChecked(rows.text(0, u"Stat") == QLatin1String("Y"));
        chkMarkup_Click();
        ValidateStat();
    } else {
        // A scheduled request's lines start out closed to editing. Form_Activate opens them again
        // when gAddNurseRequests is on.
        m_entry->editor().setEnabled(false);
        m_grid->setEnabled(false);
    }
    return true;
}

// Fills the window for one visit. False means that no visit was picked and there is nothing to
// show; a request whose lines could not be loaded still gives true, so that the clerk sees the
// window with saving disabled.
bool frmOutPatient::Form_Load()
{
    Globals &g = G();
    // Opened without a visit (the main window's F5): the clerk picks a registered out-patient.
    if (!Header.isEmpty())
        applyHeader(Header);
    if (IdNum.isEmpty() && !NursingRequest && !SchedRequest && !CashRequest) {
        OutPatientHandOver h;
        // The doctor's number is passed along because the header, applied just before, may already
        // have filled it in.
        if (OutPatientPick::Run(h, text(QStringLiteral("txtDoctorID"))) != OutPatientPick::Outcome::Picked)
            return false;
        handOver(h);
    }
    // Arms Form_Unload again, so that the opening logged below gets its exit entry. A cancelled
    // pick has returned by now and logs no opening.
    m_unloaded = false;
    if (ColorScheme::enabled()) {
        ColorScheme::paintText(
            m_caption, ColorScheme::read(ColorScheme::OtherKey, ColorScheme::DefaultOther));
    }
    clsFunction::Update_LogFile(g.gLogUserCode, OutPatientOpenText);
    // Makes the next Form_Activate do its first-time set-up and keeps changeEvent from acting
    // until then.
    m_activated = 0;
    if (isParvisaPatient(text(QStringLiteral("txtOPDNo")).trimmed()))
        setWindowTitle(QStringLiteral("PARVISA PATIENT"));
    InitSuppliesGrid();
    LoadMarkUpOption(g.gRevenueID);
    GetDiagnosis();
    // The ward's reason is a fallback: it is looked up after GetDiagnosis and only if the box is
    // still blank, so it does not replace a reason already there.
    if (text(QStringLiteral("txtReason")).trimmed().isEmpty()) {
        if (auto reason = OutPatientVisit::wardRequestReason(CurrentConnection(), g.gRevenueID, IdNum))
            setText(QStringLiteral("txtReason"), *reason);
    }
    if (NursingRequest || SchedRequest) {
        if (!loadRequestLines())
            return true;
        // Follows the loading of the lines, since the supplies belong to the exams on them.
        ReloadAllSupplies();
    }
    // Placed after the request's lines and number are known, as the mark-ups depend on that
    // number.
    EvaluateMarkUps();
    if (Vb::CBool(g.gPDAF))
        CheckFundBalance();
    if (!g.gFileNumbersEnabled) {
        m_fileFrame->setEnabled(false);
        m_fileFrame->hide();
    }
    if (!g.gDiscountEnabled)
        for (QWidget *w : m_discount)
            w->hide();
    if (!Vb::CBool(g.gPDAF))
        m_cdf->hide();
    m_transplant->hide();
    m_transplantLabel->hide();
    m_emailDetails->setVisible(g.gEmailResults);
    // Redraws the grid last, when lines, mark-ups and enabled state are settled.
    m_grid->sync();
    return true;
}

// Has a part that runs once per loading and a part that runs on each activation. The first call
// has to be made directly, because changeEvent passes activations on only after m_activated is
// set.
void frmOutPatient::Form_Activate()
{
    const Globals &g = G();
    if (m_activated == 0) {
        ChargeGridEditor &e = m_entry->editor();
        // On a cash, ward or scheduled request the clerk may change department, code and quantity,
        // while exam, price and amount are locked. The editor and the grid are separate objects
        // and are enabled together.
        if (g.gAddNurseRequests && (CashRequest || NursingRequest || SchedRequest)) {
            for (int col : { C::Department, C::Code, C::Quantity })
                e.ColumnLocked[col] = false;
            for (int col : { C::Exam, C::Price, C::Amount })
                e.ColumnLocked[col] = true;
            e.setEnabled(true);
            m_grid->setEnabled(true);
        }
        if (g.gAddNurseRequests) {
            m_exams->setEnabled(true);
            e.setEnabled(true);
            m_grid->setEnabled(true);
        }
        // An OR number marks a cash request: its totals are computed afresh and only the plain
        // Save button remains usable.
        if (!text(QStringLiteral("txtORNo")).isEmpty()) {
            ComputeTotal();
            m_print->setEnabled(false);
        }
        m_activated = 1;
    }
    // Enters the current cell again whenever the window becomes active, so that typing can go on
    // where it stopped.
    if (m_entry->editor().enabled()) {
        m_entry->editor().enterCell();
        m_grid->sync();
    }
}

// May be called more than once for the same opening; m_unloaded lets only the first call log the
// exit and reset the state. Clearing the three request flags keeps a ward, scheduled or cash
// request from affecting the next loading.
void frmOutPatient::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    clsFunction::Update_LogFile(G().gLogUserCode, OutPatientExitText);
    CompanyClassID.clear();
    m_activated = 0;
    CashRequest = NursingRequest = SchedRequest = false;
}

void frmOutPatient::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Qt sends ActivationChange on losing activation as well as on gaining it, hence the
    // isActiveWindow test.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_activated)
        Form_Activate();
}

// The exit is logged once, by the unload.
void frmOutPatient::cmdClose_Click()
{
    requestClose();
}

void frmOutPatient::grdTable_DblClick()
{
    const ChargeGridEditor &e = m_entry->editor();
    // Hands over the exam code on the editor's current row along with the ward flag and the
    // registration number; the called method decides whether the line can be revoked.
    revokeWardRequestLine(
        NursingRequest, m_entry->model().cell(e.row(), C::Code), text(QStringLiteral("txtOPDNo")));
}

// Brings the display in line with the entry. It is reached through the entry's changed hook and is
// also called directly where lines or supplies are replaced as a whole.
void frmOutPatient::refreshFromEntry()
{
    ComputeTotal();
    const QString count = m_entry->chargeCountCaption();
    if (!count.isEmpty()) {
        m_chargeCount->setText(count);
        m_chargeCount->show();
    }
    ChargeWindow::showSupplies(m_supplies, m_entry->supplies());
}

// Net amount and discount are plain sums over their columns: two lines with net amounts of 450 and
// 300 show 750. The total comes from the entry itself.
void frmOutPatient::ComputeTotal()
{
    const QList<ChargeLine> &lines = m_entry->model().lines();
    setText(QStringLiteral("txtTotal"), Vb::FormatMoney(m_entry->total()));
    setText(QStringLiteral("txtNetAmount"), Vb::FormatMoney(SumColumn(lines, C::NetAmount)));
    setText(QStringLiteral("txtDiscount"), Vb::FormatMoney(SumColumn(lines, C::DiscountAmount)));
}

// The order counts: the ticks are read into the conditions first, then the mark-ups are set up
// again, and the totals are computed last from the resulting lines.
void frmOutPatient::chkMarkup_Click()
{
    m_marks->readInto(m_entry->conditions);
    m_entry->InitMarkUps();
    ComputeTotal();
}

// ---- Pickers and panels ----

void frmOutPatient::cmdDoctor_Click()
{
    if (!ChargeWindow::pickDoctor(m_boxes))
        return;
    // A chosen doctor opens the grid for entry, also where it was disabled before. A cancelled
    // choice has returned above and changes nothing.
    m_entry->editor().setEnabled(true);
    m_grid->setEnabled(true);
    m_grid->grid()->setFocus();
}

void frmOutPatient::txtDoctorID_Enter()
{
    // The outside-doctor entry is tried first; the ordinary picker opens if it reports false.
    if (!ChargeWindow::openOutsideDoctor(m_boxes))
        cmdDoctor_Click();
}

void frmOutPatient::cmdAccount_Click()
{
    Globals &g = G();
    // The null test comes first because the search object is a global that may not be set; without
    // it, or without a chosen company, the account stays unchanged.
    if (!g.gCodeSearch
        || !g.gCodeSearch->SearchListing(text(QStringLiteral("txtAccountNum")), CodeSearchMode::Companies))
        return;
    // The search leaves its result in the shared CompanyRecord, so name and number are copied at
    // once, before another search can replace them.
    setText(QStringLiteral("txtAccount"), g.gCodeSearch->CompanyRecord.Company);
    setText(QStringLiteral("txtAccountNum"), g.gCodeSearch->CompanyRecord.ResultCode);
    if (m_grid->isVisible())
        m_grid->grid()->setFocus();
    focusNextChild();
}

void frmOutPatient::cmdCDF_Click()
{
    // The fund window opens only for a registration number that passes the company check.
    if (!modCDF::CheckCompany(text(QStringLiteral("txtOPDNo")).trimmed()))
        return;
    Windows::showModal(QStringLiteral("frmPDAF"),
        { { QStringLiteral("HospNum"), text(QStringLiteral("txtHospNo")).trimmed() },
            { QStringLiteral("IdNum"), text(QStringLiteral("txtOPDNo")).trimmed() } },
        this);
}

void frmOutPatient::cmdFilm_Click()
{
    m_grid->askFilms(this);
}

void frmOutPatient::cmdEmailDetails_Click()
{
    if (m_emailPanel->isVisible())
        m_emailPanel->hide();
    else
        m_emailPanel->open();
}

QLineEdit *frmOutPatient::txtEmailAdd(int index) const
{
    return m_emailPanel->address(index);
}

// True means the address was accepted. eventFilter turns false into a swallowed key, which keeps
// the cursor in the box.
bool frmOutPatient::txtEmailAdd_Leave(int index)
{
    return ChargeWindow::checkEmailAddress(txtEmailAdd(index));
}

void frmOutPatient::cmdOkEmailAdds_Click()
{
    m_emailPanel->ok();
}

void frmOutPatient::cmdCancelOK_Click()
{
    m_emailPanel->cancel();
}

void frmOutPatient::txtEmailChargeSlip_Validate()
{
    m_emailPanel->validateChargeSlip();
}

void frmOutPatient::Label12_Click()
{
    ChargeWindow::showSop(this, m_boxes);
}

void frmOutPatient::lblOpenAddInfo_Click()
{
    m_addInfo->show();
}

void frmOutPatient::lblCloseAddInfo_Click()
{
    m_addInfo->hide();
}

// Gives Enter and Tab their own meaning in the filtered boxes. Returning true swallows the key;
// otherwise Enter travels on to the dialog, where Qt can press the default button.
bool frmOutPatient::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Enter in the reason box goes on to the brief history while a reason is compulsory.
    if (watched == box(QStringLiteral("txtReason")) && enter && G().gImagingReason) {
        box(QStringLiteral("txtBriefHistory"))->setFocus();
        return true;
    }
    if (watched == box(QStringLiteral("txtDoctorID"))) {
        if (enter) {
            txtDoctorID_Enter();
            return true;
        }
        // Keys that the doctor's number box must not accept are swallowed here, before the box
        // sees them.
        if (ChargeWindow::refusesDoctorKey(m_boxes, key))
            return true;
    } else if (watched == box(QStringLiteral("txtDoctor")) && enter) {
        // Focus alone is not enough: the editor has to enter its cell and the grid be redrawn for
        // entry to start there.
        m_grid->grid()->setFocus();
        m_entry->editor().enterCell();
        m_grid->sync();
        return true;
    } else {
        // The check's result is inverted: an accepted address returns false and the key moves on
        // as usual, a refused one returns true and the key is lost, so the focus stays.
        for (int n = 0; n < 3; ++n)
            if (watched == txtEmailAdd(n) && (enter || key->key() == Qt::Key_Tab))
                return !txtEmailAdd_Leave(n);
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Saving ----

bool frmOutPatient::saveChecks()
{
    // Must come first. A value still being typed in a cell is not in the model yet, and the save
    // reads the model.
    if (!m_grid->commitEditor())
        return false;
    if (!ChargeWindow::rightHeldNow(NursingRequest, SchedRequest, OutPatientRight))
        return false;
    // A cash request comes from the cashier, who does not ask for a reason.
    if (G().gImagingReason && text(QStringLiteral("txtOPDNo")) != QLatin1String("CASH")) {
        // Fetches the visit's texts once more, so that a reason recorded since the window opened
        // can satisfy the check that follows.
        GetDiagnosis();
        if (!ChargeWindow::reasonGiven(m_boxes))
            return false;
    }
    // The authorisation is asked for last, and not at all while the doctor is unknown.
    return ChargeWindow::doctorKnown(m_boxes) && ChargeWindow::authorised();
}

// Collects the form, saves it and reports whether it was stored. slip is set only on success; on
// false the window stays open with the clerk's entries. The caller must have set the "printing"
// property on m_print beforehand.
bool frmOutPatient::SaveRequest(QString &slip)
{
    restoreDepartment(true);
    const Globals &g = G();
    OutPatientSave::Form f;
    ChargeWindow::fillForm(f, m_boxes, QStringLiteral("txtBriefHistory"));
    f.opdNo = text(QStringLiteral("txtOPDNo"));
    f.orNo = text(QStringLiteral("txtORNo"));
    f.accountNum = text(QStringLiteral("txtAccountNum"));
    // Runs when the save calls it and uses the connection passed in, so a pending file number is
    // claimed as part of saving and not while the form is being filled.
    f.claimFileNumber = [this](const SqlConnection &c) { return m_fileFrame->claimPending(c).has_value(); };
    f.portable = m_marks->box(MarkupKind::Portable)->isChecked();
    f.nursingRequest = NursingRequest;
    f.schedRequest = SchedRequest;

    // Has to come before the lines are handed to the save below, which would otherwise get them
    // without this change.
    m_entry->showUnchosenAsRoutine();
    OutPatientSave save(f, m_entry->model().lines(), m_entry->supplies());
    if (Vb::CBool(g.gPDAF)) {
        // Called with one payment at a time, each with a clsPDAF object of its own. An amount of 0
        // or less is skipped without asking the fund; an amount of 250 is recorded only if
        // With_Fund agrees.
        save.setFundPayer([](const RequestStatements::FundPayment &p) {
            clsPDAF fund(CurrentConnection());
            fund.AccountNum = p.accountNum;
            fund.DeptID = p.departmentId;
            fund.DrCr = p.drCr;
            fund.HospNum = p.hospNum;
            fund.IdNum = p.idNum;
            fund.ItemAmount = Vb::Val(p.amount);
            fund.ItemID = p.itemId;
            fund.RefNum = p.refNum;
            fund.RevenueID = p.revenueId;
            fund.UserID = p.userId;
            if (fund.ItemAmount > 0 && fund.With_Fund())
                fund.Save_PDAF();
        });
    }
    OutPatientSave::Outcome o;
    try {
        // The flag comes from the button handlers: cmdPrint_Click sets it to true, cmdSave_Click
        // to false.
        o = save.save(m_print->property("printing").toBool());
    } catch (const RadError &e) {
        Ui::MsgBox(SaveRefusal::text(QStringLiteral("The request was not saved."),
                       QStringLiteral("Nothing of it was written."), e),
            Ui::Critical, Ui::appTitle());
        return false;
    }
    switch (o.refusal) {
    case OutPatientSave::Refusal::Quantity: {
        // The cursor goes to the quantity of the line the message names.
        ChargeGridEditor &e = m_entry->editor();
        // The old cell is left before the current position moves, and the new one is entered after
        // it; the grid is then redrawn to show the cursor there.
        e.leaveCell();
        e.setCurrent(o.row, C::Quantity);
        e.enterCell();
        m_grid->sync();
        return false;
    }
    case OutPatientSave::Refusal::EmailAddress:
        cmdEmailDetails_Click();
        return false;
    case OutPatientSave::Refusal::None:
        break;
    default:
        return false;
    }
    // From here on the request is stored, so the fund window below shows the patient's fund after
    // the save. Closing it does not affect the result.
    slip = o.slipNumber;
    if (Vb::CBool(g.gPDAF) && modCDF::CheckCompany(f.opdNo.trimmed())) {
        Windows::showModal(QStringLiteral("frmPDAF"),
            { { QStringLiteral("HospNum"), f.hospNo.trimmed() },
                { QStringLiteral("IdNum"), f.opdNo.trimmed() },
                { QStringLiteral("Caption"),
                    f.lastName + QStringLiteral(", ") + f.firstName + QStringLiteral(" [ ") + f.hospNo
                        + QStringLiteral(" ]") } },
            this);
    }
    return true;
}

// Saves without printing. The dialog is accepted only after a successful save; otherwise the clerk
// can correct the entries and try again.
void frmOutPatient::cmdSave_Click()
{
    if (!saveChecks())
        return;
    QString slip;
    m_print->setProperty("printing", false);
    const bool saved = SaveRequest(slip);
    // Done whether or not the save succeeded, so it stands before the test of saved.
    if (G().gUnifiedSections)
        StoredProcs::ClearSlipNumbers();
    if (!saved)
        return;
    clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Click Save; "));
    m_saved = true;
    ChargeWindow::tellSavedRequest(slip);
    accept();
}

// Saves and then prints the request's forms. A printing error is shown but does not undo the save
// or keep the window open.
void frmOutPatient::cmdPrint_Click()
{
    if (!saveChecks())
        return;
    QString slip;
    m_print->setProperty("printing", true);
    const bool saved = SaveRequest(slip);
    // Reset at once, so that the flag does not outlast this save.
    m_print->setProperty("printing", false);
    if (saved) {
        // The busy cursor lasts until the end of this block, covering the printing and the log
        // entry.
        BusyCursor busy;
        const RequestForms::Request r = ChargeWindow::formRequest(
            m_boxes, QStringLiteral("txtOPDNo"), slip, RequestingNurse, NursingRequest);
        try {
            RequestForms::Print(r);
        } catch (const RadError &e) {
            // The request is saved; only its forms are missing.
            Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
        }
        clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Click Save and Print; "));
    }
    // Here the slip numbers are cleared after the forms are printed, and also when the save
    // failed.
    if (G().gUnifiedSections)
        StoredProcs::ClearSlipNumbers();
    // Depends on the save alone, not on the printing: a stored request closes the window even if
    // its forms failed, which keeps the same entries from being saved a second time.
    if (saved) {
        m_saved = true;
        ChargeWindow::tellSavedRequest(slip);
        accept();
    }
}
