#include "frmOutPatient.h"

#include "ActivityLog.h"
#include "Authorisation.h"
#include "ChargeGridWidget.h"
#include "ColorScheme.h"
#include "Components.h"
#include "CurrentUser.h"
#include "DepartmentSettings.h"
#include "Departments.h"
#include "DoctorLookups.h"
#include "EmailDetailsPanel.h"
#include "ExamPricing.h"
#include "FileNumberFrame.h"
#include "Globals.h"
#include "MarkupBoxes.h"
#include "MarkupSetup.h"
#include "OutPatientPick.h"
#include "OutPatientSave.h"
#include "OutPatientVisit.h"
#include "PatientChecks.h"
#include "RadError.h"
#include "RequestForms.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Vb.h"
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

const QString OpenText = QStringLiteral("Open Out-Patient Request Entry Form; ");
const QString ExitText = QStringLiteral("Exit Out-Patient Request Entry Form; ");

// The hourglass while a slow step runs.
struct BusyCursor
{
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

QLabel *clickLabel(QWidget *parent, const QString &name, const QString &caption)
{
    auto *l = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(caption.toHtmlEscaped()), parent);
    l->setObjectName(name);
    return l;
}

} // namespace

frmOutPatient::frmOutPatient(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOutPatient"));
    setWindowTitle(caption());
    build();
}

frmOutPatient::~frmOutPatient() = default;

QLineEdit *frmOutPatient::addBox(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    m_boxes.insert(name, e);
    return e;
}

QLineEdit *frmOutPatient::box(const QString &name) const
{
    return m_boxes.value(name);
}

QString frmOutPatient::text(const QString &name) const
{
    const QLineEdit *e = box(name);
    return e ? e->text() : QString();
}

void frmOutPatient::setText(const QString &name, const QString &text)
{
    if (QLineEdit *e = box(name))
        e->setText(text);
}

void frmOutPatient::build()
{
    auto *outer = new QVBoxLayout(this);
    m_caption = new QLabel(caption(), this);
    m_caption->setObjectName(QStringLiteral("lblRequestCaption"));
    QFont big = m_caption->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    m_caption->setFont(big);
    outer->addWidget(m_caption);

    // The patient block, filled by the caller.
    auto *patient = new QGroupBox(QStringLiteral("Patient"), this);
    auto *pg = new QGridLayout(patient);
    const QList<std::pair<const char *, const char *>> header {
        { "txtHospNo", "Hospital No." },
        { "txtOPDNo", "Registration No." },
        { "txtSname", "Last Name" },
        { "txtFname", "First Name" },
        { "txtMname", "Middle Name" },
        { "txtRoomNo", "Room" },
        { "txtBirth", "Birth Date" },
        { "txtAge", "Age" },
        { "txtGender", "Sex" },
        { "txtCivil", "Civil Status" },
        { "txtAgeSex", "Age/Sex" },
        { "txtHouse", "House/Street" },
        { "txtBarangay", "Barangay" },
        { "txtTown", "Town" },
        { "txtAddress", "Address" },
        { "txtAccountName", "Member" },
        { "txtPhilhealth", "PhilHealth" },
        { "txtFileNumber", "File Number" },
        { "txtORNo", "OR No." },
    };
    int i = 0;
    for (const auto &[name, label] : header) {
        if (QLatin1String(name) == QLatin1String("txtFileNumber")) {
            m_fileFrame = new FileNumberFrame(
                {}, [this] { return fileNumberPatient(); }, patient);
            m_fileFrame->setObjectName(QStringLiteral("Frame9"));
            m_boxes.insert(m_fileFrame->box()->objectName(), m_fileFrame->box());
            pg->addWidget(m_fileFrame, i / 4, (i % 4) * 2, 1, 2);
        } else {
            QLineEdit *e = addBox(patient, QLatin1String(name));
            e->setReadOnly(true);
            pg->addWidget(new QLabel(QLatin1String(label), patient), i / 4, (i % 4) * 2);
            pg->addWidget(e, i / 4, (i % 4) * 2 + 1);
        }
        ++i;
    }
    outer->addWidget(patient);

    // Requesting doctor and account.
    auto *side = new QHBoxLayout;
    auto *doctor = new QGroupBox(QStringLiteral("Requesting Doctor"), this);
    auto *dl = new QHBoxLayout(doctor);
    QLineEdit *doctorId = addBox(doctor, QStringLiteral("txtDoctorID"));
    doctorId->setText(QStringLiteral("0"));
    doctorId->setMaximumWidth(90);
    QLineEdit *doctorName = addBox(doctor, QStringLiteral("txtDoctor"));
    doctorName->setReadOnly(true);
    auto *cmdDoctor = new QPushButton(QStringLiteral("..."), doctor);
    cmdDoctor->setObjectName(QStringLiteral("cmdDoctor"));
    dl->addWidget(doctorId);
    dl->addWidget(doctorName);
    dl->addWidget(cmdDoctor);
    side->addWidget(doctor);
    auto *account = new QGroupBox(QStringLiteral("Account Name"), this);
    auto *al = new QHBoxLayout(account);
    auto *accountLabel = new QLabel(account);
    accountLabel->setObjectName(QStringLiteral("lblAccountName"));
    al->addWidget(accountLabel);
    al->addWidget(addBox(account, QStringLiteral("txtAccountNum")));
    al->addWidget(addBox(account, QStringLiteral("txtAccount")));
    auto *cmdAccount = new QPushButton(QStringLiteral("..."), account);
    cmdAccount->setObjectName(QStringLiteral("cmdAccount"));
    al->addWidget(cmdAccount);
    side->addWidget(account);
    outer->addLayout(side);

    // The free texts for the radiologist.
    auto *diagnosis = new QFormLayout;
    QLineEdit *reason = addBox(this, QStringLiteral("txtReason"));
    reason->installEventFilter(this);
    diagnosis->addRow(QStringLiteral("Reason for the Imaging :  "), reason);
    diagnosis->addRow(
        QStringLiteral("Brief History of the Patient :  "), addBox(this, QStringLiteral("txtBriefHistory")));
    diagnosis->addRow(QStringLiteral("Admission Diagnosis : "), addBox(this, QStringLiteral("txtDiagnosis")));
    outer->addLayout(diagnosis);

    // The examinations.
    m_exams = new QGroupBox(QStringLiteral("Examinations"), this);
    m_exams->setObjectName(QStringLiteral("Frame2"));
    auto *el = new QVBoxLayout(m_exams);
    auto *boxes = new QHBoxLayout;
    m_marks = std::make_unique<MarkupBoxes>(m_exams, boxes,
        QList<MarkupBoxes::Box> { { MarkupKind::Stat, QStringLiteral("STAT") },
            { MarkupKind::Portable, QStringLiteral("Portable") },
            { MarkupKind::Holiday, QStringLiteral("Holiday/Sunday") },
            { MarkupKind::ERPatient, QStringLiteral("ER Patient") } },
        [this](MarkupKind) { chkMarkup_Click(); });
    boxes->addStretch();
    QLabel *openInfo
        = clickLabel(m_exams, QStringLiteral("lblOpenAddInfo"), QStringLiteral("Additional Diagnosis"));
    connect(openInfo, &QLabel::linkActivated, this, &frmOutPatient::lblOpenAddInfo_Click);
    boxes->addWidget(openInfo);
    QLabel *sop = clickLabel(m_exams, QStringLiteral("Label12"), QStringLiteral("View/Print SOP"));
    connect(sop, &QLabel::linkActivated, this, &frmOutPatient::Label12_Click);
    boxes->addWidget(sop);
    el->addLayout(boxes);

    m_entry = std::make_unique<OutPatientEntry>();
    m_entry->patientKey = [this] { return text(QStringLiteral("txtOPDNo")); };
    m_entry->changed = [this] { refreshFromEntry(); };
    m_grid = new ChargeGridWidget(m_entry->editor(), m_exams);
    m_grid->applyColumns();
    el->addWidget(m_grid, 1);
    connect(m_grid, &ChargeGridWidget::filmButtonClicked, this, &frmOutPatient::cmdFilm_Click);

    auto *totals = new QHBoxLayout;
    m_chargeCount = new QLabel(m_exams);
    m_chargeCount->setObjectName(QStringLiteral("lblChargeCount"));
    m_chargeCount->hide();
    totals->addWidget(m_chargeCount);
    m_transplantLabel = new QLabel(QStringLiteral("Transplant:"), m_exams);
    m_transplantLabel->setObjectName(QStringLiteral("lblTransplant"));
    m_transplant = new QComboBox(m_exams);
    m_transplant->setObjectName(QStringLiteral("cmboTransplan"));
    totals->addWidget(m_transplantLabel);
    totals->addWidget(m_transplant);
    totals->addStretch();
    auto *lblDiscount = new QLabel(QStringLiteral("Discount:"), m_exams);
    lblDiscount->setObjectName(QStringLiteral("lblDiscount"));
    QLineEdit *discount = addBox(m_exams, QStringLiteral("txtDiscount"));
    auto *lblNet = new QLabel(QStringLiteral("Net Amount:"), m_exams);
    QLineEdit *net = addBox(m_exams, QStringLiteral("txtNetAmount"));
    m_discount = { lblDiscount, discount, lblNet, net };
    for (QWidget *w : m_discount)
        totals->addWidget(w);
    totals->addWidget(new QLabel(QStringLiteral("Total:"), m_exams));
    QLineEdit *total = addBox(m_exams, QStringLiteral("txtTotal"));
    total->setReadOnly(true);
    total->setAlignment(Qt::AlignRight);
    totals->addWidget(total);
    el->addLayout(totals);
    outer->addWidget(m_exams, 1);

    // The supplies built into the exams.
    auto *supplies = new QGroupBox(QStringLiteral("Supplies"), this);
    supplies->setObjectName(QStringLiteral("fraSupplies"));
    auto *sl = new QVBoxLayout(supplies);
    m_supplies = new QTableWidget(supplies);
    m_supplies->setObjectName(QStringLiteral("grdSupplies"));
    m_supplies->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sl->addWidget(m_supplies);
    supplies->hide();
    outer->addWidget(supplies);

    // The e-mail details panel.
    m_emailPanel = new EmailDetailsPanel(this, true);
    for (QLineEdit *e : m_emailPanel->findChildren<QLineEdit *>())
        m_boxes.insert(e->objectName(), e);
    for (int n = 0; n < 3; ++n)
        txtEmailAdd(n)->installEventFilter(this);
    outer->addWidget(m_emailPanel);

    // The additional-information panel.
    m_addInfo = new QFrame(this);
    m_addInfo->setObjectName(QStringLiteral("frmAddInfo"));
    m_addInfo->setFrameShape(QFrame::StyledPanel);
    auto *af = new QFormLayout(m_addInfo);
    const QList<std::pair<const char *, const char *>> info {
        { "txtMedia", "Contrast Media Used" },
        { "txtCreatinine", "Creatinine Result" },
        { "txtEKG", "Need EKG Monitor?" },
        { "txtOximeter", "Need Pulse Oximeter?" },
        { "txtParticular",
            "Particular Clinical attention Requested for the Radiologys during CT Scan Interpretation : " },
        { "txtPrecaution", "Precaution to the Patient During the CT Scan Examination : " },
        { "txtRelevant", "Relevant Clinical Data, Laboratory or Surgery of the Patient : " },
    };
    for (const auto &[name, label] : info)
        af->addRow(QLatin1String(label), addBox(m_addInfo, QLatin1String(name)));
    QLabel *closeInfo = clickLabel(m_addInfo, QStringLiteral("lblCloseAddInfo"), QStringLiteral("Close"));
    connect(closeInfo, &QLabel::linkActivated, this, &frmOutPatient::lblCloseAddInfo_Click);
    af->addRow(closeInfo);
    m_addInfo->hide();
    outer->addWidget(m_addInfo);

    // The buttons.
    auto *buttons = new QHBoxLayout;
    m_emailDetails = new QPushButton(QStringLiteral("&E-Mail Details"), this);
    m_emailDetails->setObjectName(QStringLiteral("cmdEmailDetails"));
    m_cdf = new QPushButton(QStringLiteral("&CDF Viewing"), this);
    m_cdf->setObjectName(QStringLiteral("cmdCDF"));
    auto *cmdSupplies = new QPushButton(QStringLiteral("Supplies"), this);
    cmdSupplies->setObjectName(QStringLiteral("cmdSupplies"));
    m_save = new QPushButton(QStringLiteral("&Save"), this);
    m_save->setObjectName(QStringLiteral("cmdSave"));
    m_print = new QPushButton(QStringLiteral("Save/&Print"), this);
    m_print->setObjectName(QStringLiteral("cmdPrint"));
    m_close = new QPushButton(QStringLiteral("&Cancel"), this);
    m_close->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton *b : { m_emailDetails, m_cdf, cmdSupplies }) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    for (QPushButton *b : { m_save, m_print, m_close }) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);

    connect(cmdDoctor, &QPushButton::clicked, this, &frmOutPatient::cmdDoctor_Click);
    connect(cmdAccount, &QPushButton::clicked, this, &frmOutPatient::cmdAccount_Click);
    connect(m_emailDetails, &QPushButton::clicked, this, &frmOutPatient::cmdEmailDetails_Click);
    connect(m_cdf, &QPushButton::clicked, this, &frmOutPatient::cmdCDF_Click);
    connect(cmdSupplies, &QPushButton::clicked, this,
        [supplies] { supplies->setVisible(!supplies->isVisible()); });
    connect(m_save, &QPushButton::clicked, this, &frmOutPatient::cmdSave_Click);
    connect(m_print, &QPushButton::clicked, this, &frmOutPatient::cmdPrint_Click);
    connect(m_close, &QPushButton::clicked, this, &frmOutPatient::cmdClose_Click);
    doctorId->installEventFilter(this);
    doctorName->installEventFilter(this);
    // An apostrophe typed or pasted into any box of the window becomes a back-quote.
    for (QLineEdit *e : findChildren<QLineEdit *>())
        connect(e, &QLineEdit::textEdited, e, [e](const QString &text) {
            if (!text.contains(QLatin1Char('\'')))
                return;
            const int cursor = e->cursorPosition();
            e->setText(QString(text).replace(QLatin1Char('\''), QLatin1Char('`')));
            e->setCursorPosition(cursor);
        });
    resize(1100, 760);
}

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
        { "txtAgeSex", h.txtAgeSex }, { "txtAddress", h.txtAddress } };
    for (const auto &[name, value] : boxes)
        setText(QLatin1String(name), value);
    if (h.civilWritten)
        setText(QStringLiteral("txtCivil"), h.txtCivil);
    if (auto *l = findChild<QLabel *>(QStringLiteral("lblAccountName")))
        l->setText(h.lblAccountName);
    HospNum = h.HospNum;
    Account = h.Account;
    CompanyClassID = h.CompanyClassID;
}

void frmOutPatient::takeCashAssessment(const QString &assessmentNum, const QList<ChargeLine> &lines)
{
    setText(QStringLiteral("txtORNo"), assessmentNum);
    m_entry->model().setLines(lines);
    refreshFromEntry();
    m_grid->sync();
}

void frmOutPatient::setRequestCaption(const QString &text)
{
    m_caption->setText(text);
}

FileNumberFrame::Patient frmOutPatient::fileNumberPatient() const
{
    FileNumberFrame::Patient p;
    p.hospNum = text(QStringLiteral("txtHospNo"));
    p.lastName = text(QStringLiteral("txtSname"));
    p.firstName = text(QStringLiteral("txtFname"));
    p.middleName = text(QStringLiteral("txtMname"));
    p.hmoRegistration = p.charityRegistration = text(QStringLiteral("txtOPDNo"));
    return p;
}

void frmOutPatient::applyHeader(const QVariantMap &header)
{
    for (auto it = header.cbegin(); it != header.cend(); ++it) {
        if (QLineEdit *b = box(it.key()))
            b->setText(it.value().toString());
    }
    if (auto *l = findChild<QLabel *>(QStringLiteral("lblAccountName"));
        l && header.contains(l->objectName()))
        l->setText(header.value(l->objectName()).toString());
    for (const QString &name : header.value(QStringLiteral("Locked")).toStringList()) {
        if (QLineEdit *b = box(name))
            b->setEnabled(false);
    }
}

bool frmOutPatient::isParvisaPatient(const QString &registrationNum) const
{
    return OutPatientVisit::isParvisaPatient(CurrentConnection(), registrationNum);
}

void frmOutPatient::InitSuppliesGrid()
{
    m_entry->supplies().clear();
    m_supplies->clear();
    m_supplies->setColumnCount(ExamSupplies::Count);
    m_supplies->setRowCount(0);
    m_supplies->setHorizontalHeaderLabels(QStringList { QString() } + ExamSupplies::headings());
}

void frmOutPatient::LoadMarkUpOption(const QString &department)
{
    if (auto option = MarkupSetup::option(CurrentConnection(), department))
        m_entry->markUpOption = option;
}

void frmOutPatient::GetDiagnosis()
{
    const auto d = OutPatientVisit::diagnosis(CurrentConnection(), text(QStringLiteral("txtOPDNo")),
        text(QStringLiteral("txtReason")), text(QStringLiteral("txtBriefHistory")));
    if (!d)
        return;
    setText(QStringLiteral("txtDiagnosis"), d->chiefComplaint);
    if (!d->reason.isEmpty())
        setText(QStringLiteral("txtReason"), d->reason);
    if (!d->briefHistory.isEmpty())
        setText(QStringLiteral("txtBriefHistory"), d->briefHistory);
}

void frmOutPatient::ValidateStat()
{
    const MarkupSetup::Automatic a
        = MarkupSetup::evaluate(CurrentConnection(), m_entry->markups, m_nurseRequestNum, G().gHolidayToday);
    if (a.stat) {
        m_marks->box(MarkupKind::Stat)->setChecked(true);
        chkMarkup_Click();
    }
}

void frmOutPatient::ReloadAllSupplies()
{
    m_entry->ReloadAllSupplies();
    refreshFromEntry();
}

void frmOutPatient::EvaluateMarkUps()
{
    m_marks->setUp(G().gRevenueID, MarkupVariant::outPatient(), MarkupBoxes::ZeroValue::Hide,
        m_nurseRequestNum, m_entry->markups, m_entry->conditions);
    chkMarkup_Click();
}

void frmOutPatient::CheckFundBalance()
{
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
    Globals &g = G();
    const QString proc = NursingRequest ? QStringLiteral("RADIOLOGY..spRadio_NurseRequestByIdNum_AllSecs")
                                        : QStringLiteral("RADIOLOGY..spRadio_SchedRequestByIdNum_AllSecs");
    QStringList args { IdNum, QStringLiteral("0"), g.gRevenueID };
    if (NursingRequest)
        args << (g.gProcessRequestByItem ? ItemID : QString());
    QStringList quoted;
    for (const QString &a : args)
        quoted << QLatin1Char('\'') + a + QLatin1Char('\'');
    const QString statement = proc + QLatin1Char(' ') + quoted.join(QLatin1Char(','));
    const Rows rows = CurrentConnection().callProc(proc, args);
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
        ChargeLine line(C::Count);
        // The request's columns come in the grid's order, from the department on.
        for (int col = 0; col < rows.columns().size() && col + 1 < C::Count; ++col)
            line.set(col + 1, rows.text(r, col));
        PrepareRequestLine(line);
        lines << line;
    }
    m_entry->model().setLines(lines);
    m_nurseRequestNum = rows.text(0, u"Requestnum");
    setText(QStringLiteral("txtDoctorID"), rows.text(0, u"DoctorID"));
    setText(QStringLiteral("txtDoctor"), rows.text(0, u"DoctorName"));
    ExamPricing::InitSpecializedRates(m_entry->model(), IdNum);
    if (NursingRequest) {
        m_marks->box(MarkupKind::Portable)->setChecked(Vb::toBool(rows.text(0, u"isportable"), false));
        m_marks->box(MarkupKind::Stat)->setChecked(rows.text(0, u"Stat") == QLatin1String("Y"));
        chkMarkup_Click();
        ValidateStat();
    } else {
        m_entry->editor().setEnabled(false);
        m_grid->setEnabled(false);
    }
    return true;
}

bool frmOutPatient::Form_Load()
{
    Globals &g = G();
    // Opened without a visit (the main window's F5): the clerk picks a registered out-patient.
    if (!Header.isEmpty())
        applyHeader(Header);
    if (IdNum.isEmpty() && !NursingRequest && !SchedRequest && !CashRequest) {
        OutPatientHandOver h;
        if (OutPatientPick::Run(h, text(QStringLiteral("txtDoctorID"))) != OutPatientPick::Outcome::Picked)
            return false;
        handOver(h);
    }
    m_unloaded = false;
    if (ColorScheme::enabled()) {
        ColorScheme::paintText(
            m_caption, ColorScheme::read(ColorScheme::OtherKey, ColorScheme::DefaultOther));
    }
    clsFunction::Update_LogFile(g.gLogUserCode, OpenText);
    m_activated = 0;
    if (isParvisaPatient(text(QStringLiteral("txtOPDNo")).trimmed()))
        setWindowTitle(QStringLiteral("PARVISA PATIENT"));
    InitSuppliesGrid();
    LoadMarkUpOption(g.gRevenueID);
    GetDiagnosis();
    if (text(QStringLiteral("txtReason")).trimmed().isEmpty()) {
        if (auto reason = OutPatientVisit::wardRequestReason(CurrentConnection(), g.gRevenueID, IdNum))
            setText(QStringLiteral("txtReason"), *reason);
    }
    if (NursingRequest || SchedRequest) {
        if (!loadRequestLines())
            return true;
        ReloadAllSupplies();
    }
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
    m_grid->sync();
    return true;
}

void frmOutPatient::Form_Activate()
{
    const Globals &g = G();
    if (m_activated == 0) {
        ChargeGridEditor &e = m_entry->editor();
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
        if (!text(QStringLiteral("txtORNo")).isEmpty()) {
            ComputeTotal();
            m_print->setEnabled(false);
        }
        m_activated = 1;
    }
    if (m_entry->editor().enabled()) {
        m_entry->editor().enterCell();
        m_grid->sync();
    }
}

void frmOutPatient::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    clsFunction::Update_LogFile(G().gLogUserCode, ExitText);
    CompanyClassID.clear();
    m_activated = 0;
    CashRequest = NursingRequest = SchedRequest = false;
}

void frmOutPatient::done(int result)
{
    Form_Unload();
    QDialog::done(result);
}

void frmOutPatient::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    QTimer::singleShot(0, this, &frmOutPatient::Form_Activate);
}

void frmOutPatient::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_activated)
        Form_Activate();
}

// The exit is logged once, by the unload.
void frmOutPatient::cmdClose_Click()
{
    if (Ui::MsgBox(abandonText(), Ui::Question | Ui::YesNo, QString()) != Ui::Yes)
        return;
    reject();
}

void frmOutPatient::refreshFromEntry()
{
    ComputeTotal();
    const QString count = m_entry->chargeCountCaption();
    if (!count.isEmpty()) {
        m_chargeCount->setText(count);
        m_chargeCount->show();
    }
    const ExamSupplies &s = m_entry->supplies();
    m_supplies->setRowCount(s.lastRow());
    for (int r = 1; r <= s.lastRow(); ++r)
        for (int col = 1; col < ExamSupplies::Count; ++col)
            m_supplies->setItem(r - 1, col, new QTableWidgetItem(s.cell(r, col)));
}

void frmOutPatient::ComputeTotal()
{
    const QList<ChargeLine> &lines = m_entry->model().lines();
    setText(QStringLiteral("txtTotal"), Vb::FormatMoney(m_entry->total()));
    setText(QStringLiteral("txtNetAmount"), Vb::FormatMoney(SumColumn(lines, C::NetAmount)));
    setText(QStringLiteral("txtDiscount"), Vb::FormatMoney(SumColumn(lines, C::DiscountAmount)));
}

void frmOutPatient::chkMarkup_Click()
{
    m_marks->readInto(m_entry->conditions);
    m_entry->InitMarkUps();
    ComputeTotal();
}

// ---- Pickers and panels ----

void frmOutPatient::cmdDoctor_Click()
{
    Globals &g = G();
    if (!g.gCodeSearch)
        return;
    if (!g.gCodeSearch->SearchListing(text(QStringLiteral("txtDoctorID")).trimmed(), CodeSearchMode::Doctors))
        return;
    const DoctorRecord &d = g.gCodeSearch->DoctorRecord;
    setText(QStringLiteral("txtDoctorID"), d.ResultCode);
    setText(QStringLiteral("txtDoctor"),
        d.LastName + QStringLiteral(", ") + d.FirstName + QLatin1Char(' ') + d.MiddleName);
    m_entry->editor().setEnabled(true);
    m_grid->setEnabled(true);
    m_grid->grid()->setFocus();
}

void frmOutPatient::txtDoctorID_Enter()
{
    QLineEdit *name = box(QStringLiteral("txtDoctor"));
    if (text(QStringLiteral("txtDoctorID")).trimmed() == QLatin1String("0") && G().gOutsideDoctors) {
        name->setReadOnly(false);
        name->clear();
        name->setFocus();
        return;
    }
    name->setReadOnly(true);
    cmdDoctor_Click();
}

void frmOutPatient::cmdAccount_Click()
{
    Globals &g = G();
    if (!g.gCodeSearch
        || !g.gCodeSearch->SearchListing(text(QStringLiteral("txtAccountNum")), CodeSearchMode::Companies))
        return;
    setText(QStringLiteral("txtAccount"), g.gCodeSearch->CompanyRecord.Company);
    setText(QStringLiteral("txtAccountNum"), g.gCodeSearch->CompanyRecord.ResultCode);
    if (m_grid->isVisible())
        m_grid->grid()->setFocus();
    focusNextChild();
}

void frmOutPatient::cmdCDF_Click()
{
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

bool frmOutPatient::txtEmailAdd_Leave(int index)
{
    if (OutPatientVisit::ValidEmail(txtEmailAdd(index)->text()))
        return true;
    Ui::MsgBox(QStringLiteral("Invalid Email address"), Ui::OKOnly, QString());
    txtEmailAdd(index)->clear();
    txtEmailAdd(index)->setFocus();
    return false;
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
    if (!text(QStringLiteral("txtHospNo")).isEmpty())
        Windows::showModal(QStringLiteral("frmSOP"), {}, this);
}

void frmOutPatient::lblOpenAddInfo_Click()
{
    m_addInfo->show();
}

void frmOutPatient::lblCloseAddInfo_Click()
{
    m_addInfo->hide();
}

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
        // Without outside doctors the code "0" cannot be typed.
        if (key->text() == QLatin1String("0") && !G().gOutsideDoctors
            && box(QStringLiteral("txtDoctorID"))->text().trimmed().isEmpty())
            return true;
    } else if (watched == box(QStringLiteral("txtDoctor")) && enter) {
        m_grid->grid()->setFocus();
        m_entry->editor().enterCell();
        m_grid->sync();
        return true;
    } else {
        for (int n = 0; n < 3; ++n)
            if (watched == txtEmailAdd(n) && (enter || key->key() == Qt::Key_Tab))
                return !txtEmailAdd_Leave(n);
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Saving ----

bool frmOutPatient::saveChecks()
{
    const Globals &g = G();
    if (g.gImagingReason && text(QStringLiteral("txtOPDNo")) != QLatin1String("CASH")) {
        GetDiagnosis();
        if (text(QStringLiteral("txtReason")).trimmed().isEmpty()) {
            Ui::MsgBox(QStringLiteral(
                           "No chief complaint or purpose of request is indicated. Interpretations can be "
                           "entered only after this information is provided in the request."),
                Ui::Information, QStringLiteral("MESSAGE"));
            box(QStringLiteral("txtReason"))->setFocus();
            return false;
        }
    }
    const QString doctor = text(QStringLiteral("txtDoctorID"));
    if (doctor != QLatin1String("0") && !ModFunc::DoctorExists(doctor)) {
        Ui::MsgBox(QStringLiteral("Pls verify the doctor code."), Ui::Information, QStringLiteral("Message"));
        box(QStringLiteral("txtDoctorID"))->setFocus();
        return false;
    }
    return !g.gLoginIDRequired || ModFunc::AdminAuthorize();
}

bool frmOutPatient::SaveRequest(QString &slip)
{
    const Globals &g = G();
    OutPatientSave::Form f;
    f.opdNo = text(QStringLiteral("txtOPDNo"));
    f.hospNo = text(QStringLiteral("txtHospNo"));
    f.roomNo = text(QStringLiteral("txtRoomNo"));
    f.doctorId = text(QStringLiteral("txtDoctorID"));
    f.doctorName = text(QStringLiteral("txtDoctor"));
    f.reason = text(QStringLiteral("txtReason"));
    f.briefHistory = text(QStringLiteral("txtBriefHistory"));
    f.diagnosis = text(QStringLiteral("txtDiagnosis"));
    f.orNo = text(QStringLiteral("txtORNo"));
    f.accountNum = text(QStringLiteral("txtAccountNum"));
    f.fileNumber = text(QStringLiteral("txtFileNumber"));
    f.claimFileNumber = [this](const SqlConnection &c) { return m_fileFrame->claimPending(c).has_value(); };
    f.lastName = text(QStringLiteral("txtSname"));
    f.firstName = text(QStringLiteral("txtFname"));
    f.middleName = text(QStringLiteral("txtMname"));
    const char *info[] = { "txtMedia", "txtCreatinine", "txtEKG", "txtOximeter", "txtParticular",
        "txtRelevant", "txtPrecaution" };
    for (size_t i = 0; i < f.information.size(); ++i)
        f.information[i] = text(QLatin1String(info[i]));
    for (int i = 0; i < 3; ++i)
        f.email[size_t(i)] = txtEmailAdd(i)->text();
    f.portable = m_marks->box(MarkupKind::Portable)->isChecked();
    f.nursingRequest = NursingRequest;
    f.schedRequest = SchedRequest;

    OutPatientSave save(f, m_entry->model().lines(), m_entry->supplies());
    if (Vb::CBool(g.gPDAF)) {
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
        o = save.save(m_print->property("printing").toBool());
    } catch (const RadError &e) {
        Ui::MsgBox(
            QStringLiteral("The request was not saved. Nothing of it was written.\n\n") + e.description(),
            Ui::Critical, Ui::appTitle());
        return false;
    }
    switch (o.refusal) {
    case OutPatientSave::Refusal::Quantity: {
        // The cursor goes to the quantity of the line the message names.
        ChargeGridEditor &e = m_entry->editor();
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

void frmOutPatient::cmdSave_Click()
{
    if (!saveChecks())
        return;
    QString slip;
    m_print->setProperty("printing", false);
    const bool saved = SaveRequest(slip);
    if (G().gUnifiedSections)
        StoredProcs::ClearSlipNumbers();
    if (!saved)
        return;
    clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Click Save; "));
    accept();
}

void frmOutPatient::cmdPrint_Click()
{
    if (!saveChecks())
        return;
    QString slip;
    m_print->setProperty("printing", true);
    const bool saved = SaveRequest(slip);
    m_print->setProperty("printing", false);
    if (saved) {
        BusyCursor busy;
        const Globals &g = G();
        RequestForms::Request r;
        r.slipNumber = slip;
        r.idNum = text(QStringLiteral("txtOPDNo"));
        r.hospNum = text(QStringLiteral("txtHospNo"));
        r.roomNo = text(QStringLiteral("txtRoomNo"));
        r.doctor = text(QStringLiteral("txtDoctor"));
        r.age = text(QStringLiteral("txtAge"));
        r.lastName = text(QStringLiteral("txtSname"));
        r.firstName = text(QStringLiteral("txtFname"));
        r.middleName = text(QStringLiteral("txtMname"));
        r.requestingNurse = RequestingNurse;
        r.nursingRequest = NursingRequest;
        r.actingUser = g.gLoginIDRequired ? g.gVerifiedEmployeeCode
                                          : (g.gCurrentUser ? g.gCurrentUser->employeecode() : QString());
        try {
            RequestForms::Print(r);
        } catch (const RadError &e) {
            // The request is saved; only its forms are missing.
            Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
        }
        clsFunction::Update_LogFile(g.gLogUserCode, QStringLiteral("Click Save and Print; "));
    }
    if (G().gUnifiedSections)
        StoredProcs::ClearSlipNumbers();
    if (saved)
        accept();
}
