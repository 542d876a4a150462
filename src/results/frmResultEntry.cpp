#include "frmResultEntry.h"

#include "ActivityLog.h"
#include "Authorisation.h"
#include "CurrentUser.h"
#include "Departments.h"
#include "DoctorLookups.h"
#include "DoctorsPanel.h"
#include "FileNumberFrame.h"
#include "Globals.h"
#include "ListWindows.h"
#include "OngoingMark.h"
#include "Pickers.h"
#include "ProgramEvents.h"
#include "RadError.h"
#include "ReadableValues.h"
#include "ReportFiles.h"
#include "ReportProcedures.h"
#include "ResultEditor.h"
#include "ResultEntryExtras.h"
#include "ResultHeader.h"
#include "ResultVersionsPanel.h"
#include "RichText.h"
#include "RtfWriter.h"
#include "Settings.h"
#include "TemplatePanel.h"
#include "Ui.h"
#include "UserAction.h"
#include "UserDoctor.h"
#include "UserRights.h"
#include "Vb.h"
#include "WindowFit.h"
#include "Windows.h"
#include "clsRadiologist.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QStyle>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace ResultEntry;

namespace {

const QString Placement = QStringLiteral("Result Entry");
// The lines of the result the window shows at the least.
constexpr int ResultEntryLines = 8;
const QString LoadFailureTag = QStringLiteral(" @Object_Reference-Ini.LoadingResultFRM");

// The boxes of the holder page (never shown) and of the visible header and staff panel.
const char *const HolderBoxes[] = { "txtSname", "txtFname", "txtMname", "txtHospNo", "txtAdmNo", "txtRoomNo",
    "txtAddress", "txtAge", "txtTransNo", "txtDoctorID", "txtDoctor", "txtRadio", "txtTest", "txtTransDate",
    "txtBirth", "txtTelNum", "txtControlNum" };

// The staff boxes of the entry page, each with the label that names it on the screen, the box
// the user mends it in, and whether it holds a doctor's code (else an employee's).
const StaffCodeBox StaffCodeBoxes[] = {
    { "txtRadioID", "Label15", "txtRadioID", 0 },
    { "txtRadioID2", "Label9_5", "txtRadioID2", 2 },
    { "txtRadioID3", "Label9_3", "txtRadioID3", 3 },
    { "txtRadioID4", "Label9_4", "txtRadioID4", 4 },
    { "txtRadTechID", "Label13", "txtRadTech", -1 },
};

// The boxes of a doctor's code and name, by his picker's index.
QString staffCodeBox(int index)
{
    return index == 0 ? QStringLiteral("txtRadioID") : QStringLiteral("txtRadioID%1").arg(index);
}

QString staffNameBox(int index)
{
    return index == 0 ? QStringLiteral("txtRadiologist") : QStringLiteral("txtRadio%1").arg(index);
}

QString actingUser()
{
    return ActivityLog::ActingEmployee();
}

QString currentEmployee()
{
    return G().gCurrentUser ? G().gCurrentUser->employeecode() : QString();
}

// The log-in prompt a press asks stands over the window whose press asked it, and the user is back
// there afterwards.
class PromptOwner
{
public:
    explicit PromptOwner(QWidget *window)
        : m_user(G().gCurrentUser.get())
    {
        if (!m_user)
            return;
        m_before = m_user->hwndParentForm;
        m_user->hwndParentForm = window;
    }
    ~PromptOwner()
    {
        if (m_user)
            m_user->hwndParentForm = m_before;
    }
    PromptOwner(const PromptOwner &) = delete;
    PromptOwner &operator=(const PromptOwner &) = delete;

private:
    CurrentUser *m_user;
    QPointer<QWidget> m_before;
};

// The right to verify is read again at each verification: the window may have been opened by
// another user before a Log Off, or the right taken away, or the account made inactive, since.
// Refused with a message.
bool verifyRightHeldNow()
{
    if (!ModFunc::AccountActiveNow(ModFunc::CheckedFor::Save))
        return false;
    const QString employee = currentEmployee().trimmed();
    if (!employee.isEmpty() && ModFunc::SavedUserRights(employee).contains(QStringLiteral("6")))
        return true;
    Ui::MsgBox(QStringLiteral("You have no right to verify results. The result was not verified."),
        Ui::Exclamation, Ui::appTitle());
    return false;
}

} // namespace

frmResultEntry::frmResultEntry(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmResultEntry"));
    build();
    // A proof or rule the setup changes for the result's section reaches the next press.
    SectionState::followSavedSettings(this, m_section);
    // A coded interpretation chosen from the template pick follows the text written so far.
    connect(&ProgramEvents::hub(), &ProgramEvents::interpretationChosen, this, [this](const QString &text) {
        QTextEdit *editor = txtInterpretation();
        const QString joined = editor->toPlainText() + QStringLiteral("\n\n\n") + text;
        editor->setPlainText(QString(joined).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    });
}

frmResultEntry::~frmResultEntry() = default;

void frmResultEntry::build()
{
    auto *layout = new QVBoxLayout(this);
    buildHolder(layout);
    buildHeader(layout);
    buildEntry(layout);
    buildReasonPanel();
    buildButtons(layout);
    // On a small screen the header and the result scroll; the buttons stay in reach.
    WindowFit::scrollAllBut(this, layout, 1);
    m_doctors = new DoctorsPanel(this);
    connect(m_doctors, &DoctorsPanel::taken, this, &frmResultEntry::doctorTaken);
    resize(900, 700);
}

QLineEdit *frmResultEntry::addBox(const char *name, bool readOnly)
{
    auto *b = new QLineEdit(this);
    b->setObjectName(QLatin1String(name));
    b->setReadOnly(readOnly);
    m_boxes.insert(QLatin1String(name), b);
    return b;
}

namespace {

// The box of a free text of the header: a few lines high at whatever font, scrolling for the rest
// of a longer text, so that the header never takes the result's height however much was typed.
class HeaderTextBox : public QScrollArea
{
public:
    static constexpr int Lines = 3;

    HeaderTextBox(QLabel *text, QWidget *parent)
        : QScrollArea(parent)
        , m_text(text)
    {
        setWidget(text);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setBackgroundRole(QPalette::Base);
        fit();
    }

    // As wide as the text asks to be at the least (a usual text on one line), with room for the
    // scroll bar a longer one brings; never wider for a longer text, which wraps.
    QSize minimumSizeHint() const override
    {
        const int width = m_text->minimumWidth() + 2 * frameWidth()
            + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        return { width, height() };
    }
    QSize sizeHint() const override { return minimumSizeHint(); }

protected:
    void changeEvent(QEvent *event) override
    {
        QScrollArea::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            fit();
    }

private:
    void fit()
    {
        const int margins = 2 * m_text->margin() + 2 * frameWidth();
        setFixedHeight(Lines * fontMetrics().lineSpacing() + margins);
        updateGeometry();
    }

    QLabel *m_text;
};

} // namespace

// A free text of the header the clerk typed (a reason, a history, a diagnosis): read-only,
// wrapping at whatever font, in a box of a few lines that scrolls for the rest.
QLabel *frmResultEntry::addText(const char *name)
{
    auto *t = new QLabel(this);
    t->setObjectName(QLatin1String(name));
    t->setTextFormat(Qt::PlainText);
    t->setWordWrap(true);
    t->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    t->setTextInteractionFlags(Qt::TextSelectableByMouse);
    t->setBackgroundRole(QPalette::Base);
    t->setAutoFillBackground(true);
    t->setMargin(2);
    m_texts.insert(QLatin1String(name), t);
    return t;
}

// The holder page keeps what a save and a print send.
void frmResultEntry::buildHolder(QVBoxLayout *layout)
{
    auto *holder = new QFrame(this);
    holder->setObjectName(QStringLiteral("Picture1"));
    auto *holderLayout = new QHBoxLayout(holder);
    for (const char *name : HolderBoxes)
        holderLayout->addWidget(addBox(name));
    // Sex and civil status share the holder page: each set is exclusive within its own group.
    auto *sexGroup = new QButtonGroup(holder);
    auto *civilGroup = new QButtonGroup(holder);
    for (const char *caption : { "Male", "Female" }) {
        auto *option = new QRadioButton(QLatin1String(caption), holder);
        option->setObjectName(QStringLiteral("optSex%1").arg(m_sex.size()));
        sexGroup->addButton(option);
        holderLayout->addWidget(option);
        m_sex << option;
    }
    for (const char *caption : { "Child", "Single", "Married", "Widow/er", "Separated", "Divorced" }) {
        auto *option = new QRadioButton(QLatin1String(caption), holder);
        option->setObjectName(QStringLiteral("optCivil%1").arg(m_civil.size()));
        civilGroup->addButton(option);
        holderLayout->addWidget(option);
        m_civil << option;
    }
    // Direct print and verify lies on the holder page with the boxes it reads.
    auto *directPrint = new QPushButton(QStringLiteral("Direct Print/Verif&y"), holder);
    directPrint->setObjectName(QStringLiteral("cmdDirectPrintVerify"));
    connect(directPrint, &QPushButton::clicked, this,
        inSection(m_section, [this] { cmdDirectPrintVerify_Click(); }));
    holderLayout->addWidget(directPrint);
    m_cmd.insert(directPrint->objectName(), directPrint);
    // Enter in the last name picks another result of a patient.
    m_boxes.value(QStringLiteral("txtSname"))->installEventFilter(this);
    holder->hide();
    layout->addWidget(holder);
}

// The header: patient, request and radiologist, read-only.
void frmResultEntry::buildHeader(QVBoxLayout *layout)
{
    m_header = new QFrame(this);
    m_header->setObjectName(QStringLiteral("Picture2"));
    QFrame *header = m_header;
    auto *h = new QGridLayout(header);
    // The window's own margin frames the header, the entry page and the buttons: the height goes
    // to the result.
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(QStringLiteral("Patient"), header), 0, 0);
    h->addWidget(addBox("txtPatientName", true), 0, 1);
    h->addWidget(new QLabel(QStringLiteral("Hospital No."), header), 0, 2);
    h->addWidget(addBox("txtHospitalNo", true), 0, 3);
    h->addWidget(new QLabel(QStringLiteral("Request No."), header), 1, 0);
    h->addWidget(addBox("txtTransNum", true), 1, 1);
    h->addWidget(new QLabel(QStringLiteral("Examination"), header), 1, 2);
    h->addWidget(addBox("txtExam", true), 1, 3, 1, 3);
    h->addWidget(new QLabel(QStringLiteral("Age / Sex"), header), 2, 0);
    h->addWidget(addBox("txtAgeSex", true), 2, 1);
    // The file-number frame gives the patient a film-file number of the department; shown only
    // where the installation keeps file numbers.
    FileNumberFrame::Options fileOptions;
    fileOptions.boxName = QStringLiteral("txtFileNo");
    fileOptions.saveName = QStringLiteral("cmdOK");
    fileOptions.boxLabel = QStringLiteral("File No. ");
    fileOptions.checkTypedNumber = false;
    fileOptions.keepNewEnabled = false;
    fileOptions.section = &m_section;
    m_fileFrame = new FileNumberFrame(
        fileOptions, [this] { return fileNumberPatient(); }, header);
    m_fileFrame->setObjectName(QStringLiteral("fraFilenum"));
    // A row of the header like the others: its box's label names it, so a frame's title would
    // only take the result's height; it spreads over the rest of the row and reads a number whole.
    m_fileFrame->setTitle(QString());
    m_fileFrame->setFlat(true);
    m_fileFrame->layout()->setContentsMargins(0, 0, 0, 0);
    Ui::holdsValue(m_fileFrame->box(), QStringLiteral("XR-10000H"));
    m_fileFrame->hide();
    m_boxes.insert(m_fileFrame->box()->objectName(), m_fileFrame->box());
    h->addWidget(m_fileFrame, 2, 2, 1, 4);
    const auto headerBox = [&](int row, int pair, const char *caption, const char *name, int span = 1) {
        h->addWidget(new QLabel(QLatin1String(caption), header), row, pair * 2);
        h->addWidget(addBox(name, true), row, pair * 2 + 1, 1, span);
    };
    headerBox(3, 0, "Ref. Physician :", "txtRefPhysician");
    headerBox(3, 1, "Admission No. :", "txtIDNum");
    headerBox(3, 2, "Room No. :", "txtRoomNum");
    headerBox(4, 0, "Address :", "txtPatientAddress", 3);
    headerBox(4, 2, "Verified Date ", "txtDateVerified");
    // The texts the clerk typed are as wide as the usual ones and wrap a longer one.
    const auto headerText = [&](int pair, const char *caption, const char *name, const char *usual) {
        h->addWidget(new QLabel(QLatin1String(caption), header), 5, pair * 2, Qt::AlignTop);
        QLabel *text = addText(name);
        Ui::holdsValue(text, QLatin1String(usual));
        auto *box = new HeaderTextBox(text, header);
        box->setObjectName(QLatin1String(name) + QStringLiteral("Box"));
        h->addWidget(box, 5, pair * 2 + 1);
    };
    headerText(0, "Reason for Imaging Requests :", "txtReason", "Rule out pneumonia");
    headerText(1, "Surgical History :", "txtSurgical", "No Surgical History.");
    headerText(2, "Admitting Diagnosis :", "txtAdmDiagnosis", "Rule out pneumonia");
    // A referring doctor's whole name and the verification's date and time read whole.
    const std::pair<const char *, const char *> samples[]
        = { { "txtRefPhysician", "Juan Dela Cruz Santos" }, { "txtDateVerified", "00/00/0000 00:00 AM" } };
    for (const auto &[name, sample] : samples)
        Ui::holdsValue(m_boxes.value(QLatin1String(name)), QLatin1String(sample));
    m_resultForm = new QLabel(header);
    m_resultForm->setObjectName(QStringLiteral("lblResultForm"));
    m_resultForm->hide();
    h->addWidget(m_resultForm, 6, 0, 1, 6);
    layout->addWidget(header);
}

// The least height of the result: eight lines of its font.
static void fitResultLines(QTextEdit *text)
{
    text->setMinimumHeight(ResultEntryLines * text->fontMetrics().lineSpacing() + 2 * text->frameWidth()
        + 2 * int(text->document()->documentMargin()));
}

// The entry page: staff, dates and the result.
void frmResultEntry::buildEntry(QVBoxLayout *layout)
{
    m_entry = new QFrame(this);
    m_entry->setObjectName(QStringLiteral("pctEntry"));
    auto *e = new QGridLayout(m_entry);
    e->setContentsMargins(0, 0, 0, 0);
    buildStaff(e);
    m_resultDate = new QDateTimeEdit(m_entry);
    m_resultDate->setObjectName(QStringLiteral("dtpResultDate"));
    m_resultDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy hh:mm AP"));
    m_examDate = new QDateTimeEdit(m_entry);
    m_examDate->setObjectName(QStringLiteral("dtpExamDate"));
    m_examDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    m_hasExamDate = new QCheckBox(QStringLiteral("Exam Date"), m_entry);
    m_hasExamDate->setObjectName(QStringLiteral("chkExamDate"));
    connect(m_hasExamDate, &QCheckBox::toggled, m_examDate, &QWidget::setEnabled);
    // The dates stand beside the radiologist and the resident, so that the staff rows leave the
    // result the height of one more row.
    e->addWidget(new QLabel(QStringLiteral("Result Date"), m_entry), 0, 4);
    e->addWidget(m_resultDate, 0, 5, 1, 2);
    e->addWidget(m_hasExamDate, 1, 4);
    e->addWidget(m_examDate, 1, 5);
    m_note = new QPushButton(QStringLiteral("!"), m_entry);
    m_note->setObjectName(QStringLiteral("imgNoteFromPacs"));
    m_note->setToolTip(QStringLiteral("The procedure date differs from the exam date: click to take it."));
    m_note->hide();
    connect(m_note, &QPushButton::clicked, this, &frmResultEntry::imgNoteFromPacs_Click);
    e->addWidget(m_note, 1, 6);
    m_editor = new ResultEditor(ResultEditor::ResultEntryExtras, m_entry);
    m_editor->setObjectName(QStringLiteral("ResultEditor"));
    e->addWidget(m_editor, 5, 0, 1, -1);
    // The result is the radiologist's work surface: it takes the window's spare height, eight
    // lines at the least at whatever font, however long the header's texts.
    QTextEdit *text = txtInterpretation();
    text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    fitResultLines(text);
    text->installEventFilter(this);
    e->setColumnStretch(2, 1);
    layout->addWidget(m_entry, 1);
}

// The radiologist, resident, co-radiologists and technologist of the entry page.
void frmResultEntry::buildStaff(QGridLayout *e)
{
    // The resident's and the technologist's names may be typed; the other names come from
    // their pickers only.
    const auto staffRow = [&](int row, const char *labelName, const QString &caption, const char *code,
                              const char *name, int picker) {
        auto *label = new QLabel(caption, m_entry);
        label->setObjectName(QLatin1String(labelName));
        m_labels.insert(label->objectName(), label);
        e->addWidget(label, row, 0);
        QLineEdit *codeBox = addBox(code);
        codeBox->setMaximumWidth(codeBox->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 12);
        e->addWidget(codeBox, row, 1);
        e->addWidget(addBox(name, picker >= 0 && picker != 2), row, 2);
        if (picker >= 0) {
            auto *pick = new QPushButton(QStringLiteral("..."), m_entry);
            pick->setObjectName(
                picker == 0 ? QStringLiteral("cmdRadiologist") : QStringLiteral("cmdRadio%1").arg(picker));
            pick->setAutoDefault(false);
            connect(pick, &QPushButton::clicked, this, [this, picker] { cmdRadio_Click(picker); });
            m_cmd.insert(pick->objectName(), pick);
            e->addWidget(pick, row, 3);
        }
    };
    staffRow(0, "Label15", QStringLiteral("Radiologist"), "txtRadioID", "txtRadiologist", 0);
    staffRow(1, "Label9_5", QStringLiteral("Resident "), "txtRadioID2", "txtRadio2", 2);
    staffRow(2, "Label9_3", QStringLiteral("Co-Radiologist "), "txtRadioID3", "txtRadio3", 3);
    staffRow(3, "Label9_4", QStringLiteral("Co-Radiologist "), "txtRadioID4", "txtRadio4", 4);
    staffRow(4, "Label13", QStringLiteral("Rad. Technologist"), "txtRadTechID", "txtRadTech", -1);
    for (const char *name : { "txtRadioID", "txtRadiologist", "txtRadio2", "txtRadio3", "txtRadio4",
             "txtRadioID2", "txtRadioID3", "txtRadioID4" })
        m_boxes.value(QLatin1String(name))->installEventFilter(this);
    // A code typed over a doctor's no longer names him: the name waits for the look-up.
    for (const int index : { 0, 2, 3, 4 }) {
        connect(m_boxes.value(staffCodeBox(index)), &QLineEdit::textEdited, this, [this, index] {
            m_boxes.value(staffNameBox(index))->clear();
            if (index == 0)
                m_boxes.value(QStringLiteral("txtRadio"))->clear();
        });
    }
    // A name emptied by hand lets its person go.
    for (const auto &[nameBox, codeBox] : { std::pair { "txtRadiologist", "txtRadioID" },
             std::pair { "txtRadio3", "txtRadioID3" }, std::pair { "txtRadio4", "txtRadioID4" } }) {
        QLineEdit *name = m_boxes.value(QLatin1String(nameBox));
        QLineEdit *code = m_boxes.value(QLatin1String(codeBox));
        connect(name, &QLineEdit::editingFinished, this, [name, code] {
            if (name->text().isEmpty())
                code->clear();
        });
    }
    m_boxes.value(QStringLiteral("txtRadTechID"))->hide();
    m_cmdRadCode = new QPushButton(QStringLiteral("..."), m_entry);
    m_cmdRadCode->setObjectName(QStringLiteral("cmdRadCode"));
    connect(m_cmdRadCode, &QPushButton::clicked, this, &frmResultEntry::cmdRadCode_Click);
    e->addWidget(m_cmdRadCode, 4, 3);
    connect(m_boxes.value(QStringLiteral("txtRadTech")), &QLineEdit::returnPressed, this, [this] {
        if (G().gSiteCode.trimmed().compare(QLatin1String("QVN"), Qt::CaseInsensitive) != 0)
            cmdRadCode_Click();
    });
}

// The reason for editing a verified result, hidden until a verification asks for it. It floats
// over the result, so that the window keeps its size on a small screen.
void frmResultEntry::buildReasonPanel()
{
    m_reason = new QFrame(this);
    m_reason->setObjectName(QStringLiteral("pctReasonEdit"));
    m_reason->setFrameShape(QFrame::Box);
    m_reason->setAutoFillBackground(true);
    m_reason->installEventFilter(this);
    auto *r = new QGridLayout(m_reason);
    r->addWidget(new QLabel(QStringLiteral("Reason of Editing Verified Results"), m_reason), 0, 0, 1, 2);
    int row = 1;
    for (const char *caption : { "Typographical Error", "After receiving additional clinical information",
             "After comparison w/ previous result", "Classification 1" }) {
        auto *check = new QCheckBox(QLatin1String(caption), m_reason);
        check->setObjectName(QStringLiteral("chkClassification%1").arg(m_classification.size()));
        r->addWidget(check, row++, 0, 1, 2);
        m_classification << check;
    }
    m_others = new QCheckBox(QStringLiteral("Other Category"), m_reason);
    m_others->setObjectName(QStringLiteral("chkOthers"));
    connect(m_others, &QCheckBox::clicked, this, &frmResultEntry::chkOthers_Click);
    r->addWidget(m_others, row, 0);
    r->addWidget(addBox("txtOtherCategory"), row++, 1);
    m_boxes.value(QStringLiteral("txtOtherCategory"))->setEnabled(false);
    r->addWidget(new QLabel(QStringLiteral("Remarks : "), m_reason), row, 0);
    r->addWidget(addBox("txtReasonEdit"), row++, 1);
    m_saveReason = new QPushButton(QStringLiteral("Save"), m_reason);
    m_saveReason->setObjectName(QStringLiteral("imgSaveReasonEdit"));
    connect(m_saveReason, &QPushButton::clicked, this,
        inSection(m_section, [this] { imgSaveReasonEdit_Click(); }));
    m_closeReason = new QPushButton(QStringLiteral("Close"), m_reason);
    m_closeReason->setObjectName(QStringLiteral("Image12"));
    connect(m_closeReason, &QPushButton::clicked, this, &frmResultEntry::imgCloseReasonEdit_Click);
    r->addWidget(m_saveReason, row, 0);
    r->addWidget(m_closeReason, row, 1);
    m_reason->hide();
}

void frmResultEntry::centreReasonPanel()
{
    m_reason->adjustSize();
    m_reason->resize(qMax(m_reason->width(), Vb::TwipsToPixels(6090)), m_reason->height());
    m_reason->move((width() - m_reason->width()) / 2, (height() - m_reason->height()) / 2);
    m_reason->raise();
}

// The buttons, and the panels that work beside the result.
void frmResultEntry::buildButtons(QVBoxLayout *layout)
{
    m_buttons = new QFrame(this);
    m_buttons->setObjectName(QStringLiteral("pctButtons"));
    // Two rows: the saves, prints and views above; the templates, history and films below.
    auto *rows = new QVBoxLayout(m_buttons);
    rows->setContentsMargins(0, 0, 0, 0);
    auto *b = new QHBoxLayout;
    auto *lower = new QHBoxLayout;
    rows->addLayout(b);
    rows->addLayout(lower);
    const auto button
        = [&](const char *name, const char *caption, void (frmResultEntry::*handler)(), QHBoxLayout *row) {
              auto *cmd = new QPushButton(QLatin1String(caption), m_buttons);
              cmd->setObjectName(QLatin1String(name));
              // Every button, and every window it opens, acts by the result's own section.
              connect(cmd, &QPushButton::clicked, this,
                  inSection(m_section, [this, handler] { (this->*handler)(); }));
              row->addWidget(cmd);
              m_cmd.insert(QLatin1String(name), cmd);
          };
    button("cmdCodedTemp", "Coded Temp.", &frmResultEntry::cmdCodedTemp_Click, lower);
    button("cmdNormalTemp", "Normal Temp.", &frmResultEntry::cmdNormalTemp_Click, lower);
    button("cmdSave", "&Save Draft", &frmResultEntry::cmdSave_Click, b);
    button("cmdPrint", "Save&&Print Draft", &frmResultEntry::cmdPrint_Click, b);
    button("cmdSaveVerify", "Save and &Verify", &frmResultEntry::cmdSaveVerify_Click, b);
    button("cmdPrintVerify", "Save Verify/Prt", &frmResultEntry::cmdPrintVerify_Click, b);
    button("cmdPrint1", "Preview", &frmResultEntry::cmdPrint1_Click, b);
    button("cmdClose", "&Close", &frmResultEntry::cmdClose_Click, b);
    m_extras = new ResultEntryExtras(this, panelControls(), m_section);
    m_extras->placeButtons(b, b->count() - 1, lower);
    lower->addStretch(1);
    m_templates = new TemplatePanel(txtInterpretation(), this);
    // A normal template loaded whole is the text a save compares with.
    connect(m_templates, &TemplatePanel::templateLoaded, this,
        [this](const QString &baseline) { BaselineText = baseline; });
    connect(m_templates, &TemplatePanel::searched, m_extras, &ResultEntryExtras::hideOlderOptions);
    connect(m_extras->versions(), &ResultVersionsPanel::cmdPrintVersionClicked, this,
        inSection(m_section, [this] { cmdPrintVersion_Click(); }));
    connect(m_extras->versions(), &ResultVersionsPanel::versionNumberChanged, this,
        [this](const QString &number) { VersionNumber = number; });
    layout->addWidget(m_buttons);
}

ResultEntryControls frmResultEntry::panelControls() const
{
    const auto box = [this](const char *name) { return m_boxes.value(QLatin1String(name)); };
    ResultEntryControls c;
    c.hospNo = box("txtHospNo");
    c.hospitalNo = box("txtHospitalNo");
    c.admNo = box("txtAdmNo");
    c.roomNo = box("txtRoomNo");
    c.patientName = box("txtPatientName");
    c.transNo = box("txtTransNo");
    c.transNum = box("txtTransNum");
    c.birth = box("txtBirth");
    c.radio = box("txtRadio");
    c.admDiagnosis = m_texts.value(QStringLiteral("txtAdmDiagnosis"));
    c.surgical = m_texts.value(QStringLiteral("txtSurgical"));
    c.header = m_header;
    c.entry = m_entry;
    c.buttons = m_buttons;
    c.interpretation = txtInterpretation();
    c.reason = m_reason;
    c.reasonRemark = box("txtReasonEdit");
    c.classification = m_classification;
    c.saveReason = m_saveReason;
    c.closeReason = m_closeReason;
    return c;
}

QTextEdit *frmResultEntry::txtInterpretation() const
{
    return m_editor->txtInterpretation();
}

bool frmResultEntry::Form_Load()
{
    if (!m_loadedOk)
        ModFunc::RestoreFormPlacement(this, Placement);
    VerifierID.clear();
    const QString revenueId = RevenueID.trimmed().isEmpty() ? G().gRevenueID : RevenueID;
    try {
        m_section = SectionState::read(revenueId);
    } catch (const RadError &e) {
        Ui::MsgBox(e.description() + LoadFailureTag, Ui::OKOnly);
        return false;
    }
    // A section that cannot be read opens nothing: the window never acts by another's rules.
    if (m_section.isEmpty())
        return false;
    const SectionScope own(m_section);
    try {
        QString user;
        StoredProcs::LoadUserDoctor(user);
        OpenContext context;
        context.settings = settings();
        context.userDoctorId = G().gUserDoctorID;
        context.userDoctorName = G().gUserDoctorName;
        context.verifyRight = UserRights().gRightVerify;
        OpenRequest request;
        request.requestNum = Requestnum;
        request.revenueId = revenueId;
        request.requestStatus = RequestStatus;
        const std::optional<LoadedResult> loaded = ResultLoader(CurrentConnection()).open(request, context);
        if (!loaded)
            return false;
        m_loaded = *loaded;
        m_extras->load({ m_loaded.values.requestNum, m_loaded.revenueId, m_loaded.sectionForm,
            m_loaded.values.examCode });
    } catch (const RadError &e) {
        Ui::MsgBox(e.description() + LoadFailureTag, Ui::OKOnly);
        return false;
    }
    m_state = m_loaded.state;
    RequestStatus = stateLetter(m_state);
    VerifierID = m_loaded.verifierId;
    RequestRefNum = m_loaded.requestRefNum;
    ExamEquipment = m_loaded.equipment;
    PatientBirthDate = m_loaded.birthDate;
    TranscribedByID = m_loaded.transcribedById;
    ResultEditCount = m_loaded.editCount;
    BaselineText = m_loaded.baselineText.trimmed();
    fill();
    m_openingText = editorPlain().trimmed();
    applyOpeningControls();
    m_fileFrame->setVisible(G().gFileNumbersEnabled);
    try {
        LoadNewLayout();
        LoadHistory();
    } catch (const RadError &e) {
        Ui::MsgBox(e.description() + LoadFailureTag, Ui::OKOnly);
        return false;
    }
    showProcedureDateNote();
    clsFunction::Update_LogFile(G().gLogUserCode, openRemark(m_loaded.values));
    m_loadedOk = true;
    return true;
}

// A set of exclusive options with none chosen.
static void uncheckAll(const QList<QRadioButton *> &options)
{
    for (QRadioButton *option : options) {
        QButtonGroup *group = option->group();
        group->setExclusive(false);
        option->setChecked(false);
        group->setExclusive(true);
    }
}

void frmResultEntry::fill()
{
    const ResultValues &v = m_loaded.values;
    const auto set = [this](const char *name, const QString &text) {
        m_boxes.value(QLatin1String(name))->setText(text);
    };
    set("txtSname", v.lastName);
    set("txtFname", v.firstName);
    set("txtMname", v.middleName);
    set("txtHospNo", v.hospNum);
    set("txtHospitalNo", v.hospNum);
    set("txtAdmNo", v.admNum);
    set("txtRoomNo", v.roomNo);
    set("txtAddress", m_loaded.address);
    set("txtAge", m_loaded.age);
    set("txtTransNo", v.requestNum);
    set("txtTransNum", v.requestNum);
    set("txtDoctorID", v.doctorId);
    set("txtDoctor", m_loaded.doctorName);
    set("txtRadioID", v.radiologistId);
    set("txtRadio", m_loaded.radiologistName);
    set("txtRadiologist", m_loaded.radiologistName);
    set("txtRadioID2", v.residentId);
    set("txtRadioID3", v.coRadiologistId3);
    set("txtRadioID4", v.coRadiologistId4);
    for (const char *code : { "txtRadioID2", "txtRadioID3", "txtRadioID4" }) {
        const QString id = m_boxes.value(QLatin1String(code))->text().trimmed();
        set(QByteArray(code).replace("ID", "").constData(),
            id.isEmpty() ? QString() : ModFunc::GetDoctorName(id));
    }
    set("txtRadTechID", v.radTechId);
    set("txtRadTech", m_loaded.radTechName);
    set("txtTest", v.examName);
    set("txtExam", v.examName);
    set("txtTransDate", v.transDate);
    set("txtBirth", m_loaded.birthDate);
    set("txtTelNum", m_loaded.telNum);
    set("txtControlNum", v.controlNo);
    set("txtFileNo", v.fileNo);
    m_texts.value(QStringLiteral("txtReason"))->setText(m_loaded.imagingReason);
    m_texts.value(QStringLiteral("txtSurgical"))->setText(m_loaded.surgicalReason);
    m_texts.value(QStringLiteral("txtAdmDiagnosis"))->clear();
    // The options show what is stored, also when another result was loaded into the window.
    uncheckAll(m_sex);
    uncheckAll(m_civil);
    if (m_loaded.sex == QLatin1String("M"))
        m_sex.at(0)->setChecked(true);
    else if (m_loaded.sex == QLatin1String("F"))
        m_sex.at(1)->setChecked(true);
    bool isCode = false;
    const int civil = m_loaded.civilStatus.trimmed().toInt(&isCode);
    if (isCode && civil >= 0 && civil < m_civil.size())
        m_civil.at(civil)->setChecked(true);
    m_resultDate->setDateTime(v.resultDate);
    m_hasExamDate->setChecked(v.examDate.isValid());
    m_examDate->setEnabled(v.examDate.isValid());
    if (v.examDate.isValid())
        m_examDate->setDateTime(v.examDate);
    else
        m_examDate->setDateTime(v.resultDate);
    RichText::load(*txtInterpretation()->document(), m_loaded.editorText);
    setWindowTitle(m_loaded.caption);
    Ui::setKind(this, m_loaded.sectionName + QStringLiteral(" Result Entry"));
    m_resultForm->setText(QStringLiteral("Result Form : ") + ResultForm.trimmed());
    m_resultForm->setVisible(!ResultForm.trimmed().isEmpty());
}

void frmResultEntry::applyOpeningControls()
{
    const OpeningControls &o = m_loaded.controls;
    // A user who may only view and print a saved result.
    const bool viewOnly = m_state != ResultState::NoResult && UserRights().gRightPrintResult
        && !UserRights().gRightVerify && G().gUserDoctorID.trimmed().isEmpty();
    m_cmd.value(QStringLiteral("cmdSave"))->setEnabled(o.draftButtons && !viewOnly);
    m_cmd.value(QStringLiteral("cmdPrint"))->setEnabled(o.draftButtons && !viewOnly);
    m_cmd.value(QStringLiteral("cmdSaveVerify"))->setEnabled(o.verifyButtons);
    m_cmd.value(QStringLiteral("cmdPrintVerify"))->setEnabled(o.verifyButtons);
    m_cmd.value(QStringLiteral("cmdPrint1"))->setEnabled(o.previewButton);
    txtInterpretation()->setReadOnly(o.editorLocked);
    m_resultDate->setEnabled(!o.editorLocked);
    m_boxes.value(QStringLiteral("txtOtherCategory"))->setEnabled(false);
    m_cmd.value(QStringLiteral("cmdDirectPrintVerify"))->setEnabled(m_state != ResultState::NoResult);
    m_extras->cmdPrevious()->setVisible(m_state == ResultState::Verified && !o.editorLocked);
    if (G().gSiteCode.trimmed().compare(QLatin1String("JQ"), Qt::CaseInsensitive) == 0) {
        for (const char *name :
            { "txtRadioID2", "txtRadio2", "txtRadioID3", "txtRadio3", "txtRadioID4", "txtRadio4" })
            m_boxes.value(QLatin1String(name))->hide();
        for (const char *name : { "cmdRadio2", "cmdRadio3", "cmdRadio4" })
            m_cmd.value(QLatin1String(name))->hide();
        for (const char *name : { "Label9_3", "Label9_4", "Label9_5" })
            m_labels.value(QLatin1String(name))->hide();
    }
    if (m_loaded.revenueId.trimmed() == QLatin1String("NU")) {
        m_labels.value(QStringLiteral("Label15"))->setText(QStringLiteral("NucMed Physician"));
        m_labels.value(QStringLiteral("Label13"))->setText(QStringLiteral("Nuclear Technologist"));
    }
}

QString frmResultEntry::editorRtf() const
{
    return RtfWriter::write(*txtInterpretation()->document());
}

QString frmResultEntry::editorPlain() const
{
    return txtInterpretation()->toPlainText();
}

ResultValues frmResultEntry::values() const
{
    ResultValues v = m_loaded.values;
    const auto text = [this](const char *name) { return m_boxes.value(QLatin1String(name))->text(); };
    v.lastName = text("txtSname");
    v.firstName = text("txtFname");
    v.middleName = text("txtMname");
    v.doctorId = text("txtDoctorID");
    v.radiologistId = text("txtRadioID");
    v.residentId = text("txtRadioID2");
    v.coRadiologistId3 = text("txtRadioID3");
    v.coRadiologistId4 = text("txtRadioID4");
    v.radTechId = text("txtRadTechID");
    v.roomNo = text("txtRoomNo");
    v.fileNo = text("txtFileNo");
    v.controlNo = text("txtControlNum");
    v.resultDate = m_resultDate->dateTime();
    v.examDate = m_hasExamDate->isChecked() ? m_examDate->dateTime() : QDateTime();
    v.rtf = editorRtf();
    v.plainText = editorPlain();
    return v;
}

ResultFacts frmResultEntry::facts() const
{
    ResultFacts f;
    f.state = m_state;
    f.editCount = ResultEditCount;
    f.text = editorPlain().trimmed();
    f.baseline = BaselineText;
    f.hasExamDate = m_hasExamDate->isChecked();
    f.radiologistCode = m_boxes.value(QStringLiteral("txtRadioID"))->text().trimmed();
    f.radiologistName = m_boxes.value(QStringLiteral("txtRadiologist"))->text();
    f.radTechCode = m_boxes.value(QStringLiteral("txtRadTechID"))->text().trimmed();
    f.reasonRemark = m_boxes.value(QStringLiteral("txtReasonEdit"))->text();
    if (const StaffCodeBox *staff = unnamedStaff()) {
        f.unnamedStaffBox = m_labels.value(QLatin1String(staff->label))->text().trimmed();
        f.unnamedStaffCode = m_boxes.value(QLatin1String(staff->code))->text().trimmed();
    }
    f.verifyingDoctorId = G().gUserDoctorID;
    return f;
}

void frmResultEntry::showRefusal(const Verdict &verdict)
{
    Ui::MsgBox(verdict.message, verdict.style, verdict.title);
    if (verdict.refusal == Refusal::UnnamedStaffCode)
        if (const StaffCodeBox *staff = unnamedStaff())
            m_boxes.value(QLatin1String(staff->shown))->setFocus();
}

// The first staff box shown whose code names nobody: a doctor's code no doctor has, a
// technologist's code no employee or technologist has. Empty codes name nobody and are the
// checks' own to allow or refuse.
const StaffCodeBox *frmResultEntry::unnamedStaff() const
{
    for (const StaffCodeBox &staff : StaffCodeBoxes) {
        const QString code = m_boxes.value(QLatin1String(staff.code))->text().trimmed();
        if (code.isEmpty() || m_labels.value(QLatin1String(staff.label))->isHidden())
            continue;
        const QString name = staff.picker >= 0
            ? ModFunc::GetDoctorName(code)
            : CurrentConnection()
                  .callFunction(QStringLiteral("Radiology.dbo.fn_GetEmployeeName"), { code })
                  .toString();
        if (name.trimmed().isEmpty())
            return &staff;
    }
    return nullptr;
}

void frmResultEntry::lookUpTypedStaff()
{
    for (const StaffCodeBox &staff : StaffCodeBoxes) {
        const QString code = m_boxes.value(QLatin1String(staff.code))->text().trimmed();
        if (staff.picker < 0 || code.isEmpty() || m_labels.value(QLatin1String(staff.label))->isHidden()
            || !m_boxes.value(staffNameBox(staff.picker))->text().trimmed().isEmpty())
            continue;
        clsRadiologist doctor;
        if (doctor.Names(code, staff.picker == 2))
            takeStaff(staff.picker, doctor);
    }
}

// Blank names empty their codes' companions, as the staff boxes are read at a save.
static void clearBlankStaff(QHash<QString, QLineEdit *> &boxes)
{
    if (boxes.value(QStringLiteral("txtRadiologist"))->text().trimmed().isEmpty())
        boxes.value(QStringLiteral("txtRadio"))->clear();
    if (boxes.value(QStringLiteral("txtRadTech"))->text().trimmed().isEmpty())
        boxes.value(QStringLiteral("txtRadTechID"))->clear();
}

// A lost connection is the end of the session, and a typed result not yet saved lives in the
// window alone: the words say how to keep it, as the way to log in again closes the window.
static void tellFailure(
    const RadError &e, bool textUnsaved, int style = Ui::OKOnly, const QString &title = {})
{
    if (textUnsaved && dynamic_cast<const ConnectionLost *>(&e)) {
        const Verdict lost = lostConnection(e.description());
        Ui::MsgBox(lost.message, lost.style, lost.title);
        return;
    }
    Ui::MsgBox(e.description(), style, title);
}

// The rules a save acts by (the proof, who may verify, the edit limit, the reason for an edit)
// are the section's as they stand in the database at the press, whichever workstation saved
// them: read before any question and any write. A failed read is told, and the press stops.
bool frmResultEntry::rulesReadNow()
{
    try {
        CurrentConnection().readForSave([this] { m_section.readStoredSettings(); });
        return true;
    } catch (const RadError &e) {
        tellFailure(e, unsaved());
        return false;
    }
}

bool frmResultEntry::storedResultAsLoaded(bool verifying)
{
    // The look every save of the result takes before it writes: a lost connection is the save's.
    std::optional<StoredResult> now;
    CurrentConnection().readForSave([&] {
        now = ResultSaver(CurrentConnection()).stored(m_loaded.values.requestNum, m_loaded.revenueId);
    });
    if (now && now != m_loaded.stored && !acceptedSavedElsewhere(*now, verifying))
        return false;
    // The edit limit counts the edits stored.
    ResultEditCount = now ? std::optional<int>(now->editCount) : std::nullopt;
    return true;
}

bool frmResultEntry::acceptedSavedElsewhere(const StoredResult &stored, bool verifying)
{
    if (stored.verified()) {
        showRefusal(overVerified(verifying));
        return false;
    }
    const Verdict question = staleDraftQuestion(m_state, verifying);
    if (Ui::MsgBox(question.message, question.style, question.title) != Ui::Yes)
        return false;
    // This window's text is saved over that draft, which is what a save now expects to find.
    m_loaded.stored = stored;
    if (m_state == ResultState::NoResult)
        m_state = ResultState::Draft;
    RequestStatus = stateLetter(m_state);
    ResultEditCount = stored.editCount;
    return true;
}

bool frmResultEntry::save(bool verifying, const QStringList &auditTexts, const QStringList &remarks)
{
    const ResultValues v = values();
    SaveRequest r;
    r.verifying = verifying;
    r.actingUser = actingUser();
    r.verifier = verifying ? VerifierID : QString();
    r.reason.remark = m_boxes.value(QStringLiteral("txtReasonEdit"))->text();
    r.reason.category = BuildReasonCategory();
    r.reason.otherCategory = m_boxes.value(QStringLiteral("txtOtherCategory"))->text();
    r.auditTexts = auditTexts;
    r.remarkUser = G().gLogUserCode;
    r.remarkRow = G().gCurrentUser ? G().gCurrentUser->logRow() : QString();
    r.remarks = remarks;
    r.fileNumbersEnabled = G().gFileNumbersEnabled;
    r.loadedFileNo = m_loaded.loadedFileNo;
    try {
        AfterSave after;
        // The supplies used for the examination go to the stock card with its verification.
        QList<ResultSupplies::Posting> posted;
        std::optional<StoredResult> saved;
        for (;;) {
            r.state = m_state;
            r.loaded = m_loaded.stored;
            try {
                CurrentConnection().serialised([&] {
                    const ResultSaver saver(CurrentConnection());
                    after = saver.save(v, r);
                    posted = verifying ? m_extras->postSupplies(RequestRefNum)
                                       : QList<ResultSupplies::Posting>();
                    saved = saver.stored(v.requestNum, v.revenueId);
                });
                break;
            } catch (const SavedElsewhere &e) {
                // Saved at another workstation since this window looked: refused, or asked again.
                if (!acceptedSavedElsewhere(e.stored(), verifying))
                    return false;
            }
        }
        m_loaded.stored = saved;
        m_extras->markPosted(posted);
        m_state = after.state;
        showVerifiedDate();
        ResultEditCount = after.editCount;
        RequestStatus = stateLetter(m_state);
        BaselineText = v.plainText.trimmed();
        m_loaded.loadedFileNo = v.fileNo.trimmed();
        if (m_state != ResultState::NoResult)
            m_loaded.values.resultCode = v.resultCode;
        if (!after.draftButtonsEnabled) {
            m_cmd.value(QStringLiteral("cmdSave"))->setEnabled(false);
            m_cmd.value(QStringLiteral("cmdPrint"))->setEnabled(false);
        }
        return true;
    } catch (const RadError &e) {
        tellFailure(e, unsaved(), Ui::OKOnly | Ui::Critical, Ui::appTitle());
        return false;
    }
}

bool frmResultEntry::readyForDraft(const ResultSettings &settings, DraftButton button)
{
    if (!storedResultAsLoaded(false))
        return false;
    VerifierID.clear();
    lookUpTypedStaff();
    clearBlankStaff(m_boxes);
    const Verdict verdict = checkDraft(settings, facts(), button);
    if (verdict.refused()) {
        showRefusal(verdict);
        if (verdict.refusal == Refusal::RadiologistMissing) {
            if (button == DraftButton::SaveDraft)
                cmdRadio_Click(0);
            else
                m_boxes.value(QStringLiteral("txtRadioID"))->setFocus();
        }
        if (verdict.refusal == Refusal::RadTechMissing) {
            cmdRadCode_Click();
            m_boxes.value(QStringLiteral("txtRadTech"))->setFocus();
        }
        return false;
    }
    return !settings.loginIdRequired || ModFunc::AdminAuthorize(this);
}

void frmResultEntry::cmdSave_Click()
{
    if (!rulesReadNow())
        return;
    try {
        if (!readyForDraft(settings(), DraftButton::SaveDraft))
            return;
        SaveAsVerified = false;
        const ResultValues v = values();
        if (!save(false, { draftAuditText(v) }, { draftRemark(v) }))
            return;
    } catch (const RadError &e) {
        tellFailure(e, unsaved());
        return;
    }
    // The window closes after the save, as after every save: the user is told where the result is,
    // once the window is done with it.
    unload();
    Ui::MsgBox(QStringLiteral("The result has been saved as a draft."), Ui::Information);
    closeAfterSave(false);
}

void frmResultEntry::cmdPrint_Click()
{
    if (!rulesReadNow())
        return;
    try {
        if (!readyForDraft(settings(), DraftButton::SaveAndPrintDraft))
            return;
        SaveAsVerified = false;
        if (!resultDoctorProved())
            return;
        const auto forget = qScopeGuard([this] { m_provedDoctor.clear(); });
        const ResultValues v = values();
        if (!save(false, { editedAuditText(v) }, { printVerifyRemark(v) }))
            return;
        print();
    } catch (const RadError &e) {
        tellFailure(e, unsaved());
        return;
    }
    closeAfterSave(false);
}

// The result's radiologist or resident proves who he is with his own code and password, also at
// a clerk's or typist's desk; the session stays the logged-in user's.
bool frmResultEntry::resultDoctorProved()
{
    const QString radiologist = m_boxes.value(QStringLiteral("txtRadioID"))->text().trimmed();
    const QString resident = m_boxes.value(QStringLiteral("txtRadioID2"))->text().trimmed();
    const PromptOwner owner(this);
    for (;;) {
        const QString proved = G().gCurrentUser ? G().gCurrentUser->ProveEmployee() : QString();
        const QString doctor = proved.isEmpty() ? QString() : StoredProcs::DoctorOfUser(proved).trimmed();
        if (!doctor.isEmpty() && (doctor == radiologist || doctor == resident)) {
            m_provedDoctor = doctor;
            return true;
        }
        const QString question = proved.isEmpty() ? QStringLiteral("Access Denied!. Try Again?")
                                                  : QStringLiteral("ID Mismatched. Try Again?");
        if (Ui::MsgBox(question, Ui::YesNo | Ui::Exclamation, Ui::appTitle()) != Ui::Yes)
            return false;
    }
}

void frmResultEntry::cmdSaveVerify_Click()
{
    VerifyRequested = true;
    PrintRequested = false;
    ValidateResult();
}

void frmResultEntry::cmdPrintVerify_Click()
{
    VerifyRequested = true;
    PrintRequested = true;
    ValidateResult();
}

void frmResultEntry::ValidateResult()
{
    if (!rulesReadNow())
        return;
    try {
        if (!verifyRightHeldNow() || !storedResultAsLoaded(true))
            return;
        const ResultSettings rules = settings();
        lookUpTypedStaff();
        clearBlankStaff(m_boxes);
        VerifierID = currentEmployee();
        // The doctor record of the user who verifies.
        QString verifier = VerifierID;
        StoredProcs::LoadUserDoctor(verifier);
        const Verdict verdict = checkVerification(rules, facts());
        if (verdict.refused()) {
            showRefusal(verdict);
            return;
        }
        switch (proofFor(rules)) {
        case Proof::Fingerprint:
            if (!VerifyThumbPrint())
                return;
            break;
        case Proof::Password: {
            const PromptOwner owner(this);
            for (;;) {
                const QString proved
                    = G().gCurrentUser ? G().gCurrentUser->ValidateUserID(VerifierID) : QString();
                if (!proved.isEmpty())
                    break;
                if (Ui::MsgBox(QStringLiteral("Access Denied!. Try Again?"), Ui::YesNo | Ui::Exclamation,
                        Ui::appTitle())
                    != Ui::Yes)
                    return;
            }
            break;
        }
        case Proof::AdministratorAuthorisation:
            if (!ModFunc::AdminAuthorize(this))
                return;
            VerifierID = G().gVerifiedEmployeeCode;
            break;
        case Proof::None:
            VerifierID = currentEmployee();
            break;
        }
        ContinueVerifyPrint(VerifyRequested, PrintRequested);
    } catch (const RadError &e) {
        tellFailure(e, unsaved());
    }
}

bool frmResultEntry::VerifyThumbPrint()
{
    if (VerifierID.trimmed().isEmpty())
        return false;
    const Windows::Outcome outcome = Windows::showModal(QStringLiteral("frmFingerPrintScan"), {}, this);
    // Only an accepted finger names the verifier.
    if (!outcome.shown || !outcome.Valid)
        return false;
    const QString verifier = outcome.value(QStringLiteral("Verifier")).toString().trimmed();
    if (verifier.isEmpty())
        return false;
    VerifierID = verifier;
    return true;
}

void frmResultEntry::ContinueVerifyPrint(bool &verify, bool &printAfter)
{
    const ResultSettings rules = settings();
    if (verify && needsReason(rules, m_state, m_boxes.value(QStringLiteral("txtReasonEdit"))->text())) {
        m_reason->show();
        setEntryEnabled(false);
        return;
    }
    const ResultValues v = values();
    const bool verified = verify;
    if (verify) {
        SaveAsVerified = true;
        // The save, its two audit rows and the verifier are one transaction.
        if (!save(true, { editedAuditText(v), printedAuditText(v) }, { verifyRemark(v) }))
            return;
    }
    if (printAfter)
        print();
    printAfter = false;
    verify = false;
    clsFunction::Update_LogFile(G().gLogUserCode, printVerifyRemark(v));
    closeAfterSave(verified);
}

void frmResultEntry::print()
{
    if (G().gResultFormatted) {
        PrintFormattedResult();
        return;
    }
    if (!radiologistNamed())
        return;
    try {
        stageResult(CurrentConnection(), printSheet(editorRtf()), actingUser());
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::OKOnly);
        return;
    }
    PrintResultReport();
}

ResultEntry::PrintSheet frmResultEntry::printSheet(const QString &rtf) const
{
    const auto text = [this](const char *name) { return m_boxes.value(QLatin1String(name))->text(); };
    PrintSheet s;
    s.lastName = text("txtSname");
    s.firstName = text("txtFname");
    s.middleName = text("txtMname");
    s.hospNum = text("txtHospNo");
    s.doctorName = text("txtDoctor");
    s.examName = text("txtTest");
    for (int i = 0; i < m_civil.size(); ++i) {
        if (m_civil.at(i)->isChecked()) {
            s.civilOption = i;
            break;
        }
    }
    s.age = text("txtAge");
    s.male = m_sex.at(0)->isChecked();
    s.admNum = text("txtAdmNo");
    s.requestNum = text("txtTransNo");
    s.roomNo = text("txtRoomNo");
    s.examDate = m_hasExamDate->isChecked() ? m_examDate->dateTime() : QDateTime();
    s.rtf = rtf;
    // The verify-print path takes the header's name when the holder's is empty.
    s.radiologistName = text("txtRadio").isEmpty() ? text("txtRadiologist") : text("txtRadio");
    s.radiologistTitle = ModFunc::GetDoctorTitle(text("txtRadioID"));
    s.address = text("txtAddress");
    s.telNum = text("txtTelNum");
    s.fileNo = text("txtFileNo");
    s.controlNo = text("txtControlNum");
    s.residentName = text("txtRadio2");
    if (!s.residentName.isEmpty())
        s.residentTitle = ModFunc::GetDoctorTitle(text("txtRadioID2"));
    s.coRadiologist3Name = text("txtRadio3");
    if (!s.coRadiologist3Name.isEmpty())
        s.coRadiologist3Title = ModFunc::GetDoctorTitle(text("txtRadioID3"));
    s.coRadiologist4Name = text("txtRadio4");
    if (!s.coRadiologist4Name.isEmpty())
        s.coRadiologist4Title = ModFunc::GetDoctorTitle(text("txtRadioID4"));
    if (StoredProcs::IsResultVerified(text("txtTransNo").trimmed(), m_loaded.gType))
        s.verifiedRadiologistId = text("txtRadioID");
    s.revenueId = m_loaded.revenueId;
    s.transDate = text("txtTransDate");
    s.equipment = ExamEquipment;
    return s;
}

void frmResultEntry::cmdPrint1_Click()
{
    VerifierID.clear();
    if (G().gResultFormatted) {
        PrintFormattedResult();
        return;
    }
    SaveAsVerified = false;
    if (!radiologistNamed())
        return;
    try {
        stagePlainForm(QStringLiteral("SAVE/PRINT EDITED RESULT{ACCNO:")
                + m_boxes.value(QStringLiteral("txtTransNum"))->text() + QStringLiteral("}; HOSPNUM:")
                + m_boxes.value(QStringLiteral("txtHospNo"))->text() + QStringLiteral(" ;IDNUM:")
                + m_boxes.value(QStringLiteral("txtAdmNo"))->text(),
            currentEmployee());
    } catch (const RadError &e) {
        Ui::MsgBox(e.description() + QStringLiteral("@Ref_cmdPrint1_only. "), Ui::OKOnly);
        return;
    }
    PrintResultReport();
}

void frmResultEntry::stagePlainForm(const QString &auditText, const QString &auditEmployee)
{
    stageResult(CurrentConnection(), printSheet(editorRtf()), actingUser());
    ActivityLog::LogUserUpdate(auditEmployee, m_loaded.sectionForm, auditText);
}

void frmResultEntry::showResultForm(
    const QString &templateName, const QString &missingAdvice, const QVariantList &parameters)
{
    QString user = currentEmployee();
    StoredProcs::LoadUserDoctor(user);
    // The doctor who proved who he is for a draft may print it at any desk.
    const ViewerChoice choice = viewerChoice(
        !m_provedDoctor.isEmpty() || !G().gUserDoctorID.trimmed().isEmpty(), UserRights().gRightPrintResult);
    const QString path = ReportFiles::templatePath(templateName);
    if (!ModFunc::FileExists(path)) {
        Ui::MsgBox(QStringLiteral("The file ") + path + QStringLiteral(" does not exists. ") + missingAdvice,
            Ui::Critical);
        return;
    }
    ModFunc::OpenReport(path, QStringLiteral("RADIOLOGY"), parameters);
    const ResultPrintSetting setting = resultPrintSetting();
    ModFunc::ShowReport(false, choice.caption, setting.direct, qint16(setting.copies), choice.reportType,
        m_loaded.gType, m_boxes.value(QStringLiteral("txtTransNo"))->text(),
        m_boxes.value(QStringLiteral("txtHospNo"))->text(), m_boxes.value(QStringLiteral("txtAdmNo"))->text(),
        m_section.resultTable(), m_loaded.sectionForm);
}

QVariantList frmResultEntry::formattedParameters() const
{
    const QString initials = G().gCurrentUser ? G().gCurrentUser->Initial() : QString();
    return formattedFormParameters(m_boxes.value(QStringLiteral("txtTransNo"))->text(), m_loaded.revenueId,
        VersionNumber, G().gCompanyName, G().gCompanyAddress, initials,
        m_boxes.value(QStringLiteral("txtAdmNo"))->text(), VersionText);
}

void frmResultEntry::PrintResultReport()
{
    try {
        showResultForm(QStringLiteral("RadioResult.rpt"), QStringLiteral("Please contact IT department."),
            plainFormParameters(m_loaded.sectionName, G().gCompanyName, G().gCompanyAddress, actingUser(),
                m_boxes.value(QStringLiteral("txtAdmNo"))->text(), PatientBirthDate));
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::OKOnly);
    }
}

void frmResultEntry::PrintFormattedResult()
{
    try {
        showResultForm(QStringLiteral("RadioResult_Formatted.rpt"),
            QStringLiteral("Please inform Technical Support."), formattedParameters());
        VersionText.clear();
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::OKOnly);
    }
}

void frmResultEntry::cmdDirectPrintVerify_Click()
{
    if (!rulesReadNow())
        return;
    try {
        if (!verifyRightHeldNow() || !storedResultAsLoaded(true))
            return;
        lookUpTypedStaff();
    } catch (const RadError &e) {
        tellFailure(e, unsaved());
        return;
    }
    if (m_boxes.value(QStringLiteral("txtRadioID"))->text().trimmed().isEmpty()) {
        Ui::MsgBox(QStringLiteral("Please fill up the entry for the RADIOLOGIST."), Ui::Information);
        return;
    }
    if (!radiologistNamed())
        return;
    // The right and the checks of every other way of verifying; the finger is the proof.
    if (!UserRights().gRightVerify) {
        Ui::MsgBox(QStringLiteral("Access Denied!"), Ui::Exclamation, Ui::appTitle());
        return;
    }
    if (!VerifyThumbPrint()) {
        Ui::MsgBox(QStringLiteral("Fingerprint is not accepted. Unable to continue verifying the result."),
            Ui::Exclamation);
        return;
    }
    try {
        const ResultSettings rules = settings();
        clearBlankStaff(m_boxes);
        QString verifier = VerifierID;
        StoredProcs::LoadUserDoctor(verifier);
        const Verdict verdict = checkVerification(rules, facts());
        if (verdict.refused()) {
            showRefusal(verdict);
            return;
        }
        if (needsReason(rules, m_state, m_boxes.value(QStringLiteral("txtReasonEdit"))->text())) {
            VerifyRequested = true;
            PrintRequested = true;
            m_reason->show();
            setEntryEnabled(false);
            return;
        }
    } catch (const RadError &e) {
        tellFailure(e, unsaved());
        return;
    }
    SaveAsVerified = true;
    // A result that could not be saved is not printed as if it had been verified.
    if (!save(true, {}))
        return;
    try {
        const QString admNum = m_boxes.value(QStringLiteral("txtAdmNo"))->text();
        if (G().gResultFormatted) {
            ModFunc::OpenAndPrintReport(
                ReportFiles::templatePath(QStringLiteral("RadioResult_Formatted.rpt")),
                QStringLiteral("RADIOLOGY"), formattedParameters());
            return;
        }
        const QString user = actingUser();
        const QString hospNum = m_boxes.value(QStringLiteral("txtHospNo"))->text();
        stagePlainForm(printedAuditText(values()), user);
        clsFunction::Update_LogFile(G().gLogUserCode,
            QStringLiteral("Click Print and Verify Exam Result of ") + hospNum.trimmed()
                + QStringLiteral(" and Request: ") + m_boxes.value(QStringLiteral("txtTransNo"))->text()
                + QStringLiteral("; "));
        if (const std::optional<QString> born = patientBirthDate(CurrentConnection(), hospNum))
            PatientBirthDate = *born;
        ModFunc::OpenAndPrintReport(ReportFiles::templatePath(QStringLiteral("RadioResult.rpt")),
            QStringLiteral("RADIOLOGY"),
            plainFormParameters(
                m_loaded.sectionName, G().gCompanyName, G().gCompanyAddress, user, admNum, PatientBirthDate));
    } catch (const RadError &e) {
        tellFailure(e, unsaved());
    }
}

QString frmResultEntry::BuildReasonCategory() const
{
    QList<int> boxes;
    for (const QCheckBox *check : m_classification)
        boxes << (check->isChecked() ? 1 : 0);
    return buildReasonCategory(boxes);
}

void frmResultEntry::setEntryEnabled(bool enabled)
{
    m_entry->setEnabled(enabled);
    m_buttons->setEnabled(enabled);
}

void frmResultEntry::imgSaveReasonEdit_Click()
{
    if (!rulesReadNow())
        return;
    bool category = !m_boxes.value(QStringLiteral("txtOtherCategory"))->text().trimmed().isEmpty();
    for (const QCheckBox *check : m_classification)
        category = category || check->isChecked();
    if (!category) {
        Ui::MsgBox(
            QStringLiteral("Please select a category in the checklist."), Ui::Information, Ui::appTitle());
        return;
    }
    if (m_boxes.value(QStringLiteral("txtReasonEdit"))->text().trimmed().isEmpty()) {
        Ui::MsgBox(QStringLiteral("Reason for editting field is blank."), Ui::Information, Ui::appTitle());
        return;
    }
    // The rules as read now hold the save this finishes: a limit lowered or a doctors-only rule set
    // since the press refuses it.
    try {
        const Verdict verdict = checkVerification(settings(), facts());
        if (verdict.refused()) {
            showRefusal(verdict);
            return;
        }
    } catch (const RadError &e) {
        tellFailure(e, unsaved());
        return;
    }
    setEntryEnabled(true);
    m_reason->hide();
    ContinueVerifyPrint(VerifyRequested, PrintRequested);
}

void frmResultEntry::imgCloseReasonEdit_Click()
{
    m_boxes.value(QStringLiteral("txtReasonEdit"))->clear();
    for (QCheckBox *check : m_classification)
        check->setChecked(false);
    m_reason->hide();
    setEntryEnabled(true);
}

void frmResultEntry::chkOthers_Click()
{
    QLineEdit *other = m_boxes.value(QStringLiteral("txtOtherCategory"));
    other->setEnabled(m_others->isChecked());
    if (m_others->isChecked())
        other->setFocus();
    else
        other->clear();
}

void frmResultEntry::cmdRadio_Click(int index)
{
    // The person is chosen afresh from the whole list: a list closed without a choice leaves the
    // role empty (the radiologist's printed name included).
    chooseStaff(index, QString());
}

void frmResultEntry::txtRadioID_Enter()
{
    QLineEdit *code = m_boxes.value(QStringLiteral("txtRadioID"));
    // A code that names nobody is told ("Item does not exists.") and leaves the radiologist empty.
    if (chooseStaff(0, code->text().trimmed()))
        m_boxes.value(QStringLiteral("txtRadioID2"))->setFocus();
    else
        code->setFocus();
}

bool frmResultEntry::chooseStaff(int index, const QString &criteria)
{
    m_boxes.value(staffCodeBox(index))->clear();
    m_boxes.value(staffNameBox(index))->clear();
    if (index == 0)
        m_boxes.value(QStringLiteral("txtRadio"))->clear();
    try {
        clsRadiologist doctor;
        const bool found = index == 2 ? doctor.ValidateResident(criteria) : doctor.Validate(criteria);
        if (!found)
            return false;
        takeStaff(index, doctor);
        return true;
    } catch (const RadError &e) {
        Ui::MsgBox(e.description());
        return false;
    }
}

void frmResultEntry::takeStaff(int index, const clsRadiologist &doctor)
{
    const QString name = doctor.FirstName + QLatin1Char(' ') + doctor.LastName;
    m_boxes.value(staffCodeBox(index))->setText(doctor.DoctorID);
    m_boxes.value(staffNameBox(index))->setText(name);
    if (index == 0)
        m_boxes.value(QStringLiteral("txtRadio"))->setText(name);
}

bool frmResultEntry::radiologistNamed()
{
    if (!m_boxes.value(QStringLiteral("txtRadiologist"))->text().trimmed().isEmpty()
        || !m_boxes.value(QStringLiteral("txtRadio"))->text().trimmed().isEmpty())
        return true;
    Ui::MsgBox(QStringLiteral("Please fill up the entry for the RADIOLOGIST."), Ui::Information);
    m_boxes.value(QStringLiteral("txtRadioID"))->setFocus();
    return false;
}

void frmResultEntry::prepareTemplates()
{
    m_templates->setRadiologist(m_boxes.value(QStringLiteral("txtRadioID"))->text().trimmed());
    m_templates->setMale(m_sex.at(0)->isChecked());
    m_templates->setExamId(m_loaded.values.examCode);
    m_templates->setDepartment(m_loaded.revenueId);
}

ResultSettings frmResultEntry::settings() const
{
    const SectionScope own(m_section);
    return ResultSettings::fromGlobals(G());
}

void frmResultEntry::cmdNormalTemp_Click()
{
    prepareTemplates();
    m_templates->SearchNormalTemplates();
}

void frmResultEntry::cmdCodedTemp_Click()
{
    prepareTemplates();
    m_templates->SearchCodedTemplates();
}

void frmResultEntry::closeAfterSave(bool verified)
{
    done(QDialog::Accepted);
    close();
    // The monitoring list shows the request's new state, in the program's section; a connection
    // lost since the save has been told once already, and the list could read nothing.
    if (CurrentConnection().isOpen()) {
        const SectionScope program(SectionState::program());
        emit ProgramEvents::hub().resultSaved(Requestnum, verified);
    }
}

void frmResultEntry::cmdClose_Click()
{
    if (unsaved() && !Ui::abandonEntry())
        return;
    done(QDialog::Rejected);
    close();
}

// The close box asks as Close does; a window already unloaded (saved or closed) is not asked.
void frmResultEntry::closeEvent(QCloseEvent *event)
{
    if (!m_unloaded && unsaved()) {
        // Closed with the program, the window comes over the others before it asks about itself.
        WindowFit::bringToFront(this);
        if (!Ui::abandonEntry()) {
            event->ignore();
            return;
        }
    }
    QDialog::closeEvent(event);
}

void frmResultEntry::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        cmdClose_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmResultEntry::done(int result)
{
    unload();
    QDialog::done(result);
}

void frmResultEntry::unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    Form_Unload();
}

void frmResultEntry::Form_Unload()
{
    if (!m_loadedOk)
        return;
    const SectionScope own(m_section);
    try {
        clsFunction::Update_LogFile(G().gLogUserCode, exitRemark(m_loaded.values));
        // The request is no longer being entered by this user, whether or not the text changed;
        // another user's mark stays.
        if (G().gTrackResultOngoing) {
            const ResultValues &v = m_loaded.values;
            clearOwnOngoingMark(v.requestNum, v.hospNum, m_loaded.revenueId, G().gLogUserCode);
        }
        // A changed result takes its study out of the archive's web viewer.
        if (unsaved())
            m_extras->unloadImages();
        ModFunc::SaveFormPlacement(this, Placement);
    } catch (const RadError &) {
        // A failure on the way out stops nothing: the window closes.
    }
}

bool frmResultEntry::unsaved() const
{
    // A new result opens with the exam's name, which is no typed entry.
    const QString text = editorPlain().trimmed();
    return !text.isEmpty() && text != BaselineText.trimmed() && text != m_openingText;
}

void frmResultEntry::cmdRadCode_Click()
{
    QLineEdit *name = m_boxes.value(QStringLiteral("txtRadTech"));
    try {
        m_doctors->list(DoctorsPanel::RadTechsTitle,
            CurrentConnection().callProc(
                QStringLiteral("Radiology..spRadio_SelectRadTech"), { name->text() }));
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::OKOnly);
        return;
    }
    // Below the technologist's box, its right edge in line with the button's.
    const QPoint below = name->mapTo(this, QPoint(0, name->height() + 1));
    const QPoint right = m_cmdRadCode->mapTo(this, QPoint(m_cmdRadCode->width(), 0));
    m_doctors->move(right.x() - m_doctors->width(), below.y());
    m_doctors->show();
    m_doctors->raise();
    m_doctors->grid()->setFocus();
}

void frmResultEntry::doctorTaken(const QString &first, const QString &second)
{
    if (m_doctors->title() == DoctorsPanel::DoctorsTitle) {
        m_boxes.value(QStringLiteral("txtRadioID"))->setText(second);
        m_boxes.value(QStringLiteral("txtRadiologist"))->setText(first);
        m_boxes.value(QStringLiteral("txtRadio"))->setText(first);
        return;
    }
    m_boxes.value(QStringLiteral("txtRadTechID"))->setText(first);
    m_boxes.value(QStringLiteral("txtRadTech"))->setText(second);
}

// A request not yet verified has no verified date to show.
void frmResultEntry::showVerifiedDate()
{
    m_boxes.value(QStringLiteral("txtDateVerified"))
        ->setText(m_state == ResultState::Verified
                ? m_resultDate->dateTime().toString(QStringLiteral("MM/dd/yyyy"))
                : QString());
}

void frmResultEntry::LoadNewLayout()
{
    const auto text = [this](const char *name) { return m_boxes.value(QLatin1String(name))->text(); };
    const auto set = [this](const char *name, const QString &value) {
        m_boxes.value(QLatin1String(name))->setText(value);
    };
    set("txtPatientName", headerPatientName(text("txtSname"), text("txtFname"), text("txtMname")));
    // The whole name shows, however long.
    QLineEdit *name = m_boxes.value(QStringLiteral("txtPatientName"));
    name->setMinimumWidth(
        name->fontMetrics().horizontalAdvance(name->text()) + 2 * name->fontMetrics().averageCharWidth());
    set("txtHospitalNo", text("txtHospNo"));
    set("txtRefPhysician", text("txtDoctor"));
    set("txtPatientAddress", text("txtAddress"));
    set("txtIDNum", text("txtAdmNo"));
    set("txtRoomNum", text("txtRoomNo"));
    set("txtAgeSex", headerAgeSex(text("txtAge"), m_sex.at(0)->isChecked()));
    set("txtRadiologist", text("txtRadio"));
    showVerifiedDate();
    set("txtTransNum", text("txtTransNo"));
    if (G().gSiteCode.trimmed().compare(QLatin1String("QVN"), Qt::CaseInsensitive) != 0)
        return;
    // At this site a radiologist brought by the loading stays; an empty one may be picked.
    QLineEdit *radiologist = m_boxes.value(QStringLiteral("txtRadiologist"));
    QPushButton *picker = m_cmd.value(QStringLiteral("cmdRadiologist"));
    const bool named = !radiologist->text().trimmed().isEmpty();
    radiologist->setReadOnly(named);
    if (named)
        radiologist->setEnabled(false);
    picker->setEnabled(!named);
}

void frmResultEntry::LoadHistory()
{
    const auto text = [this](const char *name) { return m_boxes.value(QLatin1String(name))->text(); };
    QLabel *reason = m_texts.value(QStringLiteral("txtReason"));
    QLabel *surgical = m_texts.value(QStringLiteral("txtSurgical"));
    QLabel *diagnosis = m_texts.value(QStringLiteral("txtAdmDiagnosis"));
    const ClinicalHistory loaded { reason->text(), surgical->text(), diagnosis->text() };
    const HistoryRecord record = readHistoryRecord(CurrentConnection(), m_loaded.revenueId, text("txtAdmNo"),
        text("txtTransNo"), loaded.reason.trimmed().isEmpty());
    const ClinicalHistory shown = completeHistory(loaded, record);
    reason->setText(shown.reason);
    surgical->setText(shown.surgical);
    diagnosis->setText(shown.admDiagnosis);
}

void frmResultEntry::showProcedureDateNote()
{
    const QDateTime examDate = m_hasExamDate->isChecked() ? m_examDate->dateTime() : QDateTime();
    m_note->setVisible(procedureDateNoteShown(ProcedureDate, G().gUseProcedureDate, examDate));
}

void frmResultEntry::imgNoteFromPacs_Click()
{
    const QDate date = QDate::fromString(ProcedureDate.trimmed(), QStringLiteral("MM/dd/yyyy"));
    if (!date.isValid())
        return;
    m_hasExamDate->setChecked(true);
    m_examDate->setDate(date);
}

void frmResultEntry::LoadPickedResult(const QString &requestNum)
{
    VerifierID.clear();
    if (requestNum.trimmed().isEmpty())
        return;
    // The request handed over is no longer the one being entered here.
    if (G().gTrackResultOngoing) {
        try {
            const ResultValues &v = m_loaded.values;
            clearOwnOngoingMark(v.requestNum, v.hospNum, m_loaded.revenueId, G().gLogUserCode);
        } catch (const RadError &) {
            // The mark is only a hint to other users; the other result opens all the same.
        }
    }
    Requestnum = requestNum.trimmed();
    RequestStatus.clear();
    // The procedure date handed over belongs to the first request.
    ProcedureDate.clear();
    if (!Form_Load()) {
        // A request that cannot be opened here leaves nothing of the first one to work on.
        done(QDialog::Rejected);
        close();
    }
}

bool frmResultEntry::staffKey(QLineEdit *box, QEvent *event)
{
    const QString name = box->objectName();
    QLineEdit *coName3 = m_boxes.value(QStringLiteral("txtRadio3"));
    if (event->type() == QEvent::FocusIn) {
        // With co-radiologists being entered, the resident's code passes the focus on.
        if (name == QLatin1String("txtRadioID2") && m_additionalRad && coName3->text().isEmpty())
            coName3->setFocus();
        return false;
    }
    if (event->type() == QEvent::FocusOut) {
        if (name == QLatin1String("txtRadioID4") && box->text().isEmpty())
            m_additionalRad = false;
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (name == QLatin1String("txtRadioID2")) {
        if (enter || key == Qt::Key_F1) {
            cmdRadio_Click(2);
            return true;
        }
        if (key == Qt::Key_Control) {
            m_additionalRad = true;
            m_boxes.value(QStringLiteral("txtRadioID3"))->setFocus();
            return true;
        }
        return false;
    }
    if (!enter)
        return false;
    if (name == QLatin1String("txtRadioID"))
        txtRadioID_Enter();
    else if (name == QLatin1String("txtRadiologist"))
        cmdRadio_Click(0);
    else if (name == QLatin1String("txtRadio2"))
        cmdRadio_Click(2);
    else if (name == QLatin1String("txtRadio3"))
        cmdRadio_Click(3);
    else if (name == QLatin1String("txtRadio4"))
        cmdRadio_Click(4);
    else if (name == QLatin1String("txtRadioID3")) {
        cmdRadio_Click(3);
        if (!coName3->text().isEmpty())
            m_boxes.value(QStringLiteral("txtRadioID4"))->setFocus();
    } else if (name == QLatin1String("txtRadioID4")) {
        cmdRadio_Click(4);
        txtInterpretation()->setFocus();
    } else {
        return false;
    }
    return true;
}

void frmResultEntry::ShowRadiologistList(QLineEdit *at)
{
    try {
        m_doctors->list(DoctorsPanel::DoctorsTitle,
            CurrentConnection().callProc(QStringLiteral("radiology..spRadio_SearchRadiologists"),
                { QStringLiteral("0"), m_boxes.value(QStringLiteral("txtRadiologist"))->text() }));
    } catch (const RadError &e) {
        Ui::MsgBox(e.description());
        return;
    }
    const QPoint place
        = at->mapTo(this, QPoint(0, m_boxes.value(QStringLiteral("txtRadiologist"))->height()));
    m_doctors->move(place);
    m_doctors->show();
    m_doctors->raise();
    m_doctors->grid()->setFocus();
}

bool frmResultEntry::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_reason && event->type() == QEvent::Show)
        centreReasonPanel();
    // A desktop's larger font reaches the window after it is made.
    if (watched == txtInterpretation() && event->type() == QEvent::FontChange)
        fitResultLines(txtInterpretation());
    if (auto *staff = qobject_cast<QLineEdit *>(watched);
        staff && staff != m_boxes.value(QStringLiteral("txtSname")) && staffKey(staff, event))
        return true;
    if (watched == m_boxes.value(QStringLiteral("txtSname")) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            UserAction::run([this] {
                LoadPickedResult(ModFunc::PickResultFile(m_boxes.value(QStringLiteral("txtSname"))->text()));
            });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

FileNumberFrame::Patient frmResultEntry::fileNumberPatient() const
{
    const auto text = [this](const char *name) { return m_boxes.value(QLatin1String(name))->text(); };
    FileNumberFrame::Patient p;
    p.hospNum = text("txtHospNo").trimmed();
    p.lastName = text("txtSname").trimmed();
    p.firstName = text("txtFname").trimmed();
    p.middleName = text("txtMname").trimmed();
    p.hmoRegistration = text("txtAdmNo");
    p.charityRegistration = text("txtAdmNo").trimmed();
    return p;
}

void frmResultEntry::cmdPrintVersion_Click()
{
    VerifierID.clear();
    const QString rtf = m_extras->versions()->versionRtf();
    if (G().gResultFormatted) {
        VersionText = rtf;
        PrintFormattedResult();
        return;
    }
    SaveAsVerified = false;
    if (!radiologistNamed())
        return;
    try {
        stageResult(CurrentConnection(), printSheet(rtf), actingUser());
        ActivityLog::LogUserUpdate(currentEmployee(), m_loaded.sectionForm,
            QStringLiteral("SAVE/PRINT EDITED RESULT; HOSPNUM:")
                + m_boxes.value(QStringLiteral("txtHospNo"))->text() + QStringLiteral(" ;IDNUM:")
                + m_boxes.value(QStringLiteral("txtAdmNo"))->text());
    } catch (const RadError &e) {
        Ui::MsgBox(e.description() + QStringLiteral("@Ref_cmdPrintVersion. "), Ui::OKOnly);
        return;
    }
    PrintResultReport();
}
