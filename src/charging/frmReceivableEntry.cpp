/*
 * Takes late charges for a patient: header boxes, reasons for the request and priced examination
 * lines, saved through LateChargeSave and optionally printed. The constructor builds the window,
 * Form_Load sets up the mark-ups and copies the Header values into the boxes, and Form_Activate
 * then reads the admission named there, so the load has to come first. The lines live in a
 * LateChargeEntry that the grid edits and that calls back to refresh the total and the supplies.
 * Save and Save/Print share readyToSave and SaveRequest, and the window is accepted only after a
 * successful save. Department, site and slip numbers are shared through the globals.
 */
#include "frmReceivableEntry.h"

#include "ActivityLog.h"
#include "BusyCursor.h"
#include "ChargeGridWidget.h"
#include "ColorScheme.h"
#include "DepartmentSettings.h"
#include "Departments.h"
#include "FileNumberFrame.h"
#include "Globals.h"
#include "InPatientEntry.h"
#include "InPatientPick.h"
#include "LateChargeGate.h"
#include "LateChargeSave.h"
#include "MarkupBoxes.h"
#include "MarkupSetup.h"
#include "OutPatientPick.h"
#include "OutPatientVisit.h"
#include "PatientChecks.h"
#include "RadError.h"
#include "ReadableValues.h"
#include "RequestForms.h"
#include "SaveRefusal.h"
#include "ServerDate.h"
#include "ShownDate.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "UserAction.h"
#include "UserRights.h"
#include "Vb.h"
#include "WindowFit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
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
#include <QVBoxLayout>

namespace C = OutPatientColumn;

namespace {
const QString ReceivableOpenText = QStringLiteral("Open Out-Patient Request Entry Form; ");
const QString ReceivableExitText = QStringLiteral("Exit Receivable Request Entry Form; ");
const QString ReceivableReasonText = QStringLiteral(
    "No chief complaint or purpose of request is indicated.  Interpretations can be entered only after "
    "this information is provided in the request.");
} // namespace

frmReceivableEntry::frmReceivableEntry(QWidget *parent)
    : ChargeRequestWindow(parent, QStringLiteral("frmReceivableEntry"), QString())
{
    build();
}

frmReceivableEntry::~frmReceivableEntry() = default;

QString frmReceivableEntry::surgicalText()
{
    return QStringLiteral("No surgical history of the patient is indicated.  Interpretations can be entered "
                          "only after this information is provided in the request. If no surgical history, "
                          "type-in NONE.");
}

QString frmReceivableEntry::cashBasisText()
{
    return QStringLiteral("Cannot post charges because the patient has been placed under cash basis. If you "
                          "want to post charges, please contact the credit and collections officer.");
}

void frmReceivableEntry::build()
{
    auto *outer = new QVBoxLayout(this);
    buildTitle(outer);
    buildPatient(outer);
    buildReasons(outer);
    buildExams(outer);
    m_suppliesPanel = ChargeWindow::suppliesPanel(this, m_supplies);
    outer->addWidget(m_suppliesPanel);
    buildWarning(outer);
    // The buttons are added last because the scroll set-up below leaves one item of the layout
    // outside the scrolled part.
    buildButtons(outer);
    // On a small screen the form scrolls; its buttons stay in reach.
    WindowFit::scrollAllBut(this, outer, 1);
    resize(1000, 760);
}

bool frmReceivableEntry::event(QEvent *event)
{
    // The window takes the screen's height less a title bar; a window manager's frame, known only
    // once the window shows, may be taller and reach below the screen: the window is then fitted
    // within it once.
    if (event->type() == QEvent::Hide) {
        // Each new showing may be fitted again, as the frame can differ the next time the window
        // appears.
        m_framed = false;
    } else if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && isVisible() && !m_framed
        && frameGeometry() != geometry()) {
        // Set before the fitting, which can itself move or resize the window and so send further
        // events through here; the flag keeps those from starting another fit.
        m_framed = true;
        WindowFit::fitOntoScreen(this);
    }
    return ChargeRequestWindow::event(event);
}

void frmReceivableEntry::buildTitle(QVBoxLayout *outer)
{
    namespace W = ChargeWindow;
    auto *title = new QHBoxLayout;
    m_caption = W::titleLabel(
        this, QStringLiteral("lblRequestCaption"), QStringLiteral("Receivable Request Entry"));
    title->addWidget(m_caption);
    title->addStretch();
    m_chargeType = new QLabel(QStringLiteral(" Cash Price"), this);
    m_chargeType->setObjectName(QStringLiteral("lblChargeType"));
    title->addWidget(m_chargeType);
    outer->addLayout(title);
}

void frmReceivableEntry::buildPatient(QVBoxLayout *outer)
{
    namespace W = ChargeWindow;
    auto *patient = new QGroupBox(QStringLiteral("Patient"), this);
    auto *pg = new QGridLayout(patient);
    const int placed = W::patientBoxes(pg, patient, m_boxes,
        { { "txtSname", "Last Name" }, { "txtFname", "First Name" }, { "txtMname", "Middle Name" },
            { "txtHospNo", "Hospital No." }, { "txtOPDNo", "OPD No." }, { "txtAdmNo", "Adm. No." },
            { "txtRoomNo", "Room No." }, { "txtBirth", "Birth Date" }, { "txtAge", "Age" },
            { "txtHouse", "Hs No./ St." }, { "txtBarangay", "Brgy." }, { "txtTown", "Prov./Town" } });
    auto *options = new QHBoxLayout;
    // Sex and civil status share one parent widget, where radio buttons exclude each other by
    // default. Separate groups let one of each stay ticked together.
    auto *sexGroup = new QButtonGroup(patient);
    auto *civilGroup = new QButtonGroup(patient);
    const char *sexes[] = { "Male", "Female" };
    for (int n = 0; n < 2; ++n) {
        m_sex[n] = new QRadioButton(QLatin1String(sexes[n]), patient);
        m_sex[n]->setObjectName(QStringLiteral("optSex%1").arg(n));
        // The options only display what the caller or the admission gives; the user cannot change
        // them.
        m_sex[n]->setEnabled(false);
        sexGroup->addButton(m_sex[n]);
        options->addWidget(m_sex[n]);
    }
    options->addSpacing(20);
    for (int n = 0; n < 6; ++n) {
        // The position in CivilStatuses is also the number that the Header and the admission give
        // for the status, so the order of that list must match the stored numbers, and it needs at
        // least six entries.
        m_civil[n] = new QRadioButton(OutPatientPick::CivilStatuses.at(n), patient);
        m_civil[n]->setObjectName(QStringLiteral("optCivil%1").arg(n));
        m_civil[n]->setEnabled(false);
        civilGroup->addButton(m_civil[n]);
        options->addWidget(m_civil[n]);
    }
    options->addStretch();
    // The options go on the first free row under the boxes, which stand four to a row, each with
    // its label, over eight columns. Rounding up keeps a part-filled row clear: 12 boxes give (12
    // + 3) / 4 = row 3, and 13 would give row 4.
    pg->addLayout(options, (placed + 3) / 4, 0, 1, 8);
    // A town with its province reads whole.
    Ui::holdsValue(box(QStringLiteral("txtTown")), QStringLiteral("Quezon City, Metro Manila"));
    outer->addWidget(patient);
}

void frmReceivableEntry::buildReasons(QVBoxLayout *outer)
{
    namespace W = ChargeWindow;
    m_reasons = new QGroupBox(this);
    m_reasons->setObjectName(QStringLiteral("Frame5"));
    auto *rl = new QVBoxLayout(m_reasons);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->addLayout(W::diagnosisForm(m_reasons, m_boxes,
        { { "txtReason", "Reason for the Imaging Request :" }, { "txtSurgical", "Surgical History :" },
            { "txtDiagnosis", "Admission Diagnosis :" } }));
    outer->addWidget(m_reasons);
    // Only these two boxes are watched, and eventFilter relies on that when it tells them apart.
    for (const char *name : { "txtReason", "txtSurgical" })
        box(QLatin1String(name))->installEventFilter(this);
}

void frmReceivableEntry::buildExams(QVBoxLayout *outer)
{
    namespace W = ChargeWindow;
    m_exams = new QGroupBox(QStringLiteral("Examinations"), this);
    m_exams->setObjectName(QStringLiteral("Frame2"));
    auto *el = new QVBoxLayout(m_exams);
    auto *doctorRow = new QHBoxLayout;
    doctorRow->addWidget(new QLabel(QStringLiteral("Attending Doctor"), m_exams));
    const W::DoctorBoxes doctor = W::doctorBoxes(m_exams, m_boxes, doctorRow);
    // Starts blank because LoadPatientHeader takes the admission's doctor only when both the ID
    // and the name are blank.
    doctor.id->setText(QString());
    // The attending doctor's whole name, as the admission gives it.
    Ui::holdsValue(doctor.name, QStringLiteral("FERNANDEZ, ANTONIO GO"));
    // Only a number the department's counter made moves the counter on.
    FileNumberFrame::Options fileOptions;
    fileOptions.typedNumberAdvances = false;
    m_fileFrame = new FileNumberFrame(
        fileOptions, [this] { return ChargeWindow::fileNumberPatient(m_boxes, QStringLiteral("txtOPDNo")); },
        m_exams);
    m_fileFrame->setObjectName(QStringLiteral("fraFileNumber"));
    // Once in the window's set of boxes, the file number box is found by name like the others.
    m_boxes.insert(m_fileFrame->box());
    doctorRow->addWidget(m_fileFrame);
    el->addLayout(doctorRow);

    auto *boxes = new QHBoxLayout;
    // The callback ends in chkMarkup_Click, which writes into m_entry. The entry is made further
    // down, so no box may be ticked until this method has finished.
    m_markupBoxes = std::make_unique<MarkupBoxes>(m_exams, boxes,
        QList<MarkupBoxes::Box> { { MarkupKind::Stat, QStringLiteral("STAT") },
            { MarkupKind::Portable, QStringLiteral("Portable") },
            { MarkupKind::Holiday, QStringLiteral("&Holiday/Sunday") },
            { MarkupKind::ERPatient, QStringLiteral("ER Patient") } },
        [this](MarkupKind) { chkMarkup_Click(); });
    boxes->addStretch();
    boxes->addWidget(new QLabel(QStringLiteral("O.R. #"), m_exams));
    QLineEdit *orNo = m_boxes.add(m_exams, QStringLiteral("txtORNo"));
    boxes->addWidget(orNo);
    el->addLayout(boxes);

    m_entry = std::make_unique<LateChargeEntry>();
    // These callbacks are asked when the entry needs the value, not now: the admission number and
    // the rate class become known only in the load and the activation.
    m_entry->admissionNum = [this] { return text(QStringLiteral("txtAdmNo")); };
    m_entry->rateClass = [this] { return m_rateClass; };
    // Answers true when the reason must be typed first, and moves the cursor there. It answers
    // false when the department asks for no reason or the box already has text.
    m_entry->reasonFirst = [this] {
        QLineEdit *reason = box(QStringLiteral("txtReason"));
        if (!G().gImagingReason || !reason->text().isEmpty())
            return false;
        reason->setFocus();
        return true;
    };
    // This is how edits in the grid reach the rest of the window: the entry reports a change, and
    // the total and supplies are drawn again from it.
    m_entry->changed = [this] { refreshFromEntry(); };
    m_grid = new ChargeGridWidget(m_entry->editor(), m_exams);
    m_grid->applyColumns();
    el->addWidget(m_grid, 1);
    connect(m_grid, &ChargeGridWidget::filmButtonClicked, this, &frmReceivableEntry::cmdFilm_Click);
    auto *totals = new QHBoxLayout;
    totals->addStretch();
    W::addTotal(totals, m_exams, m_boxes);
    el->addLayout(totals);
    outer->addWidget(m_exams, 1);
    connect(doctor.pick, &QPushButton::clicked, this, &frmReceivableEntry::cmdDoctor_Click);
}

// The warning is a panel inside the window, hidden until showWarning gives it a text and closed by
// cmdOK_Click. Its visibility also serves as a state: eventFilter raises no new warning while it
// shows.
void frmReceivableEntry::buildWarning(QVBoxLayout *outer)
{
    namespace W = ChargeWindow;
    m_warningPanel = new QFrame(this);
    m_warningPanel->setObjectName(QStringLiteral("fraMsg"));
    m_warningPanel->setFrameShape(QFrame::Box);
    auto *wl = new QVBoxLayout(m_warningPanel);
    wl->addWidget(new QLabel(QStringLiteral("Patients Diagnosis and Chief Complaints"), m_warningPanel));
    m_warning = new QLabel(ReceivableReasonText, m_warningPanel);
    m_warning->setObjectName(QStringLiteral("lblWarningMsg"));
    m_warning->setWordWrap(true);
    wl->addWidget(m_warning);
    auto *ok = W::button(m_warningPanel, QStringLiteral("cmdOK"), QStringLiteral("OK"));
    wl->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &frmReceivableEntry::cmdOK_Click);
    m_warningPanel->hide();
    outer->addWidget(m_warningPanel);
}

void frmReceivableEntry::buildButtons(QVBoxLayout *outer)
{
    namespace W = ChargeWindow;
    m_save = W::button(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    m_print = W::button(this, QStringLiteral("cmdPrint"), QStringLiteral("Save/&Print"));
    m_close = W::button(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    outer->addLayout(W::buttonRow({}, { m_save, m_print, m_close }));
    connect(
        m_save, &QPushButton::clicked, this, UserAction::guarded(this, &frmReceivableEntry::cmdSave_Click));
    connect(
        m_print, &QPushButton::clicked, this, UserAction::guarded(this, &frmReceivableEntry::cmdPrint_Click));
    connect(m_close, &QPushButton::clicked, this, &frmReceivableEntry::cmdClose_Click);
}

void frmReceivableEntry::Form_Load()
{
    Globals &g = G();
    // Lets Form_Unload write its exit entry again for this load.
    m_unloaded = false;
    if (ColorScheme::enabled())
        ColorScheme::paintText(
            m_caption, ColorScheme::read(ColorScheme::OtherKey, ColorScheme::DefaultOther));
    clsFunction::Update_LogFile(g.gLogUserCode, ReceivableOpenText);
    const SqlConnection &c = CurrentConnection();
    QCheckBox *holiday = m_markupBoxes->box(MarkupKind::Holiday);
    if (g.gSiteCode == QLatin1String("BQA"))
        holiday->setText(holiday->text() + QStringLiteral("/E.R. Rate"));
    m_suppliesPanel->setVisible(g.gFilmStockCard);
    // A set-up that cannot be read charges no surcharge of its own, and says so; the STAT box is
    // the clerk's: no request of an earlier window ticks it here.
    try {
        m_entry->option = MarkupSetup::option(c, g.gRevenueID);
        m_markupBoxes->setUp(g.gRevenueID, MarkupVariant::lateCharge(), MarkupBoxes::ZeroValue::Hide,
            QString(), m_entry->markups, m_entry->conditions);
    } catch (const RadError &e) {
        Ui::MsgBox(QStringLiteral("The mark-up set-up of the department cannot be read: ") + e.description()
                + QStringLiteral(" No mark-up is charged until it is corrected."),
            Ui::Information);
    }
    // Called by hand because the entry must start from the state the boxes now have, without
    // waiting for a click. It also runs when the set-up could not be read.
    chkMarkup_Click();
    // Must come before the check below, which reads the OPD number from a box that the Header
    // fills.
    fillHandOver();
    if (OutPatientVisit::isParvisaPatient(c, text(QStringLiteral("txtOPDNo")).trimmed()))
        setWindowTitle(QStringLiteral("PARVISA PATIENT"));
    m_grid->sync();
}

void frmReceivableEntry::fillHandOver()
{
    // The search hands its patient's values over as stored: a date (the birth date) shows in the
    // windows' one form.
    for (auto it = Header.cbegin(); it != Header.cend(); ++it) {
        // A key that names no box is passed over here; optSex and optCivil are handled after the
        // loop.
        if (QLineEdit *b = box(it.key()))
            b->setText(Vb::ShownDateTime(it.value().toString()));
    }
    // A missing key reads as -1, which fails the range test and leaves the options as they were.
    const int sex = Header.value(QStringLiteral("optSex"), -1).toInt();
    if (sex >= 0 && sex < 2)
        m_sex[sex]->setChecked(true);
    const int civil = Header.value(QStringLiteral("optCivil"), -1).toInt();
    if (civil >= 0 && civil < 6)
        m_civil[civil]->setChecked(true);
}

void frmReceivableEntry::Form_Activate()
{
    const Globals &g = G();
    if (g.gAddNurseRequests) {
        m_exams->setEnabled(true);
        m_grid->setEnabled(true);
    }
    // This sets only the caption. The class used for pricing is m_rateClass, which
    // LoadPatientHeader sets.
    m_chargeType->setText(ModFunc::GetOPDRateType(text(QStringLiteral("txtOPDNo")))
            ? QStringLiteral(" CHARGE RATE")
            : QStringLiteral(" CASH RATE"));
    // Every activation reads the admission again, so the method has to bear repetition without
    // overwriting a doctor the user has picked.
    LoadPatientHeader();
}

void frmReceivableEntry::LoadPatientHeader()
{
    const SqlConnection &c = CurrentConnection();
    const QString admissionNum = text(QStringLiteral("txtAdmNo"));
    // Without an admission there is nothing to look up: the handed-over header stands and the rate
    // class is fixed.
    if (!LateChargeGate::isAdmission(admissionNum)) {
        m_rateClass = QStringLiteral("A");
        return;
    }
    // When no admission is found, the boxes and the rate class keep what they had.
    const std::optional<InPatientAdmission> a = InPatientPick::admission(c, admissionNum);
    if (!a)
        return;
    const std::pair<const char *, QString> header[]
        = { { "txtSname", a->lastName }, { "txtFname", a->firstName }, { "txtMname", a->middleName },
              { "txtHospNo", a->hospNum }, { "txtAdmNo", a->idNum }, { "txtRoomNo", a->roomId },
              { "txtBirth", a->birthDate }, { "txtAge", a->age }, { "txtHouse", a->houseStreet },
              { "txtBarangay", a->barangay }, { "txtTown", a->town + QStringLiteral(", ") + a->province } };
    for (const auto &[name, value] : header)
        setText(QLatin1String(name), value);
    bool numbered = false;
    // The flag is needed because toInt gives 0 for blank or non-numeric text, and 0 is a valid
    // status that would be ticked by mistake.
    const int civil = a->civilStatus.toInt(&numbered);
    if (numbered && civil >= 0 && civil < 6)
        m_civil[civil]->setChecked(true);
    m_sex[a->sex == QLatin1String("M") ? 0 : 1]->setChecked(true);
    // The room is read back from its box, so the header loop must have filled it with the
    // admission's room first. The entry fetches the result through its rateClass callback.
    m_rateClass = c.scalar(QStringLiteral("SELECT RoomClassID FROM BUILD_FILE.tbCoRoom WHERE RoomID = ?"),
                       { text(QStringLiteral("txtRoomNo")) })
                      .toString();
    // Both boxes must be blank before the admission's doctor is taken, and both are then filled
    // together, so the ID and the name belong to one person.
    if (text(QStringLiteral("txtDoctor")).trimmed().isEmpty()
        && text(QStringLiteral("txtDoctorID")).trimmed().isEmpty()) {
        setText(QStringLiteral("txtDoctorID"), a->attendingDrId);
        setText(QStringLiteral("txtDoctor"), a->attendingDr);
    }
    // With no ID even from the admission, 0 stands in for it. The box is then no longer blank, so
    // a later activation does not fill in the attending doctor.
    if (text(QStringLiteral("txtDoctorID")).trimmed().isEmpty()) {
        setText(QStringLiteral("txtDoctorID"), QStringLiteral("0"));
        setText(QStringLiteral("txtDoctor"), QString());
    }
    // The two dates are compared as text, so both must be written in the same form. An admission
    // without a billing date never counts as closed. A billing date of today closes the window,
    // and the return skips the cash-basis check.
    if (!a->billingDate.isEmpty() && a->billingDate == StoredProcs::GetServerDateText()) {
        Ui::MsgBox(InPatientPick::closedAccountText(), Ui::Exclamation);
        reject();
        return;
    }
    // This is a notice only: the window stays open afterwards.
    if (!InPatientEntry::chargeAllowed(c, a->idNum, G().gSectionForm))
        Ui::MsgBox(cashBasisText(), Ui::Exclamation);
}

void frmReceivableEntry::Form_Unload()
{
    // Unloading may be reported more than once for one load, and the exit is logged a single time.
    if (m_unloaded)
        return;
    m_unloaded = true;
    clsFunction::Update_LogFile(G().gLogUserCode, ReceivableExitText);
}

void frmReceivableEntry::refreshFromEntry()
{
    setText(QStringLiteral("txtTotal"), Vb::FormatMoney(m_entry->total()));
    ChargeWindow::showSupplies(m_supplies, m_entry->supplies());
}

void frmReceivableEntry::chkMarkup_Click()
{
    // The conditions have to be read from the boxes first, because InitMarkUps works from them to
    // reprice the lines.
    m_markupBoxes->readInto(m_entry->conditions);
    m_entry->InitMarkUps();
}

void frmReceivableEntry::GetDiagnosis()
{
    // Only a RadError is dropped here; an exception of another type still reaches the caller.
    try {
        OutPatientVisit::diagnosis(CurrentConnection(), text(QStringLiteral("txtOPDNo")),
            text(QStringLiteral("txtReason")).trimmed(), text(QStringLiteral("txtSurgical")).trimmed());
    } catch (const RadError &) {
        // The texts only inform the radiologist: the late charge goes on without them.
    }
}

void frmReceivableEntry::showWarning(const QString &message)
{
    m_warning->setText(message);
    // The reasons and the examinations are disabled along with the warning, so that the user
    // answers it first; cmdOK_Click enables them again.
    m_reasons->setEnabled(false);
    m_exams->setEnabled(false);
    m_warningPanel->show();
}

void frmReceivableEntry::cmdOK_Click()
{
    m_warningPanel->hide();
    // Enabling comes before the focus call, since a disabled box does not take the focus. The
    // cursor goes to the reason whichever of the two warnings was shown.
    m_reasons->setEnabled(true);
    m_exams->setEnabled(true);
    box(QStringLiteral("txtReason"))->setFocus();
}

void frmReceivableEntry::txtReason_LostFocus()
{
    if (G().gImagingReason && text(QStringLiteral("txtReason")).isEmpty())
        showWarning(ReceivableReasonText);
}

void frmReceivableEntry::txtSurgical_LostFocus()
{
    if (!G().gImagingReason)
        return;
    // The two tests are independent, and the later message replaces the earlier one. With both
    // boxes empty the panel ends up showing the surgical text; with only the reason empty it keeps
    // the reason text.
    if (text(QStringLiteral("txtReason")).isEmpty())
        showWarning(ReceivableReasonText);
    if (text(QStringLiteral("txtSurgical")).isEmpty())
        showWarning(surgicalText());
}

bool frmReceivableEntry::eventFilter(QObject *watched, QEvent *event)
{
    // Any watched box other than the reason is taken for the surgical history, so a further box
    // given this filter would need its own branch.
    const bool reason = watched == box(QStringLiteral("txtReason"));
    // While the warning is up, losing the focus raises no second one.
    if (event->type() == QEvent::FocusOut && m_warningPanel->isHidden()) {
        if (reason)
            txtReason_LostFocus();
        else
            txtSurgical_LostFocus();
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter steps through the form: from the reason to the surgical history if reasons are
        // required, then to the doctor's ID when the history is blank, or to the grid when it is
        // filled.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (reason && G().gImagingReason)
                box(QStringLiteral("txtSurgical"))->setFocus();
            else if (!reason && text(QStringLiteral("txtSurgical")).trimmed().isEmpty())
                box(QStringLiteral("txtDoctorID"))->setFocus();
            else if (!reason)
                m_grid->grid()->setFocus();
            // The key is consumed even when the focus stays put, so Enter does not go on to press
            // a default button of the dialog.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmReceivableEntry::cmdClose_Click()
{
    requestClose();
}

void frmReceivableEntry::cmdDoctor_Click()
{
    setText(QStringLiteral("txtDoctorID"), QString());
    if (!ChargeWindow::pickDoctor(m_boxes))
        return;
    // A picked doctor opens the examinations and the grid. They are enabled before the focus call,
    // which has no effect on a disabled widget; a pick that was called off has already returned.
    m_exams->setEnabled(true);
    m_grid->setEnabled(true);
    m_grid->grid()->setFocus();
}

void frmReceivableEntry::cmdFilm_Click()
{
    m_grid->askFilms(this);
}

bool frmReceivableEntry::readyToSave()
{
    // A value still being typed must reach its line before anything is checked or saved; if the
    // editor refuses it, the save stops here.
    if (!m_grid->commitEditor())
        return false;
    const Globals &g = G();
    // The reason is demanded only where the department asks for one, and an OPD number of CASH is
    // exempt.
    if (g.gImagingReason && text(QStringLiteral("txtOPDNo")) != QLatin1String("CASH")) {
        GetDiagnosis();
        if (text(QStringLiteral("txtReason")).trimmed().isEmpty()) {
            showWarning(m_warning->text());
            return false;
        }
    }
    // Each check runs only if the one before it passed, so the authorisation comes last, after the
    // doctor and the user's right are settled.
    return ChargeWindow::doctorKnown(m_boxes) && ModFunc::RightHeldNow(28) && ChargeWindow::authorised();
}

// The slip number is written only when the result is true; on false the caller's string is
// untouched.
bool frmReceivableEntry::SaveRequest(QString &slip, bool printed)
{
    // The surcharges of the ticked boxes reach every line, however late it was typed.
    m_entry->InitMarkUps();
    LateChargeSave::Form f;
    f.opdNo = text(QStringLiteral("txtOPDNo"));
    f.hospNo = text(QStringLiteral("txtHospNo"));
    f.roomNo = text(QStringLiteral("txtRoomNo"));
    f.doctorId = text(QStringLiteral("txtDoctorID"));
    f.doctorName = text(QStringLiteral("txtDoctor"));
    f.orNo = text(QStringLiteral("txtORNo"));
    f.portable = m_markupBoxes->box(MarkupKind::Portable)->isChecked();
    LateChargeSave::Outcome o;
    try {
        // A database error is reported here and answered with false, so the callers keep the
        // window open with its lines for another try.
        o = LateChargeSave(f, m_entry->model().lines()).save(printed);
    } catch (const RadError &e) {
        Ui::MsgBox(SaveRefusal::text(QStringLiteral("The late charges were not saved."),
                       QStringLiteral("Nothing of them was written."), e),
            Ui::Critical, Ui::appTitle());
        return false;
    }
    if (o.refusal == LateChargeSave::Refusal::Quantity) {
        // The cursor goes to the quantity of the line the refusal names.
        ChargeGridEditor &e = m_entry->editor();
        // The old cell is left before the cursor moves and the new one entered after it, so the
        // editor never switches cells in mid-edit. A refusal naming row 3 goes to the quantity of
        // row 3; row 0 names no line, and the current row is kept.
        e.leaveCell();
        e.setCurrent(o.row > 0 ? o.row : e.row(), C::Quantity);
        e.enterCell();
        m_grid->sync();
    }
    // The quantity refusal above also leaves by this way, after the cursor has been placed.
    if (!o.saved)
        return false;
    // The flag tells whether the O.R. number begins with capital OR: OR123 gives true, while 123
    // or or123 gives false.
    Ui::MsgBox(
        LateChargeSave::savedText(o.slipNumber, f.orNo.startsWith(QLatin1String("OR"))), Ui::Information);
    slip = o.slipNumber;
    return true;
}

void frmReceivableEntry::cmdSave_Click()
{
    if (!readyToSave())
        return;
    QString slip;
    const bool saved = SaveRequest(slip, false);
    if (saved)
        clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Click Save; "));
    // The slip numbers of the sections are global, so they are cleared after a failed save as
    // well; otherwise they could be taken for those of the next request.
    if (G().gUnifiedSections)
        StoredProcs::ClearSlipNumbers();
    if (saved)
        accept();
}

void frmReceivableEntry::cmdPrint_Click()
{
    if (!readyToSave())
        return;
    QString slip;
    const bool saved = SaveRequest(slip, true);
    Globals &g = G();
    if (saved) {
        clsFunction::Update_LogFile(g.gLogUserCode, QStringLiteral("Click Save and Print; "));
        // Printing has its own handler because the save is already done: an error here ends the
        // remaining forms, but the window still closes as saved.
        try {
            BusyCursor busy;
            if (!g.gUnifiedSections) {
                PrintRequestForms(slip);
            } else {
                const bool zirbek = g.gSiteCode == QLatin1String("ZIRBEK");
                const QString ob = g.gSiteCode == QLatin1String("QVN") ? QStringLiteral("PG")
                    : zirbek                                           ? QStringLiteral("O1")
                                                                       : QStringLiteral("WC");
                // In unified mode one save can give several slips, one for each section. The
                // numbers are paired here with the department code each prints under, and some of
                // those codes differ by site.
                const std::pair<QString, QString> sections[] = { { g.gSlipNumXRay, QStringLiteral("XR") },
                    { g.gSlipNumCT, QStringLiteral("CT") }, { g.gSlipNumUltra, QStringLiteral("US") },
                    { g.gSlipNumMRI, zirbek ? QStringLiteral("MS") : QStringLiteral("MI") },
                    { g.gSlipNumMammo, zirbek ? QStringLiteral("MG") : QStringLiteral("MM") },
                    { g.gSlipNumOBUltra, ob }, { g.gSlipNumNuclear, QStringLiteral("NU") } };
                for (const auto &[number, department] : sections) {
                    // An empty number means that the section got no slip in this save, so nothing
                    // is printed for it.
                    if (number.isEmpty())
                        continue;
                    // The switch comes before the printing, so that the forms go out under the
                    // section's own settings. The settings are loaded only if the switch
                    // succeeded, for the department that is current after it.
                    if (StoredProcs::SwitchDepartment(department))
                        StoredProcs::LoadDepartmentSettings(g.gRevenueID);
                    PrintRequestForms(number);
                }
            }
        } catch (const RadError &e) {
            // The late charges are saved; only their forms are missing.
            Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
        }
    }
    // Cleared only now, because the loop above needs the numbers for printing.
    if (g.gUnifiedSections)
        StoredProcs::ClearSlipNumbers();
    if (saved)
        accept();
}

void frmReceivableEntry::PrintRequestForms(const QString &slip)
{
    // The patient's details come from the boxes, so each section's forms carry the same header and
    // differ in the slip number.
    RequestForms::PrintLateChargeForms(
        ChargeWindow::formRequest(m_boxes, QStringLiteral("txtOPDNo"), slip, QString(), false));
}
