/*
 * Edits the settings of one modality together with the options of this workstation. The widget
 * factories check(), edit(), option() and picker() register every control by name and pass user
 * changes to m_settings or m_options; showSettings() and showOptions() copy the values back to the
 * screen with m_showing raised so that this does not count as input. LoadSetup() fills both
 * objects and records m_savedRow, the baseline for the question about unsaved changes. SaveSetup()
 * checks rights and values, writes to the database and then brings the running program's globals
 * up to date.
 */
#include "frmSetup.h"

#include "ActivityLog.h"
#include "Authorisation.h"
#include "ColumnLengths.h"
#include "CommonDialog.h"
#include "CurrentUser.h"
#include "DepartmentSettings.h"
#include "Departments.h"
#include "Globals.h"
#include "KeyFilters.h"
#include "ProgramEvents.h"
#include "RadError.h"
#include "Rows.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "UserAction.h"
#include "UserRights.h"
#include "Vb.h"
#include "WindowFit.h"
#include "Windows.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Sixteen buttons fill two rows of eight in buildUi(), which puts its hint in the row below. A
// larger number would run into that hint unless its row moves too.
constexpr int ModalityButtons = 16;
// The buttons optByDepartment1 to optByDepartment11 take the first eleven department tags, so a
// twelfth department gets a modality button but none here.
constexpr int ByDepartmentButtons = 11;
// The carriage return code. The KeyPress handlers take a key code, and the returnPressed
// connections pass this one.
constexpr int EnterKey = 13;

// The set has a decimal point but no minus sign, so a negative number cannot be made up from these
// keys.
const QString NumberKeys = QStringLiteral("1234567890.");
const QString OperatorKeys = QStringLiteral("+-/*");

QGroupBox *frame(const QString &title, const char *name = nullptr)
{
    auto *box = new QGroupBox(title);
    if (name)
        box->setObjectName(QLatin1String(name));
    return box;
}

QLabel *label(const QString &text)
{
    // Plain text keeps Qt from guessing that a caption is rich text and interpreting characters in
    // it as markup.
    auto *l = new QLabel(text);
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

frmSetup::frmSetup(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSetup"));
    setWindowTitle(QStringLiteral("Settings"));
    // The controls must exist before showSettings() looks them up by name. Taking the baseline
    // afterwards means that a window closed before Form_Load() has no settings that differ from
    // it.
    buildUi();
    showSettings();
    m_savedRow = shownRow();
}

int frmSetup::open(QWidget *parent)
{
    frmSetup window(parent);
    // A failed load returns Rejected without showing the window, so the user does not get a form
    // filled with defaults that could be saved over real settings.
    if (!window.Form_Load())
        return QDialog::Rejected;
    return Ui::ShowModal(&window);
}

// ---- layout ---------------------------------------------------------------------------------

QCheckBox *frmSetup::check(const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption);
    const QString key = QLatin1String(name);
    box->setObjectName(key);
    // showSettings() and showOptions() use the result of this map without a null test. Each name
    // listed by SetupSettings::checkBoxes() or WorkstationOptions::checkBoxes() must therefore be
    // built through this method, or showing the state would crash.
    m_checks.insert(key, box);
    // The owner is decided once, when the box is made: a name known to WorkstationOptions goes to
    // m_options and any other to m_settings. The lambda keeps the answer, so a click needs no new
    // lookup.
    const bool workstation = WorkstationOptions::checkBoxes().contains(key);
    connect(box, &QCheckBox::toggled, this, [this, key, workstation](bool on) {
        if (workstation)
            optionCheck_Click(key, on);
        else
            settingsCheck_Click(key, on);
    });
    return box;
}

QLineEdit *frmSetup::edit(const char *name)
{
    auto *box = new QLineEdit;
    const QString key = QLatin1String(name);
    box->setObjectName(key);
    m_edits.insert(key, box);
    // A length of 0 means that no limit is set here, and the box keeps Qt's default maximum.
    if (const int length = SetupSettings::maxLength(key))
        box->setMaxLength(length);
    const bool workstation = WorkstationOptions::textBoxes().contains(key);
    // textChanged also fires when the program calls setText, so m_showing has to stop values being
    // written back while they are merely displayed. For real typing, each keystroke updates the
    // object in memory; the database is written later by SaveSetup().
    connect(box, &QLineEdit::textChanged, this, [this, key, workstation](const QString &text) {
        if (m_showing)
            return;
        if (workstation)
            m_options.setText(key, text);
        else
            m_settings.setText(key, text);
    });
    return box;
}

QRadioButton *frmSetup::option(const char *name, const QString &caption)
{
    auto *button = new QRadioButton(caption);
    const QString key = QLatin1String(name);
    button->setObjectName(key);
    m_optionButtons.insert(key, button);
    // The button's group and value are copied into the lambda. Choosing a button makes Qt send
    // toggled twice, off for the old button and on for the new one; only the second is stored, so
    // the group ends with the new value.
    const SetupSettings::OptionButton meaning = SetupSettings::optionButtons().value(key);
    connect(button, &QRadioButton::toggled, this, [this, meaning](bool on) {
        if (!m_showing && on)
            m_settings.setChoice(meaning.group, meaning.value);
    });
    return button;
}

QWidget *frmSetup::picker(const char *name)
{
    // Only the time is displayed. The date is a filler that gives the picker a complete, valid
    // value to start from, with midnight as the time.
    auto *p = new QDateTimeEdit(QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    const QString key = QLatin1String(name);
    p->setObjectName(key);
    p->setDisplayFormat(QStringLiteral("hh:mm:ss AP"));
    // Every time of day is a bound, midnight too: a bound not set is the box beside the picker.
    auto *notSet = new QCheckBox(QStringLiteral("Not set"));
    notSet->setObjectName(key + QStringLiteral("NotSet"));
    m_pickers.insert(key, { p, notSet });
    connect(p, &QDateTimeEdit::dateTimeChanged, this, [this, key](const QDateTime &value) {
        if (!m_showing)
            m_settings.setDateTime(key, value);
    });
    // Ticking the box stores an invalid QDateTime, which stands for "no bound". Clearing it stores
    // the time the picker is showing: if that reads 08:00:00 AM, eight o'clock becomes the bound
    // at once, without the user touching the picker. The picker is enabled or disabled even while
    // m_showing is set, because that concerns the display and not the setting.
    connect(notSet, &QCheckBox::toggled, this, [this, key, p](bool on) {
        p->setEnabled(!on);
        if (!m_showing)
            m_settings.setDateTime(key, on ? QDateTime() : p->dateTime());
    });
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(p, 1);
    layout->addWidget(notSet);
    return row;
}

void frmSetup::buildUi()
{
    // The key filters at the end look boxes up in m_edits, so they must be installed after the
    // tabs and the workstation panel have been built. A box missing from the map would hand the
    // filter a null pointer.
    auto *modalities = frame(QStringLiteral("Modalities"));
    auto *modalityGrid = new QGridLayout(modalities);
    for (int i = 1; i <= ModalityButtons; ++i) {
        auto *button = new QRadioButton;
        button->setObjectName(QStringLiteral("optDepartment%1").arg(i));
        button->setVisible(false);
        // The signal is clicked, not toggled, so a checked state set by code does not switch the
        // department. A click on the button already chosen does send it and loads that modality
        // again. The number i is 1-based and captured by value.
        connect(button, &QRadioButton::clicked, this, [this, i] { optDepartment_Click(i); });
        m_departmentButtons.append(button);
        // Eight buttons to a row: button 8 lands in row 0, column 7 and button 9 in row 1, column
        // 0.
        modalityGrid->addWidget(button, (i - 1) / 8, (i - 1) % 8);
    }
    modalityGrid->addWidget(
        label(QStringLiteral("(select a modality to proceed on resettings)")), 2, 0, 1, 8);

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    m_tabs->addTab(buildGeneralTab(), QStringLiteral("General"));
    m_tabs->addTab(buildResultsTab(), QStringLiteral("Results"));
    m_tabs->addTab(buildRequestsTab(), QStringLiteral("Requests"));
    m_tabs->addTab(buildMarkupsTab(), QStringLiteral("Mark-ups"));
    m_tabs->addTab(buildRatesTab(), QStringLiteral("Rates && File Numbers"));
    // The pages stay hidden, like both save buttons, until optDepartment_Click() has loaded a
    // modality. Until then there is no chosen department whose row could be saved.
    m_tabs->setVisible(false);

    auto *addRevenue = new QPushButton(QStringLiteral("Modality Settings"));
    addRevenue->setObjectName(QStringLiteral("chkAddRevenue"));
    // The button is live only where a window of that name is registered; otherwise the click would
    // have nothing to open.
    addRevenue->setEnabled(Windows::exists(QStringLiteral("frmRevenueSetting")));
    connect(addRevenue, &QPushButton::clicked, this, &frmSetup::chkAddRevenue_Click);
    m_addPicture = new QPushButton(QStringLiteral("Upload Main B.G."));
    m_addPicture->setObjectName(QStringLiteral("cmdAddPicture"));
    connect(m_addPicture, &QPushButton::clicked, this, &frmSetup::cmdAddPicture_Click);
    m_imgSave = new QToolButton;
    m_imgSave->setObjectName(QStringLiteral("imgSave"));
    m_imgSave->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_imgSave->setVisible(false);
    connect(m_imgSave, &QToolButton::clicked, this, &frmSetup::imgSave_Click);
    m_save = new QPushButton(QStringLiteral("SAVE"));
    m_save->setObjectName(QStringLiteral("Command1"));
    m_save->setVisible(false);
    connect(m_save, &QPushButton::clicked, this, &frmSetup::Command1_Click);
    auto *close = new QPushButton(QStringLiteral("CLOSE"));
    close->setObjectName(QStringLiteral("Command2"));
    connect(close, &QPushButton::clicked, this, &frmSetup::Command2_Click);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(addRevenue);
    buttons->addWidget(m_addPicture);
    buttons->addStretch();
    buttons->addWidget(m_imgSave);
    buttons->addWidget(m_save);
    buttons->addWidget(close);

    // Before a modality is picked its pages are hidden; the modalities then keep their own
    // height at the top rather than stretching over the empty room.
    modalities->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *right = new QVBoxLayout;
    right->addWidget(modalities);
    right->addWidget(m_tabs, 1);
    right->addStretch();

    auto *form = new QHBoxLayout;
    form->addWidget(buildWorkstationOptions());
    form->addLayout(right, 1);
    auto *main = new QVBoxLayout(this);
    main->addLayout(form, 1);
    main->addLayout(buttons);
    // The pages a modality shows make the window taller than a small screen: they scroll there,
    // and SAVE and CLOSE stay on the screen.
    WindowFit::scrollAllBut(this, main, 1);

    buildPreview();

    for (const QString &name : SetupSettings::numberBoxes())
        KeyInSetFilter::install(m_edits.value(name), NumberKeys);
    // A count or a counter's number takes digits only; one pasted in is still refused at Save.
    for (const QString &name : SetupSettings::countBoxes() + WorkstationOptions::textBoxes())
        KeyInSetFilter::install(m_edits.value(name), ModFunc::DigitChars());
    // These boxes hold the arithmetic sign applied with a rate, so they accept the four operator
    // keys and no digits.
    for (const char *name : { "txtStatOperator", "txtOperator", "txtEROperator", "txtHolidayOperator",
             "txtBRegHrsOperator", "txtMarkUpLimitOperator" })
        KeyInSetFilter::install(m_edits.value(QLatin1String(name)), OperatorKeys);
}

QWidget *frmSetup::buildWorkstationOptions()
{
    auto *panel = new QWidget;
    auto *layout = new QVBoxLayout(panel);

    auto *pending = frame(QStringLiteral("Form Pending Requests Settings"));
    (new QVBoxLayout(pending))->addWidget(check("chkByItem", QStringLiteral("Process Request by Item")));
    auto *mainSettings = frame(QStringLiteral("Form Main Settings"));
    (new QVBoxLayout(mainSettings))
        ->addWidget(check("chkDefaultDept", QStringLiteral("Enable default department")));
    layout->addWidget(pending);
    layout->addWidget(mainSettings);
    layout->addWidget(check("chkAutoClose", QStringLiteral("Enable auto close")));

    auto *others = frame(QString());
    auto *o = new QVBoxLayout(others);
    o->addWidget(check("chkSearchbyExam", QStringLiteral("Enable searching by EXAM at monitoring list")));
    o->addWidget(check("chkPendingRequest", QStringLiteral("Auto Load PENDING REQUESTS")));
    o->addWidget(check("chkServer", QStringLiteral("Show Server Name")));
    o->addWidget(check("chkDisAbleNotice", QStringLiteral("Enable notice/(BONZI && MERLIN)")));
    o->addWidget(check("chkEditProcPrice", QStringLiteral("Enable  Editting of Procedure Price")));
    o->addWidget(check("chkRequestStatus", QStringLiteral("Enable All-Date searching at Request StatuS")));
    o->addWidget(check("chkPatientListAutoSearch", QStringLiteral("Enable patient list auto searching")));
    o->addWidget(check("chkLineBreak", QStringLiteral("Show line break indicator at result entry")));
    o->addWidget(label(QStringLiteral("*Total Line Breaks per Page (Result Entry)")));
    auto *lineBreaks = edit("txtTotalLineBreaks");
    // Typing alone changes m_options through textChanged. Enter goes further and asks
    // m_options.enter() to accept and store the text, without waiting for SAVE.
    connect(lineBreaks, &QLineEdit::returnPressed, this, [this] { txtTotalLineBreaks_KeyPress(EnterKey); });
    o->addWidget(lineBreaks);
    o->addWidget(check("chkResultDirectPrint", QStringLiteral("Result Direct Printing")));
    o->addWidget(label(QStringLiteral("*Result Print Copies")));
    auto *copies = edit("txtPrintCopies");
    connect(copies, &QLineEdit::returnPressed, this, [this] { txtPrintCopies_KeyPress(EnterKey); });
    o->addWidget(copies);
    layout->addWidget(others);
    layout->addStretch();

    // The e-mailing settings have a page of their own beside the workstation's options, so the
    // window fits a small screen.
    auto *mailPage = new QWidget;
    auto *mailLayout = new QVBoxLayout(mailPage);
    auto *email = frame(QStringLiteral("[Emailing Server Settings]"));
    auto *e = new QFormLayout(email);
    // The three mail boxes are made directly and not through edit(), so they are in neither
    // m_edits nor the unsaved-changes check. SaveSetup() does not write them; they go out through
    // their own update button.
    m_sender = new QLineEdit(QStringLiteral("radiology@hospital.local"));
    m_sender->setObjectName(QStringLiteral("txtSender"));
    m_subject = new QLineEdit;
    m_subject->setObjectName(QStringLiteral("txtDefaultSubject"));
    m_message = new QPlainTextEdit(QStringLiteral(
        "Attached is your examination result as a PDF file. If you cannot open it, a free PDF reader "
        "can be downloaded from https://get.adobe.com/reader/.\n\n"
        "This message was sent by the hospital's automatic e-mailing software. Spam filters may move "
        "it to your bulk or junk folder."));
    m_message->setObjectName(QStringLiteral("txtDefaultMessage"));
    auto *update = new QPushButton(QStringLiteral("Update Email Settings"));
    update->setObjectName(QStringLiteral("cmdSMSEmailUpdate"));
    connect(update, &QPushButton::clicked, this, &frmSetup::cmdSMSEmailUpdate_Click);
    e->addRow(label(QStringLiteral("Sender")), m_sender);
    e->addRow(label(QStringLiteral("Default Subject")), m_subject);
    e->addRow(label(QStringLiteral("Default Message")), m_message);
    e->addRow(update);
    mailLayout->addWidget(email);
    mailLayout->addStretch();

    auto *pages = new QTabWidget;
    pages->setObjectName(QStringLiteral("tabWorkstation"));
    pages->addTab(panel, QStringLiteral("This Workstation"));
    pages->addTab(mailPage, QStringLiteral("E-mail"));
    return pages;
}

QWidget *frmSetup::buildGeneralTab()
{
    auto *tab = new QWidget;
    auto *grid = new QGridLayout(tab);

    auto *registration = frame(QString());
    auto *r = new QVBoxLayout(registration);
    r->addWidget(check("chkResultEntry", QStringLiteral("Register Unit for RESULT ENTRY")));
    r->addWidget(check("chkCharging", QStringLiteral("Register unit for EXAM CHARGING")));
    r->addWidget(check("chkPrevResults", QStringLiteral("Register unit to access previous results")));
    grid->addWidget(registration, 0, 0);

    auto *sections = frame(QString());
    auto *s = new QVBoxLayout(sections);
    s->addWidget(check("chkUnifiedSection", QStringLiteral("Enable Unified Radiology Sections")));
    s->addWidget(check("chkByDepartment", QStringLiteral("By Modality Enabilities")));
    m_byDepartment = frame(QString(), "fraByDepartment");
    auto *b = new QGridLayout(m_byDepartment);
    for (int i = 1; i <= ByDepartmentButtons; ++i) {
        // The byte array needs a name of its own: constData() points into it and must stay valid
        // until option() has copied the text.
        const QByteArray name = QStringLiteral("optByDepartment%1").arg(i).toLatin1();
        auto *button = option(name.constData(), QString());
        button->setVisible(false);
        // Four buttons to a row, so button 5 starts row 1 and button 11 ends in row 2, column 2.
        // Their captions stay empty until fillDepartmentButtons() supplies the tags.
        b->addWidget(button, (i - 1) / 4, (i - 1) % 4);
    }
    s->addWidget(m_byDepartment);
    grid->addWidget(sections, 1, 0);

    auto *pacs = frame(QStringLiteral("PACS"));
    auto *p = new QVBoxLayout(pacs);
    p->addWidget(check("chkEnablePACS", QStringLiteral("ENABLE")));
    p->addWidget(check("chkAutoPacs", QStringLiteral("Auto Show PACS")));
    // Qt makes radio buttons exclusive among those with the same parent widget. Giving every
    // choice a frame of its own keeps one choice from clearing another, so a button moved to a
    // different frame would join that frame's choice.
    p->addWidget(option("optSiemens", QStringLiteral("Siemens")));
    p->addWidget(option("optKorvan", QStringLiteral("Korvan")));
    grid->addWidget(pacs, 0, 1);

    auto *agents = frame(QStringLiteral("Agent Settings"));
    auto *a = new QVBoxLayout(agents);
    a->addWidget(check("chkBonzi", QStringLiteral("Bonzi")));
    a->addWidget(check("chkMerlin", QStringLiteral("Merlin")));
    a->addWidget(check("chkDictation", QStringLiteral("Dictation")));
    grid->addWidget(agents, 1, 1);

    auto *cancel = frame(QStringLiteral("Allow Cancel"));
    auto *c = new QVBoxLayout(cancel);
    c->addWidget(option("optCancelStatusPending", QStringLiteral("Pending")));
    c->addWidget(option("optCancelStatusDraft", QStringLiteral("Draft")));
    grid->addWidget(cancel, 2, 1);

    auto *misc = new QVBoxLayout;
    misc->addWidget(check("chkColorScheme", QStringLiteral("Color Scheme")));
    misc->addWidget(check("chkLoginID", QStringLiteral("Login ID on Saving Item.")));
    misc->addWidget(check("chkBGImage", QStringLiteral("Customize Main Window BG Image.")));
    grid->addLayout(misc, 2, 0);
    grid->setRowStretch(3, 1);
    return tab;
}

QWidget *frmSetup::buildResultsTab()
{
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
    auto *results = frame(QStringLiteral("Results Options"));
    auto *r = new QVBoxLayout(results);
    r->addWidget(
        check("chkResultsUpdateByRad", QStringLiteral("Results are only verifiied by Radiologist.")));
    r->addWidget(check("chkThumbPrint", QStringLiteral("Verify by thumb print")));
    r->addWidget(check("chkPassword", QStringLiteral("Login Password.")));
    r->addWidget(check("chkResultDLL", QStringLiteral("Use Result Entry DLL.")));
    r->addWidget(check("chkNarrative", QStringLiteral("Narrative Result (use newer version.)")));
    r->addWidget(check("chkFormatted", QStringLiteral("Results in Multiple Formats.")));
    r->addWidget(check("chkSelectFormat", QStringLiteral("Select Format on Result Entry.")));
    r->addWidget(check("chkSignature", QStringLiteral("Allow electronic signature.")));
    r->addWidget(check("chkReasonEdit", QStringLiteral("Enforce reason for editing of result")));
    r->addWidget(check("chkEditSameUser", QStringLiteral("Edit && Verify Result by other Radiologist")));
    r->addWidget(check("chkDraftBySameUser", QStringLiteral("Print draft result by same user")));
    auto *edits = new QHBoxLayout;
    edits->addWidget(label(QStringLiteral("No. of Result Edits:")));
    edits->addWidget(edit("txtResultEdit"));
    r->addLayout(edits);
    layout->addWidget(results);
    layout->addStretch();
    return tab;
}

QWidget *frmSetup::buildRequestsTab()
{
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
    auto *requests = frame(QStringLiteral("Requests Options"));
    auto *r = new QGridLayout(requests);
    const QList<std::pair<const char *, QString>> boxes = {
        { "chkReason", QStringLiteral("Enforce Imaging Reason input.") },
        { "chkAddNurseRequests",
            QStringLiteral(
                "Allow additional requests to be inputed in the communication/pending requests.") },
        { "chkCompanyRates", QStringLiteral("Allow company rates.") },
        { "chkOPDRequestForm", QStringLiteral("Use OPD Request Form") },
        { "chkCashRequestForm", QStringLiteral("Allow Cash Patient Request Form printing.") },
        { "chkIPDRequestForm", QStringLiteral("IPD Request Form Printing") },
        { "chkAutoPrintForms", QStringLiteral("Autoprinting of Slip and Request Form.") },
        { "chkFilm", QStringLiteral("Films") },
        { "chkFilmStockCard", QStringLiteral("Films Stockcard") },
        { "chkOutsideDoctors", QStringLiteral("Enable Outside Doctors") },
        { "chkSupplyNoPrice", QStringLiteral("Exclude Supplies Price") },
        { "chkSuppliesZero", QStringLiteral("Zero-amount Supplies.") },
        { "chkClientForm", QStringLiteral("Use Client Forms (Charge Slips).") },
        { "chkWalkIn", QStringLiteral("Enable Walk-in Request Entry.") },
        { "chkItemPF", QStringLiteral("Professional Fee per Item.") },
        { "chkItemReaderFee", QStringLiteral("Reader Fee per Item.") },
        { "chkCancelRequestBy", QStringLiteral("Cancel Request (by chargeslip / by item )") },
        { "chkOPDRequesting", QStringLiteral("Enable OPD Module Requesting") },
        { "chkPrepaidRequests", QStringLiteral("Enable Prepaid Requests") },
    };
    for (int i = 0; i < boxes.size(); ++i)
        r->addWidget(check(boxes[i].first, boxes[i].second), i, 0);
    // Side by side the long captions made the window wider than a small screen: one column,
    // scrolled.
    auto *scrolled = new QScrollArea;
    scrolled->setObjectName(QStringLiteral("scrRequests"));
    scrolled->setWidget(requests);
    scrolled->setWidgetResizable(true);
    scrolled->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The horizontal scroll bar is switched off, so anything wider than the view would be cut off.
    // The minimum width therefore covers the widest caption plus the vertical scroll bar.
    scrolled->setMinimumWidth(
        requests->sizeHint().width() + scrolled->verticalScrollBar()->sizeHint().width());
    // The page asks no more height than the other pages need, whatever the font: the options
    // scroll in the room left, five of them in sight at the least.
    scrolled->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    // Multiplying before dividing loses less to integer rounding. With nineteen boxes and a height
    // hint of 580, this gives 2900 / 19 = 152, while dividing first would give 30 * 5 = 150.
    scrolled->setMinimumHeight(5 * requests->sizeHint().height() / int(boxes.size()));
    layout->addWidget(scrolled, 1);

    auto *suffixes = new QFormLayout;
    suffixes->addRow(label(QStringLiteral("HMO`s")), edit("txtHMOFileNum"));
    suffixes->addRow(label(QStringLiteral("Cash")), edit("txtCashFileNum"));
    suffixes->addRow(label(QStringLiteral("Parvisa")), edit("txtParvisaFileNum"));
    layout->addLayout(suffixes);
    return tab;
}

// Builds the rate and operator rows that the mark-up frames share. A null exception leaves out the
// check box, as for the limit itself; otherwise the check box takes row 2. Rows from 3 on are free
// for the caller to use.
QGroupBox *frmSetup::buildMarkupFrame(const QString &title, const char *rate, const char *op,
    const char *exception, const QString &exceptionCaption)
{
    auto *box = frame(title);
    auto *g = new QGridLayout(box);
    g->addWidget(label(QStringLiteral("Rate")), 0, 0);
    g->addWidget(edit(rate), 0, 1);
    g->addWidget(label(QStringLiteral("Operator")), 1, 0);
    g->addWidget(edit(op), 1, 1);
    if (exception) {
        auto *e = new QHBoxLayout;
        e->addWidget(check(exception, exceptionCaption));
        // The caption is compared as text, so it must match the one buildMarkupsTab() passes. A
        // caption that already names the limit in full, as in the regular-hours frame, gets no
        // second label.
        if (exceptionCaption == QLatin1String("Exception from"))
            e->addWidget(label(QStringLiteral("MU Limit")));
        g->addLayout(e, 2, 0, 1, 2);
    }
    return box;
}

QWidget *frmSetup::buildMarkupsTab()
{
    auto *tab = new QWidget;
    auto *grid = new QGridLayout(tab);
    const QString from = QStringLiteral("Exception from");
    grid->addWidget(buildMarkupFrame(QStringLiteral("STAT Mark-up"), "txtMarkupRate", "txtStatOperator",
                        "chkExStat", from),
        0, 0);
    grid->addWidget(buildMarkupFrame(QStringLiteral("Portable Mark-up"), "txtMrkupRate", "txtOperator",
                        "chkExPortable", from),
        0, 1);
    grid->addWidget(buildMarkupFrame(QStringLiteral("Mark-up Limit"), "txtMarkUpLimit",
                        "txtMarkUpLimitOperator", nullptr, {}),
        0, 2);
    grid->addWidget(buildMarkupFrame(QStringLiteral("Holiday Mark-up"), "txtHoliday", "txtHolidayOperator",
                        "chkExHoliday", from),
        1, 0);
    grid->addWidget(
        buildMarkupFrame(QStringLiteral("ER Mark-up"), "txtERPatient", "txtEROperator", "chkExER", from), 1,
        1);

    auto *beyond = buildMarkupFrame(QStringLiteral("Beyond Regular Hours Mark-up"), "txtBRegHrsRate",
        "txtBRegHrsOperator", "chkExBeyond", QStringLiteral("Exception from Mark-up Limit"));
    // The cast relies on buildMarkupFrame() giving its box a QGridLayout; with another layout type
    // there, this would be undefined behaviour. The two time pickers continue at rows 3 and 4,
    // below the exception box.
    auto *bg = static_cast<QGridLayout *>(beyond->layout());
    bg->addWidget(label(QStringLiteral("From")), 3, 0);
    bg->addWidget(picker("dtRegFrom"), 3, 1);
    bg->addWidget(label(QStringLiteral("To")), 4, 0);
    bg->addWidget(picker("dtRegTo"), 4, 1);
    grid->addWidget(beyond, 1, 2);

    auto *company = frame(QStringLiteral("Company Markup && Settings"));
    auto *c = new QGridLayout(company);
    c->addWidget(option("rbtnCompanyEnabled", QStringLiteral("Enabled")), 0, 0);
    c->addWidget(option("rbtnCompanyDisabled", QStringLiteral("Disabled")), 0, 1);
    c->addWidget(option("rbtnRateH", QStringLiteral("Rate H")), 0, 2);
    c->addWidget(option("rbtnSocialized", QStringLiteral("Socialized")), 0, 3);
    c->addWidget(label(QStringLiteral("Rate")), 1, 0);
    c->addWidget(edit("txtCompanyMarkup"), 1, 1);
    c->addWidget(label(QStringLiteral("Options will apply if PX's COMPANY class = ' P '")), 2, 0, 1, 4);
    grid->addWidget(company, 2, 0, 1, 3);

    grid->addWidget(
        label(QStringLiteral("*Zero rate value on Markups signifies that mark-up is inactive/disabled.")), 3,
        0, 1, 3);
    grid->setRowStretch(4, 1);
    return tab;
}

QWidget *frmSetup::buildRatesTab()
{
    auto *tab = new QWidget;
    auto *grid = new QGridLayout(tab);

    auto *fileNo = frame(QStringLiteral("File No. Setup"));
    auto *f = new QGridLayout(fileNo);
    f->addWidget(option("optPerSection", QStringLiteral("Per Section")), 0, 0);
    f->addWidget(option("OptAll", QStringLiteral("All Section")), 0, 1);
    f->addWidget(label(QStringLiteral("No.")), 1, 0);
    f->addWidget(edit("txtFileNo"), 1, 1);
    f->addWidget(label(QStringLiteral("Prefix")), 2, 0);
    f->addWidget(edit("txtPrefix"), 2, 1);
    grid->addWidget(fileNo, 0, 0);

    auto *assessment = frame(QStringLiteral("Assessment Rate"));
    auto *a = new QVBoxLayout(assessment);
    a->addWidget(option("rbtnCashRate", QStringLiteral("Cash Rate(G)")));
    a->addWidget(option("rbtnOPDRate", QStringLiteral("OPD Rate (A)")));
    a->addWidget(option("rbtnSocRate", QStringLiteral("Socialized(BY Room)")));
    auto *byType = frame(QStringLiteral("Evaluate by Patient Type"));
    auto *t = new QHBoxLayout(byType);
    // Unlike the rate buttons above them, these are check boxes, so several patient types can be
    // ticked together. The digit at the end of the name is part of the key used to look up the
    // setting.
    t->addWidget(check("ChkCashBaseByPxType0", QStringLiteral("WALKIN")));
    t->addWidget(check("ChkCashBaseByPxType1", QStringLiteral("OPD")));
    t->addWidget(check("ChkCashBaseByPxType2", QStringLiteral("IPD")));
    a->addWidget(byType);
    grid->addWidget(assessment, 0, 1);

    auto *parvisa = frame(QStringLiteral("Parvisa (Rate F)"));
    auto *p = new QVBoxLayout(parvisa);
    p->addWidget(check("chkParvisaIn", QStringLiteral("Admitted Patients.")));
    p->addWidget(check("chkParvisaOut", QStringLiteral("Regular Patients.")));
    p->addWidget(check("chkParvisaCash", QStringLiteral("Assessment.")));
    grid->addWidget(parvisa, 1, 0);

    auto *er = frame(QStringLiteral("ER (Rate B)"));
    auto *e = new QVBoxLayout(er);
    e->addWidget(check("chkERIn", QStringLiteral("Admitted Patients.")));
    e->addWidget(check("chkEROut", QStringLiteral("Regular Patients")));
    e->addWidget(check("chkERCash", QStringLiteral("Assessment.")));
    grid->addWidget(er, 1, 1);
    grid->setRowStretch(2, 1);
    return tab;
}

void frmSetup::buildPreview()
{
    // The preview is a child of the dialog but is added to no layout, so it floats over the other
    // controls. LoadSetup() has to place it, and adjustSize() below gives it its size.
    m_preview = new QFrame(this);
    m_preview->setObjectName(QStringLiteral("pctPreview"));
    m_preview->setFrameShape(QFrame::Box);
    m_preview->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(m_preview);
    auto *bar = new QHBoxLayout;
    bar->addWidget(label(QStringLiteral("Preview")));
    bar->addStretch();
    auto *store = new QToolButton;
    store->setObjectName(QStringLiteral("Image1"));
    store->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    connect(store, &QToolButton::clicked, this, &frmSetup::Image1_Click);
    auto *hide = new QToolButton;
    hide->setObjectName(QStringLiteral("Image7"));
    hide->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(hide, &QToolButton::clicked, this, &frmSetup::Image7_Click);
    bar->addWidget(store);
    bar->addWidget(hide);
    layout->addLayout(bar);
    m_photo = new QLabel;
    m_photo->setObjectName(QStringLiteral("imgPhoto"));
    m_photo->setFixedSize(480, 360);
    // With scaled contents the picture is stretched to fill the 480 by 360 label, and its
    // proportions are not kept: a square photo appears wider than it is. The stored picture is not
    // affected by this.
    m_photo->setScaledContents(true);
    layout->addWidget(m_photo);
    m_preview->adjustSize();
    m_preview->hide();
}

// ---- showing the state ----------------------------------------------------------------------

void frmSetup::showSettings()
{
    // Setting a control from code sends the same signals as a user's click. Without this flag,
    // each setChecked() that changes a box would write back to m_settings and start showSettings()
    // again from inside itself. The flag must be lowered at the end, or later input would be
    // ignored.
    m_showing = true;
    for (const QString &box : SetupSettings::checkBoxes())
        m_checks.value(box)->setChecked(m_settings.checked(box));
    // Whether these controls can be used is worked out by m_settings from its current values, so
    // it has to be asked again each time the settings are shown.
    m_checks.value(QStringLiteral("chkFilmStockCard"))
        ->setEnabled(m_settings.isEnabled(QStringLiteral("chkFilmStockCard")));
    m_byDepartment->setEnabled(m_settings.isEnabled(QStringLiteral("fraByDepartment")));
    m_addPicture->setEnabled(m_settings.isEnabled(QStringLiteral("cmdAddPicture")));
    for (const QString &box : SetupSettings::textBoxes()) {
        QLineEdit *e = m_edits.value(box);
        // This method runs after every click on a settings check box. Skipping equal texts keeps
        // the cursor position and undo history of boxes that did not change, since setText()
        // resets both.
        if (e->text() != m_settings.text(box))
            e->setText(m_settings.text(box));
    }
    for (auto it = m_optionButtons.cbegin(); it != m_optionButtons.cend(); ++it) {
        const SetupSettings::OptionButton meaning = SetupSettings::optionButtons().value(it.key());
        QRadioButton *button = it.value();
        // Exclusive buttons cannot all be cleared while they are exclusive.
        button->setAutoExclusive(false);
        // A stored choice that matches no button leaves the whole group cleared, which shows it as
        // unset instead of keeping the button chosen before.
        button->setChecked(m_settings.choice(meaning.group) == meaning.value);
        button->setAutoExclusive(true);
    }
    for (auto it = m_pickers.cbegin(); it != m_pickers.cend(); ++it) {
        const QDateTime value = m_settings.dateTime(it.key());
        // An invalid value leaves the picker at the time it last showed and just ticks "Not set".
        // That time is what the user gets on clearing the tick.
        if (value.isValid())
            it->picker->setDateTime(value);
        it->notSet->setChecked(!value.isValid());
        it->picker->setEnabled(value.isValid());
    }
    m_showing = false;
}

void frmSetup::showOptions()
{
    // The same guard as in showSettings(), so loading the workstation's options does not send them
    // back to m_options as edits.
    m_showing = true;
    for (const QString &box : WorkstationOptions::checkBoxes())
        m_checks.value(box)->setChecked(m_options.checked(box));
    for (const QString &box : WorkstationOptions::textBoxes())
        m_edits.value(box)->setText(m_options.text(box));
    m_showing = false;
}

void frmSetup::settingsCheck_Click(const QString &box, bool on)
{
    if (m_showing)
        return;
    // Changing one setting may alter others or what is enabled, so the whole state is shown again.
    // The signals this causes come back here and stop at the m_showing test, which ends the loop.
    m_settings.setChecked(box, on);
    showSettings();
}

void frmSetup::optionCheck_Click(const QString &box, bool on)
{
    // SaveSetup() does not deal with the workstation check boxes, so whatever is to be kept of a
    // click depends on this one call.
    if (!m_showing)
        m_options.setChecked(box, on);
}

// ---- loading --------------------------------------------------------------------------------

bool frmSetup::Form_Load()
{
    // The result tells open() whether loading succeeded and the window may be shown.
    return UserAction::run([this] { LoadSetup(); });
}

void frmSetup::fillDepartmentButtons()
{
    const Globals &g = G();
    m_departmentTags.clear();
    bool defaultDepartment = false;
    bool ended = false;
    for (int i = 0; i < ModalityButtons; ++i) {
        QRadioButton *button = m_departmentButtons.at(i);
        const QString id = g.gDeptRevenueIDs.value(i);
        // The first empty ID ends the list, and later ones are ignored even if filled. With "A",
        // "B", "", "D" two buttons show and the rest are hidden. An index past the end of the list
        // gives an empty string too, so a list shorter than sixteen needs no special case.
        ended = ended || id.isEmpty();
        if (ended) {
            button->setVisible(false);
            continue;
        }
        // Tags are added without gaps, so tag i belongs to button i + 1. The lookup by button
        // number relies on this order.
        m_departmentTags.append(id);
        button->setText(id);
        button->setToolTip(g.gDeptForms.value(i));
        button->setVisible(true);
        if (ModFunc::IsDefaultDepartment(g.gDeptSectionNames.value(i)))
            defaultDepartment = true;
    }
    // Asked after the loop, so the message appears once however many sections are default ones.
    if (defaultDepartment) {
        Ui::MsgBox(ModFunc::NoDepartmentMessage() + QStringLiteral("\r\n\r\nDefault department activated."),
            Ui::Information, Ui::appTitle());
    }
    for (int i = 1; i <= ByDepartmentButtons; ++i) {
        QRadioButton *button = m_optionButtons.value(QStringLiteral("optByDepartment%1").arg(i));
        // value() returns an empty string past the last tag, which hides the button. With two
        // departments, buttons 3 to 11 disappear, including any left visible by an earlier load.
        const QString id = m_departmentTags.value(i - 1);
        button->setText(id);
        button->setVisible(!id.isEmpty());
    }
}

void frmSetup::LoadSetup()
{
    m_preview->move(Vb::TwipsToPixels(60), Vb::TwipsToPixels(1470));
    // The departments must be loaded first, because fillDepartmentButtons() takes its IDs, form
    // names and section names from the globals.
    ModFunc::LoadDepartments(true);
    fillDepartmentButtons();
    m_tabs->setCurrentIndex(0);

    SqlConnection &conn = CurrentConnection();
    m_settings.load(StoredProcs::ReadDepartmentSettings(G().gRevenueID), G());
    const Rows access = conn.callProc(
        QStringLiteral("Radiology..Sp_RadioAccess"), { QStringLiteral("2"), G().gWindowsUserName });
    m_settings.loadWorkstationRow(access);
    // A workstation without a row has no restriction: its boxes show that, so that a save does
    // not take away access it has.
    if (access.isEmpty()) {
        // This has to come after loadWorkstationRow() and before showSettings(), so that the ticks
        // override the empty row and reach the screen.
        for (const auto &box : SetupSettings::registrationBoxes())
            m_settings.setChecked(box.first, true);
    }
    showSettings();
    m_options.load();
    showOptions();
    // Taken last, when the loaded values and the defaults above are all in place, so that none of
    // them counts as a change made by the user.
    m_savedRow = shownRow();
}

void frmSetup::optDepartment_Click(int index)
{
    UserAction::run([this, index] {
        // The switch comes first because the next two calls read gRevenueID and must find the new
        // department there. The pages and save buttons are shown last: if a step throws on the
        // first pick, they stay hidden and nothing can be saved from a half-loaded form.
        StoredProcs::SwitchDepartment(departmentTag(index), StoredProcs::SwitchFor::Setup);
        StoredProcs::LoadDepartmentSettings(G().gRevenueID);
        LoadSetup();
        m_tabs->setVisible(true);
        m_imgSave->setVisible(true);
        m_save->setVisible(true);
    });
}

// ---- saving ---------------------------------------------------------------------------------

std::pair<QString, QString> frmSetup::firstRefusal() const
{
    // Returns the first refused box and the reason, settings before workstation texts. An empty
    // box name means that every value passed, and SaveSetup() tests exactly that.
    if (const QString box = m_settings.firstNonNumber(); !box.isEmpty())
        return { box, m_settings.refusal(box) };
    for (const QString &box : WorkstationOptions::textBoxes()) {
        if (const QString why = m_options.refusal(box); !why.isEmpty())
            return { box, why };
    }
    return {};
}

void frmSetup::showRefusal(const QString &box, const QString &why)
{
    Ui::MsgBox(why, Ui::Exclamation);
    QLineEdit *e = m_edits.value(box);
    // Finds the page that holds the box and brings it forward before the focus is set, so that the
    // user sees the selected text. The workstation boxes lie outside m_tabs; for them no page
    // matches and the current one stays.
    for (int i = 0; i < m_tabs->count(); ++i) {
        if (m_tabs->widget(i)->isAncestorOf(e))
            m_tabs->setCurrentIndex(i);
    }
    e->setFocus();
    e->selectAll();
}

void frmSetup::SaveSetup()
{
    Globals &g = G();
    // The flag and the account are read again: taken away while the window was open, they
    // leave every department's row as it is.
    if (!ModFunc::SystemSettingsHeldNow(ModFunc::CheckedFor::Save))
        return;
    if (const auto [box, why] = firstRefusal(); !box.isEmpty()) {
        showRefusal(box, why);
        return;
    }
    // The authorisation is asked for only after the values have passed, so nobody has to log in
    // for an entry that is then refused. Each of the three checks returns before anything is
    // written.
    if (g.gLoginIDRequired && !ModFunc::AdminAuthorize())
        return;
    const QString actor = ActivityLog::ActingEmployee();
    const bool unified = m_settings.checked(QStringLiteral("chkUnifiedSection"));

    const SqlConnection &conn = CurrentConnection();
    // The three writes run as one block. An exception from it skips everything below, so the
    // baseline, the globals and the other windows still reflect the state before the save.
    conn.serialised([&] {
        conn.callProc(QStringLiteral("RADIOLOGY..Sp_RadioSetup"),
            m_settings.writeValues(g.gRevenueID, actor, g.gCancelRequestByStatus));
        conn.callProc(
            QStringLiteral("Radiology..Sp_RadioAccess"), m_settings.workstationValues(g.gWindowsUserName));
        // There is no WHERE clause: unified sections apply to every department's row, not just to
        // the one being edited.
        conn.execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET UnifiedSections = ?"),
            { unified ? QStringLiteral("1") : QStringLiteral("0") });
    });

    // The result of enter() can be ignored, since firstRefusal() has already found these texts
    // acceptable.
    for (const QString &box : WorkstationOptions::textBoxes())
        m_options.enter(box);
    m_savedRow = shownRow();
    m_settings.refreshGlobals(g);
    // A result of 0 means that no department button is chosen; the login department stored earlier
    // is then left alone.
    if (const int department = m_settings.byDepartment())
        WorkstationOptions::saveLoginDepartment(department);
    g.gUnifiedSections = unified;
    // Rights are applied after the globals have been refreshed, and the signal is sent last, so
    // that windows reacting to it read the new settings and not the old ones.
    ModFunc::ApplyUserRights();
    emit ProgramEvents::hub().departmentSettingsSaved(g.gRevenueID);
    Ui::MsgBox(QStringLiteral("Record has been successfully saved. Press OK to continue."), Ui::OKOnly);
}

void frmSetup::Command1_Click()
{
    UserAction::run([this] { SaveSetup(); });
}

void frmSetup::imgSave_Click()
{
    // The icon and the SAVE button share SaveSetup(), so a check added there covers both.
    UserAction::run([this] { SaveSetup(); });
}

void frmSetup::chkAddRevenue_Click()
{
    Windows::showModal(QStringLiteral("frmRevenueSetting"), {}, this);
}

void frmSetup::Command2_Click()
{
    // This calls the override below, which asks about unsaved changes. Escape and the title bar's
    // close button reach it as well, because QDialog handles both through reject().
    reject();
}

QStringList frmSetup::shownRow() const
{
    // Uses the same list of values that the save writes, so a setting added to it is compared too.
    // The department, employee and cancel status are left blank here, so they cannot make two rows
    // differ.
    return m_settings.writeValues({}, {}, {});
}

bool frmSetup::hasUnsavedChanges() const
{
    // A workstation text is stored on Enter or by the save: one typed since is not kept either.
    return shownRow() != m_savedRow || !m_options.storedTexts();
}

void frmSetup::reject()
{
    // The question is put only when something has changed; otherwise the window closes at once.
    // Declining it returns before QDialog::reject(), and the window stays open with the entries
    // intact.
    if (hasUnsavedChanges() && !Ui::abandonEntry())
        return;
    QDialog::reject();
}

// ---- workstation options --------------------------------------------------------------------

void frmSetup::cmdSMSEmailUpdate_Click()
{
    WorkstationOptions::saveEmailSettings(m_sender->text(), m_subject->text(), m_message->toPlainText());
}

void frmSetup::txtTotalLineBreaks_KeyPress(int keyAscii)
{
    const QString box = QStringLiteral("txtTotalLineBreaks");
    // enter() runs only for the Enter key and returns false when the text is refused. The message
    // then gives the reason that m_options has for this box.
    if (keyAscii == EnterKey && !m_options.enter(box))
        Ui::MsgBox(m_options.refusal(box), Ui::Information, Ui::appTitle());
}

void frmSetup::txtPrintCopies_KeyPress(int keyAscii)
{
    if (keyAscii == EnterKey && !m_options.enter(QStringLiteral("txtPrintCopies")))
        Ui::MsgBox(QStringLiteral("Invalid Entry."), Ui::Information, Ui::appTitle());
}

// ---- background picture ---------------------------------------------------------------------

QString frmSetup::choosePictureFile()
{
    CommonDialog::FileRequest request;
    request.filter = QStringLiteral("JPEG Files|*.jpg");
    // A cancelled dialog gives an empty path, which the caller takes as "nothing chosen".
    return CommonDialog::ShowFile(this, request).value_or(QString());
}

void frmSetup::cmdAddPicture_Click()
{
    try {
        const QString chosen = choosePictureFile();
        // Cancelling keeps the path chosen earlier, so the preview comes up again with that
        // picture. If none was ever chosen, the pixmap stays null and the preview opens empty.
        if (!chosen.isEmpty())
            m_picturePath = chosen;
        QPixmap picture;
        if (!m_picturePath.isEmpty() && !picture.load(m_picturePath))
            throw RadError(QStringLiteral("Invalid picture"), m_picturePath);
        m_photo->setPixmap(picture);
        m_preview->show();
        // The preview overlaps controls in the layout and must be raised, or they could cover it.
        m_preview->raise();
    } catch (const RadError &e) {
        Ui::MsgBox(QStringLiteral("ERROR: ") + e.description(), Ui::OKOnly);
    }
}

void frmSetup::Image7_Click()
{
    // Hiding does not clear m_picturePath, so the picture is still there when the preview is
    // opened again.
    m_preview->hide();
}

void frmSetup::Image1_Click()
{
    UserAction::run([this] { SavePhoto(); });
}

void frmSetup::SavePhoto()
{
    // The picture is the whole installation's: stored only by a user who may still change it.
    if (m_picturePath.isEmpty() || !ModFunc::SystemSettingsHeldNow(ModFunc::CheckedFor::Save))
        return;
    QFile file(m_picturePath);
    if (!file.open(QIODevice::ReadOnly))
        throw RadError(file.errorString(), m_picturePath);
    // The file's own bytes are stored, not the scaled preview, so the picture keeps its full size
    // and compression. The file may have changed since it was previewed, which is why these very
    // bytes are decoded again before they are stored.
    const QByteArray bytes = file.readAll();
    // The main window decodes the stored picture for every user: store only a picture.
    if (QImage::fromData(bytes).isNull())
        throw RadError(QStringLiteral("Invalid picture"), m_picturePath);

    const SqlConnection &conn = CurrentConnection();
    const QString first = QStringLiteral("UPDATE RADIOLOGY.tbRadBG SET BGImage = ? "
                                         "WHERE BGID = (SELECT MIN(BGID) FROM RADIOLOGY.tbRadBG)");
    conn.serialised([&] {
        // The update aims at the row with the lowest BGID. In an empty table MIN gives NULL, which
        // matches no row, so the count is 0 and the insert creates the first one. Later saves
        // replace that picture instead of adding rows.
        if (conn.execute(first, { bytes }) == 0) {
            conn.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbRadBG (userid, BGImage) VALUES (?, ?)"),
                { G().gCurrentUser->employeecode(), bytes });
        }
    });
}
