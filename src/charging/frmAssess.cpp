/*
 * Runs the window in which an assessment of examinations is entered for one patient. The
 * constructor only builds the widgets; Form_Load then applies the settings and mark-ups, and
 * answers false when the mark-ups cannot be loaded. A patient found by cmdFind_Click travels
 * through the shared gAssessInfo() into the boxes, and only then is the examinations group
 * enabled. The mark-up boxes feed their conditions to m_entry, which supplies the grid and the
 * total. Both save buttons go through saveEntry, which hands the boxes and grid lines to
 * AssessmentSave. A change of txtSname wipes the patient, so the order in which boxes are filled
 * matters.
 */
#include "frmAssess.h"

#include "ActivityLog.h"
#include "AssessmentSave.h"
#include "Authorisation.h"
#include "BusyCursor.h"
#include "ChargeGridWidget.h"
#include "ChargeSave.h"
#include "CodeSearchForm.h"
#include "ColorScheme.h"
#include "Components.h"
#include "CurrentUser.h"
#include "DepartmentSettings.h"
#include "Departments.h"
#include "EmailDetailsPanel.h"
#include "ExamLookups.h"
#include "FileNumberFrame.h"
#include "Globals.h"
#include "MarkupBoxes.h"
#include "RadError.h"
#include "Settings.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "UserAction.h"
#include "UserRights.h"
#include "Vb.h"
#include "WindowFit.h"
#include "Windows.h"
#include "clsAssessInfo.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The right under which the main window opens this window; its save asks for it again.
constexpr int AssessmentRight = 1;

const QString AssessExitText = QStringLiteral("Exit Assessment Entry; ");

// What outlives the window.
struct State
{
    bool searchNow = false;
    QString hospitalNumber, orNumber, itemId;
    bool paid = false;
};
// Built at first use and shared by all instances of the window, so a value set through one is read
// by the next. Form_Load resets searchNow alone; the other values stay until a setter changes
// them.
State &state()
{
    static State s;
    return s;
}

struct Kind
{
    PatientKind kind;
    const char *key;
    const char *fallback;
    int code; // sent to the patient search
};
// Form_Load picks the captions by position, walk-in at 0, out-patient at 1 and in-patient at 2, so
// reordering the rows would swap the captions of the buttons.
const Kind Kinds[] = {
    { PatientKind::WalkIn, "OPDCASHOPTION", "OPD CASH", 1 },
    { PatientKind::OutPatient, "OPD", "OUTPATIENT", 4 },
    { PatientKind::InPatient, "IPD", "INPATIENT", 3 },
};

// RenameKind saves under the same section and key, so a renamed caption is found here the next
// time the window loads; until then the fallback is used.
QString kindCaption(const Kind &k)
{
    return Settings::GetSetting(QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("FORMASSESS"),
        QLatin1String(k.key), QLatin1String(k.fallback));
}

// Qt reports the main Enter key as Key_Return and the one on the keypad as Key_Enter.
bool isEnter(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

frmAssess::frmAssess(QWidget *parent)
    : ChargeRequestWindow(parent, QStringLiteral("frmAssess"), QStringLiteral("Assessment Entry"))
{
    build();
}

frmAssess::~frmAssess() = default;

bool frmAssess::searchNow() const
{
    return state().searchNow;
}
void frmAssess::setSearchNow(bool on)
{
    state().searchNow = on;
}
QString frmAssess::hospitalNumber() const
{
    return state().hospitalNumber;
}
void frmAssess::setHospitalNumber(const QString &number)
{
    state().hospitalNumber = number;
}
QString frmAssess::orNumber() const
{
    return state().orNumber;
}
void frmAssess::setOrNumber(const QString &number)
{
    state().orNumber = number;
}
bool frmAssess::paid() const
{
    return state().paid;
}
void frmAssess::setPaid(bool paid)
{
    state().paid = paid;
}
QString frmAssess::itemId() const
{
    return state().itemId;
}
void frmAssess::setItemId(const QString &items)
{
    state().itemId = items;
}

QString frmAssess::lastName() const
{
    return text(QStringLiteral("txtSname"));
}
void frmAssess::setLastName(const QString &name)
{
    setText(QStringLiteral("txtSname"), name);
}

QLineEdit *frmAssess::addBox(QWidget *parent, const QString &name, int maxLength)
{
    QLineEdit *e = m_boxes.add(parent, name);
    // A maxLength of 0 means that no limit of the window's own is set, as for the read-only number
    // boxes.
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    // The key handling of the window, from the Enter order to the capitals, reaches a box only
    // through this filter.
    e->installEventFilter(this);
    return e;
}

void frmAssess::build()
{
    auto *outer = new QVBoxLayout(this);
    m_title = ChargeWindow::titleLabel(this, QStringLiteral("Label6"), caption());
    outer->addWidget(m_title);

    auto *top = new QHBoxLayout;
    // The build order counts: buildButtons places the e-mail panel that buildNotes creates, and
    // handlers connected early use widgets made later, so none of them may fire before build is
    // through.
    buildPatientKinds(top);
    buildPatient(top);
    outer->addLayout(top);
    buildExams(outer);
    buildNotes(outer);
    buildButtons(outer);
    // On a small screen the form scrolls; its buttons stay in reach.
    WindowFit::scrollAllBut(this, outer, 1);
    resize(1000, 700);
}

void frmAssess::buildPatientKinds(QHBoxLayout *top)
{
    auto *kinds = new QGroupBox(QStringLiteral("Patient Type"), this);
    kinds->setObjectName(QStringLiteral("Frame2"));
    auto *kl = new QVBoxLayout(kinds);
    m_optWalkin = new QRadioButton(QStringLiteral("OPD&CASH"), kinds);
    m_optWalkin->setObjectName(QStringLiteral("optWalkin"));
    m_optReg = new QRadioButton(QStringLiteral("&Out Patients"), kinds);
    m_optReg->setObjectName(QStringLiteral("optReg"));
    m_optConfined = new QRadioButton(QStringLiteral("In Patients"), kinds);
    m_optConfined->setObjectName(QStringLiteral("optConfined"));
    m_optReg->setChecked(true);
    // Walk-in stays hidden until Form_Load has read the settings that allow it.
    m_optWalkin->hide();
    // The filter catches the double click with which a user renames a patient kind.
    for (QRadioButton *b : { m_optWalkin, m_optReg, m_optConfined }) {
        kl->addWidget(b);
        b->installEventFilter(this);
    }
    connect(m_optWalkin, &QRadioButton::clicked, this, [this] { kindClicked(PatientKind::WalkIn); });
    connect(m_optReg, &QRadioButton::clicked, this, [this] { kindClicked(PatientKind::OutPatient); });
    connect(m_optConfined, &QRadioButton::clicked, this, [this] { kindClicked(PatientKind::InPatient); });
    top->addWidget(kinds);
}

void frmAssess::buildPatient(QHBoxLayout *top)
{
    auto *patient = new QGroupBox(QStringLiteral("Patient's Name"), this);
    patient->setObjectName(QStringLiteral("Frame1"));
    auto *pg = new QGridLayout(patient);
    const struct
    {
        const char *name, *label;
        int maxLength;
        bool readOnly;
    } boxes[] = {
        { "txtSname", "LastName/HospNo:", 30, false },
        { "txtFname", "First Name:", 30, true },
        { "txtMname", "Middle Name:", 30, true },
        { "txtIDNum", "AdmNo:", 0, true },
        { "txtHospNum", "HospNo:", 0, true },
        { "txtAge", "Age:", 0, true },
    };
    int i = 0;
    for (const auto &b : boxes) {
        QLineEdit *e = addBox(patient, QLatin1String(b.name), b.maxLength);
        e->setReadOnly(b.readOnly);
        // Three label and box pairs to a row: txtHospNum, at i = 4, lands in row 1 with its label
        // in column 2 and its box in column 3. That leaves column 6 for the Find button.
        pg->addWidget(new QLabel(QLatin1String(b.label), patient), i / 3, (i % 3) * 2);
        pg->addWidget(e, i / 3, (i % 3) * 2 + 1);
        ++i;
    }
    auto *cmdFind = new QPushButton(QStringLiteral("Find"), patient);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    // In a dialog an auto-default button is pressed by Enter, which here has its own meaning in
    // each box.
    cmdFind->setAutoDefault(false);
    pg->addWidget(cmdFind, 0, 6);
    connect(cmdFind, &QPushButton::clicked, this, &frmAssess::cmdFind_Click);
    // textChanged fires for setText as well as for typing, so code that fills a patient must set
    // txtSname before the boxes cleared here. The handler uses m_emailPanel and m_exams, which do
    // not exist yet at this point of the build.
    connect(box(QStringLiteral("txtSname")), &QLineEdit::textChanged, this, [this] {
        // Another patient: nothing of the one before stays, his age and e-mail addresses included.
        for (const char *name : { "txtIDNum", "txtHospNum", "txtFname", "txtMname", "txtAge" })
            setText(QLatin1String(name), QString());
        m_emailPanel->clearAddresses();
        m_exams->setEnabled(false);
    });
    top->addWidget(patient, 1);
}

void frmAssess::buildExams(QVBoxLayout *outer)
{
    m_exams = new QGroupBox(this);
    m_exams->setObjectName(QStringLiteral("fraExams"));
    auto *el = new QVBoxLayout(m_exams);
    buildDoctor(el);
    buildMarks(el);
    buildGrid(el);
    // Without a patient there is nothing to charge; fillPatient opens the group.
    m_exams->setEnabled(false);
    outer->addWidget(m_exams, 1);
}

void frmAssess::buildDoctor(QVBoxLayout *exams)
{
    auto *doctor = new QHBoxLayout;
    doctor->addWidget(new QLabel(QStringLiteral("Requesting Doctor"), m_exams));
    QLineEdit *doctorId = addBox(m_exams, QStringLiteral("txtDoctorID"));
    doctorId->setText(QStringLiteral("0"));
    doctorId->setMaximumWidth(90);
    doctor->addWidget(doctorId);
    doctor->addWidget(addBox(m_exams, QStringLiteral("txtDoctor")), 1);
    auto *cmdDoctor = new QPushButton(QStringLiteral("..."), m_exams);
    cmdDoctor->setObjectName(QStringLiteral("cmdDoctor"));
    cmdDoctor->setAutoDefault(false);
    connect(cmdDoctor, &QPushButton::clicked, this, &frmAssess::cmdDoctor_Click);
    doctor->addWidget(cmdDoctor);
    exams->addLayout(doctor);
}

void frmAssess::buildMarks(QVBoxLayout *exams)
{
    auto *marks = new QHBoxLayout;
    // The callback works on m_entry and m_grid, which buildGrid creates after this, so it must not
    // run while the window is still being built.
    m_marks = std::make_unique<MarkupBoxes>(m_exams, marks,
        QList<MarkupBoxes::Box> { { MarkupKind::Stat, QStringLiteral("Stat") },
            { MarkupKind::ERPatient, QStringLiteral("ER Patient") },
            { MarkupKind::Holiday, QStringLiteral("&Holiday") },
            { MarkupKind::Portable, QStringLiteral("Portable") } },
        [this](MarkupKind kind) {
            chkMarkup_Click();
            // Portable re-enters the current cell (its editor may open or close).
            if (kind == MarkupKind::Portable && m_entry->editor().enabled()) {
                m_entry->editor().enterCell();
                m_grid->sync();
            }
        });
    // The patient's film-file number in the department; numbers made here carry the cash tag.
    FileNumberFrame::Options fileOptions;
    fileOptions.boxLabel = QStringLiteral("File Number :");
    fileOptions.hmoSuffix = fileOptions.charitySuffix = false;
    // Read when it is called, not when the window is built, so a later change of the global still
    // counts.
    fileOptions.lead = [] { return G().gCashFileNum; };
    m_fileFrame = new FileNumberFrame(
        fileOptions,
        [this] {
            FileNumberFrame::Patient p;
            p.hospNum = text(QStringLiteral("txtHospNum"));
            p.lastName = text(QStringLiteral("txtSname"));
            p.firstName = text(QStringLiteral("txtFname"));
            p.middleName = text(QStringLiteral("txtMname"));
            return p;
        },
        m_exams);
    m_fileFrame->setObjectName(QStringLiteral("fraFileNumber"));
    // A row of its own under the mark-up boxes, its label naming it.
    m_fileFrame->setTitle(QString());
    m_fileFrame->setFlat(true);
    m_fileFrame->box()->setMinimumWidth(160);
    m_boxes.insert(m_fileFrame->box());
    marks->addStretch();
    // The target of the link is only a placeholder: a QLabel that does not open links itself emits
    // linkActivated, and that runs Label12_Click.
    auto *sop = new QLabel(QStringLiteral("<a href=\"#\">View/Print SOP</a>"), m_exams);
    sop->setObjectName(QStringLiteral("Label12"));
    connect(sop, &QLabel::linkActivated, this, &frmAssess::Label12_Click);
    marks->addWidget(sop);
    exams->addLayout(marks);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_fileFrame);
    fileRow->addStretch();
    exams->addLayout(fileRow);
}

void frmAssess::buildGrid(QVBoxLayout *exams)
{
    m_entry = std::make_unique<AssessmentEntry>();
    // The entry asks for the kind and the patient through these functions whenever it needs them,
    // so no copy of its own has to be kept in step with the buttons and boxes.
    m_entry->kind = [this] { return kind(); };
    m_entry->patientKey = [this] { return text(QStringLiteral("txtIDNum")); };
    m_entry->changed = [this] { refreshTotal(); };
    m_grid = new ChargeGridWidget(m_entry->editor(), m_exams);
    m_grid->applyColumns();
    exams->addWidget(m_grid, 1);
    connect(m_grid, &ChargeGridWidget::filmButtonClicked, this, &frmAssess::cmdFilm_Click);
    // An edit in the grid arrives as dataChanged and other changes through the changed callback;
    // both lead to the same recalculation of the total.
    connect(&m_entry->model(), &QAbstractItemModel::dataChanged, this, &frmAssess::refreshTotal);

    auto *totals = new QHBoxLayout;
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("Total Amount:"), m_exams));
    QLineEdit *gross = addBox(m_exams, QStringLiteral("txtGross"));
    gross->setReadOnly(true);
    gross->setAlignment(Qt::AlignRight);
    totals->addWidget(gross);
    exams->addLayout(totals);
}

void frmAssess::buildNotes(QVBoxLayout *outer)
{
    auto *notes = new QFormLayout;
    notes->addRow(QStringLiteral("Reason for the Imaging:"), addBox(this, QStringLiteral("txtReason")));
    notes->addRow(
        QStringLiteral("Brief History of the Patient :"), addBox(this, QStringLiteral("txtSurgical")));
    notes->addRow(QStringLiteral("Remarks: "), addBox(this, QStringLiteral("txtRemarks")));
    outer->addLayout(notes);

    m_emailPanel = new EmailDetailsPanel(this, false);
    // The panel makes its own boxes, so they get here what addBox gives the others: the key filter
    // and a place in m_boxes.
    for (QLineEdit *e : m_emailPanel->boxes()) {
        e->installEventFilter(this);
        m_boxes.insert(e);
    }
}

void frmAssess::buildButtons(QVBoxLayout *outer)
{
    auto *buttons = new QHBoxLayout;
    m_emailDetails = new QPushButton(QStringLiteral("&E-Mail Details"), this);
    m_emailDetails->setObjectName(QStringLiteral("cmdEmailDetails"));
    m_emailDetails->setToolTip(QStringLiteral("E-Mail Address(es) details"));
    m_emailDetails->hide();
    auto *save = new QPushButton(QStringLiteral("&Save"), this);
    save->setObjectName(QStringLiteral("cmdSave"));
    auto *print = new QPushButton(QStringLiteral("Save/&Print"), this);
    print->setObjectName(QStringLiteral("cmdPrint"));
    auto *close = new QPushButton(QStringLiteral("&Cancel"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    buttons->addWidget(m_emailDetails);
    buttons->addStretch();
    // The e-mail button was added before the stretch and so stays at the left; in this loop it
    // only loses its auto-default. The other three are added at the right.
    for (QPushButton *b : { m_emailDetails, save, print, close }) {
        b->setAutoDefault(false);
        if (b != m_emailDetails)
            buttons->addWidget(b);
    }
    outer->addLayout(buttons);
    m_emailPanel->floatAbove(m_emailDetails);
    connect(m_emailDetails, &QPushButton::clicked, this, &frmAssess::cmdEmailDetails_Click);
    connect(save, &QPushButton::clicked, this, UserAction::guarded(this, &frmAssess::cmdSave_Click));
    connect(print, &QPushButton::clicked, this, UserAction::guarded(this, &frmAssess::cmdPrint_Click));
    connect(close, &QPushButton::clicked, this, &frmAssess::cmdClose_Click);
}

// Out-patient is the answer whenever neither of the other two buttons is checked, which matches
// the button checked at build time.
PatientKind frmAssess::kind() const
{
    if (m_optWalkin->isChecked())
        return PatientKind::WalkIn;
    return m_optConfined->isChecked() ? PatientKind::InPatient : PatientKind::OutPatient;
}

void frmAssess::chooseKind(PatientKind k)
{
    QRadioButton *b = k == PatientKind::WalkIn ? m_optWalkin
        : k == PatientKind::InPatient          ? m_optConfined
                                               : m_optReg;
    // setChecked does not emit clicked, so the handler has to be called by hand for the entry to
    // be cleared as after a real click.
    b->setChecked(true);
    kindClicked(k);
}

void frmAssess::kindClicked(PatientKind)
{
    // An entry belongs to one kind of patient, so changing the kind, or clicking the same one
    // again, starts over with empty boxes and an empty grid.
    ClearEntry();
    box(QStringLiteral("txtSname"))->setFocus();
}

bool frmAssess::Form_Load()
{
    const Globals &g = G();
    // A search left pending by an earlier window would otherwise start as soon as this one is
    // activated.
    state().searchNow = false;
    clsFunction::Update_LogFile(g.gLogUserCode, QStringLiteral("Open Assessment Entry; "));
    try {
        EvaluateMarkUps();
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
        return false;
    }
    // EvaluateMarkUps has already told the user why, so this path shows no second message.
    if (!m_loaded)
        return false;
    // Two settings must agree. gAllowWalkInEntry is text, and anything except exactly "False", an
    // empty value included, counts as allowed; gWalkIn must be on as well.
    m_optWalkin->setVisible(g.gAllowWalkInEntry != QLatin1String("False") && g.gWalkIn);
    if (g.gColorScheme) {
        const ColorScheme scheme = ColorScheme::stored();
        ColorScheme::paintBackground(m_title, scheme.band);
        ColorScheme::paintText(m_title, scheme.other);
    }
    const std::pair<QRadioButton *, const Kind &> options[]
        = { { m_optWalkin, Kinds[0] }, { m_optReg, Kinds[1] }, { m_optConfined, Kinds[2] } };
    for (const auto &[b, k] : options)
        b->setText(kindCaption(k));
    m_emailDetails->setVisible(g.gEmailResults);
    m_fileFrame->setEnabled(g.gFileNumbersEnabled);
    m_fileFrame->setVisible(g.gFileNumbersEnabled);
    return true;
}

void frmAssess::EvaluateMarkUps()
{
    const QString revenue = G().gRevenueID;
    m_loaded = m_marks->setUp(revenue, AssessmentMarkupVariant(), MarkupBoxes::ZeroValue::Disable, QString(),
        m_entry->markups, m_entry->conditions);
    if (!m_loaded) {
        Ui::MsgBox(QStringLiteral("There was a problem loading markup values under revenue '") + revenue
                + QStringLiteral("' .Please contact IT Department for setting assistance."),
            Ui::OKOnly, Ui::appTitle());
        return;
    }
    // Brings the conditions and the total in line with the boxes as they now stand, before the
    // user has clicked any of them.
    chkMarkup_Click();
}

void frmAssess::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // ActivationChange comes both when the window gains and when it loses activation; only the
    // gain counts. It also comes when a dialog opened from here closes, so Form_Activate runs many
    // times in the life of a window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void frmAssess::Form_Activate()
{
    QLineEdit *sname = box(QStringLiteral("txtSname"));
    if (sname->isEnabled())
        sname->setFocus();
    // The flag is not reset here, so while it is on each activation searches again.
    if (state().searchNow)
        cmdFind_Click();
}

void frmAssess::cmdFind_Click()
{
    // The closing patient list activates this window again, which can call this method through
    // Form_Activate while the first call is still running. The flag ends that second call at once.
    // It is static, so every way out after it is set has to clear it, or no later search would
    // run.
    static bool searching = false;
    if (searching)
        return;
    searching = true;
    const PatientKind k = kind();
    const int code = k == PatientKind::WalkIn ? 1 : (k == PatientKind::InPatient ? 3 : 4);
    QString search;
    int field = 2;
    const QString idNum = text(QStringLiteral("txtIDNum"));
    // The best identification wins: the hospital number for a walk-in, then a registration number
    // already in the box, then what was typed. CASH is only the mark that fillPatient gives a
    // picked walk-in, so it is not searched for.
    if (k == PatientKind::WalkIn && !text(QStringLiteral("txtHospNum")).isEmpty()) {
        search = text(QStringLiteral("txtHospNum"));
    } else if (idNum != QLatin1String("CASH") && idNum.size() > 1) {
        search = idNum;
    } else {
        search = text(QStringLiteral("txtSname"));
        const QString trimmed = search.trimmed();
        bool numeric = false;
        trimmed.toDouble(&numeric);
        // Typed text counts as a number and keeps field 2 when it is numeric, starts with T or
        // ends with B; otherwise field 3 is used. So 12345 and 1001B are searched under 2, and
        // SANTOS under 3.
        if (!(numeric || search.startsWith(QLatin1Char('T')) || search.endsWith(QLatin1Char('B'))))
            field = 3;
    }
    try {
        // A successful PatientInformationFound leaves its patient in this shared object, and
        // fillPatient reads it from there, so no other lookup may come between the two.
        clsAssessInfo &info = gAssessInfo();
        if (info.PatientInformationFound(code, field, search)) {
            fillPatient(false);
        } else {
            const Windows::Outcome list = Windows::showModal(QStringLiteral("frmPatientList"),
                { { QStringLiteral("ListOption"), code }, { QStringLiteral("ComboBoxEnable"), false },
                    { QStringLiteral("SearchString"), text(QStringLiteral("txtSname")) },
                    { QStringLiteral("SearchField"), field } },
                this);
            // A list closed without a choice hands nothing over, unless a walk-in was registered
            // from it: that patient is the one to find, now and when the window is next active.
            const QString walkIn = list.value(QStringLiteral("WalkInNumber")).toString();
            if (!walkIn.isEmpty()) {
                setHospitalNumber(walkIn);
                setText(QStringLiteral("txtHospNum"), walkIn);
                setText(QStringLiteral("txtSname"), walkIn);
                state().searchNow = true;
            }
            // A walk-in registered from the list has just set searchNow, which lets the search go
            // on although the list itself was cancelled.
            if (list.shown && (!list.value(QStringLiteral("isCancel")).toBool() || state().searchNow)) {
                const QString option = list.value(QStringLiteral("SearchOption1")).toString();
                // The list hands back its own search option, which replaces the code worked out
                // above; without one, 1 is used.
                const int again = option.isEmpty() ? 1 : int(Vb::Val(option));
                // The list returns an id, so field 2 is right whatever the first search used. Only
                // a patient picked here under the walk-in kind gets CASH as the registration
                // number; one found directly keeps his own.
                if (info.PatientInformationFound(again, 2, list.value(QStringLiteral("Idnumber")).toString()))
                    fillPatient(kind() == PatientKind::WalkIn);
            }
        }
        // Has to follow fillPatient: the addresses are looked up by txtHospNum, and setting
        // txtSname clears both that box and the addresses.
        if (G().gEmailResults)
            LoadEmailAddresses();
        // A patient without a number in the department is offered the next one at once.
        if (G().gFileNumbersEnabled && !text(QStringLiteral("txtHospNum")).trimmed().isEmpty()
            && m_fileFrame->number().trimmed().isEmpty())
            m_fileFrame->CmdNewFileNo_Click();
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
    }
    searching = false;
}

void frmAssess::fillPatient(bool walkInPick)
{
    const clsAssessInfo &info = gAssessInfo();
    // Set first, because its change handler blanks the boxes filled below; set last, it would
    // leave a name without numbers.
    setText(QStringLiteral("txtSname"), info.LastName);
    setText(QStringLiteral("txtFname"), info.FirstName);
    setText(QStringLiteral("txtHospNum"), info.HospNumber);
    setText(QStringLiteral("txtIDNum"), walkInPick ? QStringLiteral("CASH") : info.Idnumber);
    setText(QStringLiteral("txtMname"), info.MiddleName);
    setText(QStringLiteral("txtAge"), info.Age);
    if (G().gFileNumbersEnabled)
        m_fileFrame->setNumber(ModFunc::SearchFileNumber(info.HospNumber.trimmed()));
    // Comes after txtSname for the same reason, as the handler also disables the group.
    m_exams->setEnabled(true);
    setText(QStringLiteral("txtDoctorID"), info.ReqDocID);
    setText(QStringLiteral("txtDoctor"), info.ReqDocName);
    if (m_grid->isVisible())
        m_grid->grid()->setFocus();
}

void frmAssess::cmdDoctor_Click()
{
    Globals &g = G();
    const QString code = text(QStringLiteral("txtDoctorID")).trimmed();
    // A missing search form and a search without a result end the same way, and the doctor boxes
    // keep what they held. Code 0 passes without a message where outside doctors are accepted,
    // since their name is typed by hand.
    if (!g.gCodeSearch || !g.gCodeSearch->SearchListing(code, CodeSearchMode::Doctors)) {
        // A code no doctor answers to is said, not passed over; an empty box asked for the list.
        if (!code.isEmpty() && !(code == QLatin1String("0") && g.gOutsideDoctors))
            refuseDoctorCode(QStringLiteral("Pls verify the doctor code."));
        return;
    }
    const DoctorRecord &d = g.gCodeSearch->DoctorRecord;
    // Gives the form DR. LAST,FIRST MIDDLE, with no space after the comma.
    setText(QStringLiteral("txtDoctor"),
        QStringLiteral("DR. ") + d.LastName + QLatin1Char(',') + d.FirstName + QLatin1Char(' ')
            + d.MiddleName);
    setText(QStringLiteral("txtDoctorID"), d.ResultCode);
    box(QStringLiteral("txtDoctor"))->setFocus();
}

void frmAssess::txtDoctorID_Enter()
{
    // Any code other than 0, and also an empty box, goes to the doctor search. Code 0 moves on to
    // the name box if outside doctors are accepted, and is refused otherwise.
    if (text(QStringLiteral("txtDoctorID")).trimmed() != QLatin1String("0"))
        cmdDoctor_Click();
    else if (G().gOutsideDoctors)
        box(QStringLiteral("txtDoctor"))->setFocus();
    else
        refuseDoctorCode(QStringLiteral("The department does not accept doctors from outside (code 0). "
                                        "Please enter the code of the requesting doctor."));
}

void frmAssess::refuseDoctorCode(const QString &message)
{
    Ui::MsgBox(message, Ui::Information, QStringLiteral("Message"));
    QLineEdit *code = box(QStringLiteral("txtDoctorID"));
    code->setFocus();
    // With the refused code selected, the next key typed replaces it.
    code->selectAll();
}

void frmAssess::ClearEntry()
{
    // txtSname comes last; if it held a name, emptying it also clears the hospital number and the
    // e-mail addresses, which are not named in this method.
    for (const char *name : { "txtIDNum", "txtFname", "txtMname", "txtDoctorID", "txtDoctor", "txtSname" })
        setText(QLatin1String(name), QString());
    m_exams->setEnabled(false);
    box(QStringLiteral("txtSname"))->setFocus();
    setText(QStringLiteral("txtGross"), QString());
    setText(QStringLiteral("txtAge"), QString());
    m_entry->reset();
    // The grid has to be told after the reset, so that it does not go on showing the lines of the
    // old entry.
    m_grid->sync();
}

void frmAssess::RenameKind(PatientKind k)
{
    // The kind asked for must have a row in Kinds, since the row is used below for both its key
    // and its caption.
    const Kind *found = nullptr;
    for (const Kind &each : Kinds)
        if (each.kind == k)
            found = &each;
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("InputBox"));
    dialog.setWindowTitle(Ui::appTitle());
    dialog.setLabelText(QStringLiteral("Set option description :"));
    // Cancelling and confirming an empty text come to the same thing: nothing is saved and the old
    // caption stays.
    const QString answer = Ui::ShowModal(&dialog) == QDialog::Accepted ? dialog.textValue() : QString();
    if (!answer.isEmpty())
        Settings::SaveSetting(QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("FORMASSESS"),
            QLatin1String(found->key), answer);
    QRadioButton *b = k == PatientKind::WalkIn ? m_optWalkin
        : k == PatientKind::InPatient          ? m_optConfined
                                               : m_optReg;
    b->setText(kindCaption(*found));
}

void frmAssess::chkMarkup_Click()
{
    // The conditions are read before InitMarkUps, which works on them, and the total comes last
    // because it depends on the mark-ups.
    m_marks->readInto(m_entry->conditions);
    m_entry->InitMarkUps();
    refreshTotal();
}

void frmAssess::refreshTotal()
{
    setText(QStringLiteral("txtGross"), Vb::FormatMoney(m_entry->total()));
}

void frmAssess::cmdFilm_Click()
{
    m_grid->askFilms(this);
}

void frmAssess::cmdEmailDetails_Click()
{
    // A second click while the panel is open leaves it and the addresses being typed alone.
    if (!m_emailPanel->isVisible())
        m_emailPanel->open();
}

void frmAssess::cmdOkEmailAdds_Click()
{
    m_emailPanel->ok();
}

void frmAssess::cmdCancelOK_Click()
{
    m_emailPanel->cancel();
}

void frmAssess::txtEmailChargeSlip_Validate()
{
    m_emailPanel->validateChargeSlip();
}

void frmAssess::LoadEmailAddresses()
{
    m_emailPanel->loadStored(text(QStringLiteral("txtHospNum")));
}

void frmAssess::Label12_Click()
{
    // The window is opened only once a patient with a hospital number is on the form.
    if (!text(QStringLiteral("txtHospNum")).isEmpty())
        Windows::showModal(QStringLiteral("frmSOP"), {}, this);
}

// Leaving the reason box empty (blanks count as a reason here) where the department asks for one.
void frmAssess::ReasonCheck()
{
    // This is a reminder while typing; the check that can stop a save is made in saveEntry through
    // reasonGiven.
    if (!G().gImagingReason || !text(QStringLiteral("txtReason")).isEmpty())
        return;
    Ui::MsgBox(ChargeWindow::reasonText(), Ui::Information, QStringLiteral("MESSAGE"));
    box(QStringLiteral("txtReason"))->setFocus();
}

QString frmAssess::saveEntry()
{
    // A value still being typed in a cell is not yet in the model, so it is committed first; a
    // cell that cannot be committed stops the save. An empty return means to both callers that
    // nothing was saved.
    if (!m_grid->commitEditor())
        return {};
    // The conditions are tested from left to right and the first failure ends them, so
    // authorisation is asked for only when the right is held and a required reason is given.
    if (!ModFunc::RightHeldNow(AssessmentRight) || (G().gImagingReason && !ChargeWindow::reasonGiven(m_boxes))
        || !ChargeWindow::authorised())
        return {};
    AssessmentSave::Form f;
    f.lastName = text(QStringLiteral("txtSname"));
    f.firstName = text(QStringLiteral("txtFname"));
    f.middleName = text(QStringLiteral("txtMname"));
    f.idNum = text(QStringLiteral("txtIDNum"));
    f.hospNum = text(QStringLiteral("txtHospNum"));
    f.doctorId = text(QStringLiteral("txtDoctorID"));
    f.doctorName = text(QStringLiteral("txtDoctor"));
    f.reason = text(QStringLiteral("txtReason"));
    f.history = text(QStringLiteral("txtSurgical"));
    f.remarks = text(QStringLiteral("txtRemarks"));
    f.email = m_emailPanel->addresses();
    // Declared outside the try because the refusal and the number are read after it; a save that
    // throws never assigns it.
    AssessmentSave::Outcome o;
    try {
        // Lives only inside the try, so it is gone before the catch block shows its message.
        BusyCursor busy;
        o = AssessmentSave(f, m_entry->model().lines()).save();
    } catch (const RadError &e) {
        // Nothing of the assessment was written; the entry stays for another try.
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
    }
    // A refusal leads the user to the place where the missing detail is entered, and the entry
    // stays open for another save.
    switch (o.refusal) {
    case AssessmentSave::Refusal::NoDoctor:
        box(QStringLiteral("txtDoctorID"))->setFocus();
        break;
    case AssessmentSave::Refusal::NoEmail:
        cmdEmailDetails_Click();
        break;
    default:
        break;
    }
    return o.saved ? o.number : QString();
}

void frmAssess::cmdSave_Click()
{
    const QString number = saveEntry();
    // Stands before the test of the number, so the slip numbers are cleared after a failed or
    // refused save as well.
    if (G().gUnifiedSections)
        StoredProcs::ClearSlipNumbers();
    if (number.isEmpty())
        return;
    // txtSname still holds the name when the window closes; without this flag entryAtRisk would
    // report the saved entry as unsaved.
    m_saved = true;
    clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Click Save; "));
    ChargeWindow::tellSavedAssessment(number);
    accept();
}

void frmAssess::cmdPrint_Click()
{
    const QString number = saveEntry();
    if (!number.isEmpty()) {
        m_saved = true;
        clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Click Save and Print; "));
        try {
            // A printing error is caught here so that the steps below still run and the window
            // closes. Left open, it would invite a second save of the same assessment.
            AssessmentForms::PrintRequestForms(number, text(QStringLiteral("txtIDNum")));
        } catch (const RadError &e) {
            // The assessment is saved; only its forms are missing.
            Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
        }
        // Emptying the name also blanks txtIDNum, which the printing above needs, so it cannot be
        // moved up.
        setText(QStringLiteral("txtSname"), QString());
    }
    // In contrast to cmdSave_Click, the clearing waits until the forms have been printed.
    if (G().gUnifiedSections)
        StoredProcs::ClearSlipNumbers();
    if (!number.isEmpty()) {
        ChargeWindow::tellSavedAssessment(number);
        accept();
    }
}

AssessmentForms::Slip frmAssess::slip(const QString &number) const
{
    // Everything except the number is taken from the form as it stands, so a slip has to be made
    // before txtSname is emptied or another patient is found.
    AssessmentForms::Slip s;
    s.number = number;
    s.patient = text(QStringLiteral("txtSname")) + QStringLiteral(", ") + text(QStringLiteral("txtFname"))
        + QLatin1Char(' ') + text(QStringLiteral("txtMname"));
    s.portable = m_marks->box(MarkupKind::Portable)->isChecked();
    s.userId = ChargeSave::actingUser();
    s.hospNum = text(QStringLiteral("txtHospNum"));
    s.doctor = text(QStringLiteral("txtDoctor"));
    s.age = text(QStringLiteral("txtAge"));
    return s;
}

void frmAssess::PrintAssessmentSlip(const QString &number)
{
    AssessmentForms::PrintAssessmentSlip(slip(number), G().gAutoPrintForms);
}

void frmAssess::PrintClientForms(const QString &number)
{
    AssessmentForms::PrintClientForms(slip(number));
}

void frmAssess::PrintDumpedSlips(const QString &idNum)
{
    AssessmentForms::PrintDumpedSlips(idNum, text(QStringLiteral("txtIDNum")));
}

void frmAssess::cmdClose_Click()
{
    clsFunction::Update_LogFile(G().gLogUserCode, AssessExitText);
    requestClose();
}

bool frmAssess::entryAtRisk() const
{
    // A name in the box is taken as the sign that an entry was begun; grid lines need no test of
    // their own, because the grid is enabled only with a patient.
    return !text(QStringLiteral("txtSname")).isEmpty() && !m_saved;
}

void frmAssess::Form_Unload()
{
    clsFunction::Update_LogFile(G().gLogUserCode, AssessExitText);
}

bool frmAssess::eventFilter(QObject *watched, QEvent *event)
{
    // The double click is passed on after the renaming, so the button still handles it in the
    // usual way.
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == m_optWalkin)
            RenameKind(PatientKind::WalkIn);
        else if (watched == m_optReg)
            RenameKind(PatientKind::OutPatient);
        else if (watched == m_optConfined)
            RenameKind(PatientKind::InPatient);
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusOut) {
        const QString name = watched->objectName();
        // Leaving the history box checks the reason too, which catches a user who went straight to
        // the history.
        if (name == QLatin1String("txtReason") || name == QLatin1String("txtSurgical"))
            ReasonCheck();
        return QDialog::eventFilter(watched, event);
    }
    auto *box = qobject_cast<QLineEdit *>(watched);
    // From here on only keys pressed in a text box matter. Returning true below swallows the key;
    // the base class call lets it go on to the box.
    if (event->type() != QEvent::KeyPress || !box)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const QString name = box->objectName();
    // No typed apostrophe reaches a box: it would end a quoted value.
    if (key->text() == QLatin1String("'")) {
        box->insert(QStringLiteral("`"));
        return true;
    }
    // Without a name the focus goes to the grid. A hidden target is passed over and the focus
    // stays where it is.
    const auto focus = [this](const char *next) {
        QWidget *w = next ? static_cast<QWidget *>(this->box(QLatin1String(next))) : m_grid->grid();
        if (w && w->isVisible())
            w->setFocus();
    };
    if (name == QLatin1String("txtSname") && key->key() == Qt::Key_Escape) {
        requestClose();
        return true;
    }
    // Enter walks through the boxes in working order, or starts the search in txtSname and the
    // doctor check in txtDoctorID. It is swallowed in those boxes, so the dialog does not act on
    // it as well; boxes not named here leave it to the base class.
    if (isEnter(key)) {
        if (name == QLatin1String("txtSname"))
            cmdFind_Click();
        else if (name == QLatin1String("txtFname"))
            focus("txtMname");
        else if (name == QLatin1String("txtMname") || name == QLatin1String("txtDoctor"))
            focus(nullptr);
        else if (name == QLatin1String("txtDoctorID"))
            txtDoctorID_Enter();
        else if (name == QLatin1String("txtReason"))
            focus("txtSurgical");
        else if (name == QLatin1String("txtSurgical"))
            focus("txtRemarks");
        else
            return QDialog::eventFilter(watched, event);
        return true;
    }
    static const QStringList upper { QStringLiteral("txtSname"), QStringLiteral("txtFname"),
        QStringLiteral("txtMname"), QStringLiteral("txtDoctor") };
    // Arrow and function keys carry no text, so the size is tested before the first character is
    // looked at. A typed a is put in as A, and the key is swallowed so that the small letter does
    // not follow it.
    if (upper.contains(name) && key->text().size() == 1 && key->text().at(0).isLower()) {
        box->insert(key->text().toUpper());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
