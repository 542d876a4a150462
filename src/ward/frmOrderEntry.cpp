/*
 * Takes an order for pharmacy or supply-room items for one patient, with a single window class
 * serving both and a flag set at construction choosing the differences. The patient is looked up
 * first, as an in-patient or an out-patient, and acceptance unlocks the item list. From then on
 * keys, clicks and typing go to an OrderGrid, which holds the lines and the entry box's state, and
 * sync() copies that state to the widgets. Lookups and messages come back from the grid through
 * hooks set in the constructor. Saving writes one log-book entry for each begun line, and closing
 * goes through done().
 */
#include "frmOrderEntry.h"

#include "ActivityLog.h"
#include "Authorisation.h"
#include "ChargeGridModel.h"
#include "ColorScheme.h"
#include "Components.h"
#include "CurrentUser.h"
#include "Departments.h"
#include "DoctorLookups.h"
#include "EditorLeave.h"
#include "Globals.h"
#include "NamedControls.h"
#include "Pickers.h"
#include "RadError.h"
#include "ServerDate.h"
#include "SqlConnection.h"
#include "SqlText.h"
#include "Ui.h"
#include "Vb.h"
#include "clsOutpatientSearch.h"
#include "clsRadioSearch.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <tuple>

namespace {
using G_ = OrderGrid;

// Translates a Qt key to the grid's own key code. Zero means the grid has no use for the key; the
// event filter tests for that and lets the key be handled as ordinary typing.
int orderKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return OrderGrid::Enter;
    case Qt::Key_End:
        return OrderGrid::End;
    case Qt::Key_Home:
        return OrderGrid::Home;
    case Qt::Key_Left:
        return OrderGrid::Left;
    case Qt::Key_Up:
        return OrderGrid::Up;
    case Qt::Key_Right:
        return OrderGrid::Right;
    case Qt::Key_Down:
        return OrderGrid::Down;
    default:
        return 0;
    }
}
} // namespace

// The model is made in the initialiser list because the grid is built on it further down. The
// hooks capture this and read the widgets when they are called, so those that use the patient
// boxes or the option buttons work only after build() has created them.
frmOrderEntry::frmOrderEntry(bool pharmacy, QWidget *parent)
    : QDialog(parent)
    , m_pharmacy(pharmacy)
    , m_model(std::make_unique<ChargeGridModel>())
{
    setObjectName(pharmacy ? QStringLiteral("frmPHEntry") : QStringLiteral("frmCSEntry"));
    setWindowTitle(pharmacy ? QStringLiteral("Pharmacy Request Entry") : QStringLiteral("CSS Request Entry"));
    OrderGrid::Hooks hooks;
    const QString revenue = pharmacy ? QStringLiteral("PH") : QStringLiteral("CS");
    // SearchDrug() leaves its result in the shared search object's Drug, so the fields are copied
    // into an Item at once. A missing search object and an unknown code look the same to the grid:
    // no item.
    hooks.findItem = [pharmacy](const QString &code) -> std::optional<OrderGrid::Item> {
        DrugSearch *drugs = G().gDrugSearch.get();
        const QString section = pharmacy ? QStringLiteral("20") : QStringLiteral("21");
        if (!drugs || !drugs->SearchDrug(code, section))
            return std::nullopt;
        return OrderGrid::Item { drugs->Drug.DrugCode, drugs->Drug.DrugName,
            drugs->Drug.Invent.SellingPriceIn, drugs->Drug.Invent.SellingPriceOut, drugs->Drug.Status };
    };
    hooks.pickItem = [this](const QString &title, const QString &typed) {
        ListDrugs *list = G().gListDrugs.get();
        if (!list)
            return QString();
        list->ListTitle = title;
        // The code box refuses an inactive item: the list does not offer one.
        return list->ShowList(typed, false, m_grid->variant().section, true);
    };
    // An exact code match is sorted ahead of names that begin with the text. Typing "bd" first
    // takes the dosage whose code is BD; without one, it takes the lowest code among the names
    // starting with BD. Empty text would make the pattern a bare "%", which matches any name, so a
    // row found that way is thrown away by the check below.
    hooks.findDosage = [](const QString &text) -> std::optional<OrderGrid::Dosage> {
        const Rows found = CurrentConnection().query(
            QStringLiteral(
                "SELECT DosageCode, Frequency FROM BUILD_FILE.tbCoDosage WHERE UPPER(DosageCode) = ? "
                "OR UPPER(DosageName) LIKE ? ORDER BY CASE WHEN UPPER(DosageCode) = ? THEN 0 ELSE 1 END, "
                "DosageCode LIMIT 1"),
            { text.trimmed().toUpper(), SqlText::likeLiteral(text.trimmed().toUpper()) + QLatin1Char('%'),
                text.trimmed().toUpper() });
        if (found.isEmpty() || text.trimmed().isEmpty())
            return std::nullopt;
        return OrderGrid::Dosage { found.text(0, u"DosageCode"), found.text(0, u"Frequency") };
    };
    hooks.declinedRequested = [this, revenue](const QString &code) {
        return ModFunc::ConfirmRepeatNurseExam(m_txtIdNum->text(), code, revenue);
    };
    hooks.declinedPosted = [this, revenue](const QString &code) {
        return ModFunc::ConfirmRepeatPostedExam(m_txtIdNum->text(), code, revenue);
    };
    hooks.message = [](const QString &text, int style, const QString &title) {
        Ui::MsgBox(text, style, title.isEmpty() ? Ui::appTitle() : title);
    };
    hooks.outPatient = [this] { return m_optOPD->isChecked(); };
    m_grid = std::make_unique<OrderGrid>(*m_model,
        pharmacy ? OrderGrid::Variant::pharmacyOrders() : OrderGrid::Variant::supplyRoomOrders(),
        std::move(hooks));
    build();
}

// Defined here, where ChargeGridModel is a complete type: the unique_ptr that holds it needs that
// to delete it.
frmOrderEntry::~frmOrderEntry() = default;

QLineEdit *frmOrderEntry::box(const char *name) const
{
    return controlNamed(
        { m_txtPname, m_txtHospNum, m_txtIdNum, m_txtRoomNo, m_txtAgeSex }, QLatin1String(name));
}

// Builds the widgets from top to bottom: patient boxes and type, item list with its floating entry
// box, prompt line, buttons. It reads no patient and locks nothing; Form_Load() sets the starting
// state.
void frmOrderEntry::build()
{
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *info = new QGroupBox(QStringLiteral("Patient's Info"), this);
    auto *form = new QGridLayout(info);
    // The table holds the addresses of the member pointers, so the loop can both create each box
    // and store it in its member. Comparing that address with &m_txtPname leaves the name as the
    // one box the user can type in; the others are filled by the patient lookup.
    const std::tuple<QLineEdit **, const char *, const char *> boxes[]
        = { { &m_txtPname, "Patient Name ", "txtPname" }, { &m_txtHospNum, "Hosp. No. ", "txtHospNum" },
              { &m_txtIdNum, "Adm. No. ", "txtIdNum" }, { &m_txtRoomNo, "Room No. ", "txtRoomNo" },
              { &m_txtAgeSex, "Age/ Sex", "txtAgeSex" } };
    int row = 0;
    for (const auto &[member, caption, name] : boxes) {
        auto *edit = *member = new QLineEdit(info);
        edit->setObjectName(QLatin1String(name));
        edit->setReadOnly(member != &m_txtPname);
        form->addWidget(new QLabel(QLatin1String(caption), info), row, 0);
        form->addWidget(edit, row++, 1);
    }
    m_txtPname->setMaxLength(30);
    m_txtPname->installEventFilter(this);
    top->addWidget(info, 1);
    auto *type = new QGroupBox(QStringLiteral("Patient Type"), this);
    auto *types = new QVBoxLayout(type);
    m_optConfined = new QRadioButton(QStringLiteral("Co&nfined Patients"), type);
    m_optConfined->setObjectName(QStringLiteral("optType2"));
    m_optConfined->setChecked(true);
    m_optOPD = new QRadioButton(QStringLiteral("&OPD Patients"), type);
    m_optOPD->setObjectName(QStringLiteral("optType1"));
    types->addWidget(m_optConfined);
    types->addWidget(m_optOPD);
    top->addWidget(type);
    layout->addLayout(top);

    m_items = new QGroupBox(m_pharmacy ? QString() : QStringLiteral("Item List"), this);
    m_items->setObjectName(m_pharmacy ? QStringLiteral("fraLines") : QStringLiteral("fmeItemList"));
    auto *items = new QVBoxLayout(m_items);
    const int freqWidth = 8 * 120;
    // The widths are in twips, and a width of 0 hides the column while its data stays in the
    // model. The frequency column is 8 * 120 = 960 wide for the pharmacy and hidden for the supply
    // room, whose wider description makes up for it: 3600 + 960 = 4560 against 4600. The loop
    // below reads an entry for each column up to OrderGrid::ColumnCount, so a column added there
    // needs one here.
    m_model->setColumns({ { QStringLiteral("#"), 400 }, { QStringLiteral("Code"), 900 },
        { QStringLiteral("Item Description"), m_pharmacy ? 3600 : 4600 },
        { QStringLiteral("Freq."), m_pharmacy ? freqWidth : 0 }, { QStringLiteral("Quantity"), 900 },
        { QStringLiteral("Amount"), 0 }, { QStringLiteral("Remarks"), 2300 }, { QString(), 0 },
        { QString(), 0 } });
    m_view = new QTableView(m_items);
    m_view->setObjectName(QStringLiteral("mshflexEntry"));
    m_view->setModel(m_model.get());
    m_view->verticalHeader()->hide();
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    // Tab in the entry box goes on to the window's next control, as in every other box: the
    // grid's cells are moved between by the box's own keys.
    m_view->setTabKeyNavigation(false);
    for (int col = 0; col < OrderGrid::ColumnCount; ++col) {
        const int twips = m_model->columns().at(col).widthTwips;
        m_view->setColumnHidden(col, twips == 0);
        if (twips > 0)
            m_view->setColumnWidth(col, Vb::TwipsToPixels(twips));
    }
    connect(m_view, &QTableView::clicked, this, [this](const QModelIndex &index) {
        m_grid->moveTo(index.row() + 1, index.column());
        sync();
    });
    items->addWidget(m_view);
    // The box is a child of the viewport, not of the table, because visualRect() answers in
    // viewport coordinates and sync() uses that rectangle as the box's geometry unchanged.
    m_txtEntry = new QLineEdit(m_view->viewport());
    m_txtEntry->setObjectName(QStringLiteral("txtEntry"));
    m_txtEntry->installEventFilter(this);
    m_txtEntry->hide();
    // Carries over edits the line edit makes by itself, such as Backspace or a paste, which do not
    // pass through typeInBox(). textEdited is not emitted for setText(), so the text sync() puts
    // in the box does not come back here as typing.
    connect(m_txtEntry, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_grid->setBoxText(text);
        m_lblMessage->setText(m_grid->prompt());
    });
    layout->addWidget(m_items, 1);
    m_lblMessage = new QLabel(this);
    m_lblMessage->setObjectName(QStringLiteral("lblMessage"));
    layout->addWidget(m_lblMessage);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_save = new QPushButton(QStringLiteral("&Save"), this);
    m_save->setObjectName(QStringLiteral("cmdMedOption0"));
    auto *cancel = m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdMedOption1"));
    auto *del = new QPushButton(QStringLiteral("&Delete"), this);
    del->setObjectName(QStringLiteral("cmdMedOption2"));
    for (QPushButton *b : { m_save, cancel, del }) {
        // Push buttons in a QDialog are auto-default unless told otherwise, and Return could then
        // press one of them while the user is working in a field.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    connect(m_save, &QPushButton::clicked, this, &frmOrderEntry::cmdSave_Click);
    connect(cancel, &QPushButton::clicked, this, &frmOrderEntry::cmdCancel_Click);
    connect(del, &QPushButton::clicked, this, &frmOrderEntry::cmdDelete_Click);
    layout->addLayout(buttons);
    if (m_pharmacy)
        setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
    resize(820, 520);
}

// Puts the action before the window's name, so "Open" in the supply-room window gives "Open CSS
// Request Entry Form; ".
QString frmOrderEntry::logText(const char *what) const
{
    return QLatin1String(what)
        + (m_pharmacy ? QStringLiteral(" Pharmacy Request Entry Form; ")
                      : QStringLiteral(" CSS Request Entry Form; "));
}

// Prepares the window for a new order and locks the entry part until acceptPatient() opens it.
// Clearing m_unloaded lets the next closing write its exit entry again. The pharmacy locks the
// table and the entry box; the supply room locks the whole item group and Save.
void frmOrderEntry::Form_Load()
{
    m_unloaded = false;
    if (G().gColorScheme)
        ColorScheme::paintBackground(this, ColorScheme::stored().back);
    clsFunction::Update_LogFile(G().gLogUserCode, logText("Open"));
    m_grid->setUp();
    m_lblMessage->setText(m_grid->prompt());
    if (m_pharmacy) {
        m_view->setEnabled(false);
        m_txtEntry->setEnabled(false);
    } else {
        m_items->setEnabled(false);
        m_save->setEnabled(false);
    }
    sync();
}

// Brings the widgets in line with the grid after the grid's state has changed. Pass false for
// focusBox when the user is moving to another control, or the box would pull the focus back.
void frmOrderEntry::sync(bool focusBox)
{
    // Hiding or moving the box can take the focus from it. The flag tells the event filter that
    // such a FocusOut comes from here and not from the user, so the text is not entered a second
    // time.
    m_syncing = true;
    emit m_model->layoutChanged();
    // Setting the box's longest text puts its caret at the end: it is set only when the cell changed it.
    if (const int most = m_grid->boxMaxLength() > 0 ? m_grid->boxMaxLength() : 32767;
        m_txtEntry->maxLength() != most)
        m_txtEntry->setMaxLength(most);
    // What the program put in the box (a cell's text as the box opens over it, the quantity a
    // dosage fills in, a refused code) is selected: typing replaces it.
    if (m_txtEntry->text() != m_grid->boxText()) {
        // The length limit has to be set before the text, since QLineEdit cuts a text at its
        // current limit: with an old limit of 5, a cell text of 20 characters would arrive as 5.
        m_txtEntry->setText(m_grid->boxText());
        m_txtEntry->selectAll();
    }
    if (m_grid->boxVisible()) {
        const QRect r = m_view->visualRect(m_model->index(m_grid->row() - 1, m_grid->col()));
        m_txtEntry->setGeometry(r.adjusted(1, 1, -1, -1));
        m_txtEntry->show();
        if (focusBox && m_txtEntry->isEnabled() && isVisible())
            m_txtEntry->setFocus();
    } else {
        m_txtEntry->hide();
    }
    m_lblMessage->setText(m_grid->prompt());
    m_syncing = false;
}

// Enters text as if typed. The grid's keyPress() sees each character first and answers with the
// character to use, or 0 to drop it, so a refused one never reaches the box.
void frmOrderEntry::typeInBox(const QString &text)
{
    QString typed;
    for (const QChar ch : text) {
        const int key = m_grid->keyPress(ch.unicode());
        if (key)
            typed += QChar(key);
    }
    // Typed where the box's cursor stands, over its selection, within its longest text.
    if (m_txtEntry->text() != m_grid->boxText())
        m_txtEntry->setText(m_grid->boxText());
    // insert() may replace a selection or stop at the length limit, so the grid is then given what
    // the box really holds and not the typed characters.
    m_txtEntry->insert(typed);
    m_grid->setBoxText(m_txtEntry->text());
    sync();
}

void frmOrderEntry::pressKey(int key)
{
    m_grid->keyDown(key);
    sync();
}

// Checking one option unchecks the other, as both sit in the same group box. It changes the choice
// for the next lookup; the type kept for a patient already accepted is set in acceptPatient()
// alone.
void frmOrderEntry::setOutPatient(bool on)
{
    (on ? m_optOPD : m_optConfined)->setChecked(true);
}

// Return in the name box looks the patient up by the chosen type. A failed or refused lookup ends
// here, so acceptPatient() runs only after a lookup that returned true.
void frmOrderEntry::txtPname_Enter()
{
    if (!(m_optOPD->isChecked() ? FindOutPatient() : FindInPatient()))
        return;
    acceptPatient();
}

// Opens the entry part for the patient just found and keeps the type he was found under, which
// Save uses. The widgets are enabled before setFocus(), because a disabled widget cannot take the
// focus. The closing sync() decides whether the box stays shown.
void frmOrderEntry::acceptPatient()
{
    m_accepted = true;
    m_outPatientAccepted = m_optOPD->isChecked();
    if (!m_pharmacy) {
        m_items->setEnabled(true);
        m_save->setEnabled(true);
    }
    m_view->setEnabled(true);
    m_txtEntry->setEnabled(true);
    m_txtEntry->show();
    m_txtEntry->setFocus();
    sync();
}

// Looks up an admission and fills the patient boxes, returning true when the order may go on. A
// RadError from the search or the queries is shown and counts as not found. The account check
// further down applies to the supply room only.
bool frmOrderEntry::FindInPatient()
{
    try {
        clsRadioSearch &search = gSearchFacade();
        search.setRevenueID(G().gRevenueID);
        const QString text = m_pharmacy ? m_txtPname->text().trimmed() : m_txtPname->text();
        if (!search.PatientListing(text, RadioSearching::Inpatient, true) || !search.Inpatient())
            return false;
        // A copy is taken because the search object is shared, and the values are still needed
        // after the queries below.
        const RadioSearching::Record p = *search.Inpatient();
        const Rows room = CurrentConnection().query(
            QStringLiteral("SELECT r.RoomClassID FROM PATIENT_DATA.tbPatient p JOIN BUILD_FILE.tbCoRoom r "
                           "ON r.RoomID = p.RoomID WHERE p.IDNum = ?"),
            { p.IdNum });
        m_txtHospNum->setText(p.HospNum);
        m_txtIdNum->setText(p.IdNum);
        m_txtPname->setText(p.LastName + QStringLiteral(", ") + p.FirstName + p.MiddleName);
        m_txtRoomNo->setText(room.first(u"RoomClassID"));
        if (!m_pharmacy) {
            const Rows account = CurrentConnection().query(
                QStringLiteral("SELECT AskCashbasis, OkeyPH FROM PATIENT_DATA.tbPatient2 "
                               "WHERE IDNum = ?"),
                { p.IdNum.trimmed() });
            // A missing account row refuses nothing. Cash basis refuses at 1, and OkeyPH refuses
            // only when it is present and 0: the null test comes first because an empty text also
            // has the value 0 and would read as closed. With AskCashbasis 0 and OkeyPH null the
            // patient is accepted.
            QString refusal;
            if (!account.isEmpty() && Vb::Val(account.text(0, u"AskCashbasis")) == 1)
                refusal = QStringLiteral("Patient's account has been placed under cash basis.");
            else if (!account.isEmpty() && !account.isNull(0, u"OkeyPH")
                && Vb::Val(account.text(0, u"OkeyPH")) == 0)
                refusal = QStringLiteral("Patient's account has already been closed.");
            if (!refusal.isEmpty()) {
                Ui::MsgBox(refusal, Ui::Information, QStringLiteral("Message"));
                m_txtPname->setFocus();
                return false;
            }
        }
        return true;
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical);
        return false;
    }
}

// False for a registration with status R and also when no row has the number. A database error is
// not caught here; it goes to the handler in FindOutPatient().
bool frmOrderEntry::registrationActive(const QString &idNum)
{
    const Rows r = CurrentConnection().query(
        QStringLiteral("SELECT OPDStatus FROM PATIENT_DATA.tbOutPatient WHERE IDNum = ?"),
        { idNum.trimmed() });
    return !r.isEmpty() && r.text(0, u"OPDStatus").trimmed() != QLatin1String("R");
}

// The out-patient counterpart of FindInPatient(), with the same result and error handling. A
// billing date means a closed account and refuses before the boxes are filled. The registration
// check applies to both kinds of window, the cash-basis check to the supply room only.
bool frmOrderEntry::FindOutPatient()
{
    try {
        clsOutpatientSearch search;
        if (!search.ValidatePatient(m_pharmacy ? QString() : m_txtPname->text()))
            return false;
        if (!search.BillingDate.isEmpty()) {
            Ui::MsgBox(
                QStringLiteral("Cannot post charges because the patient's account has already been closed. ")
                    + QStringLiteral("\r\nPlease contact BILLING DEPARTMENT for further instructions."),
                Ui::Exclamation, QStringLiteral("Closed Bill"));
            return false;
        }
        m_txtHospNum->setText(search.HospitalNumber);
        m_txtIdNum->setText(search.Idnumber);
        m_txtPname->setText(search.LastName + QStringLiteral(" , ") + search.FirstName + QLatin1Char(' ')
            + search.MiddleName);
        m_txtRoomNo->setText(QStringLiteral("OPD"));
        if (!m_pharmacy) {
            const Rows cash = CurrentConnection().query(
                QStringLiteral("SELECT AskCashbasis FROM PATIENT_DATA.tbPatient2 WHERE IDNum = ?"),
                { m_txtIdNum->text().trimmed() });
            // Here a null flag refuses just as a value other than 0 does; only a stored 0, or no
            // account row at all, lets the order go on.
            if (!cash.isEmpty()
                && (cash.isNull(0, u"AskCashbasis") || Vb::Val(cash.text(0, u"AskCashbasis")) != 0)) {
                Ui::MsgBox(
                    QStringLiteral("Cannot post charges because the patient's account has been made under "
                                   "cash basis. "),
                    Ui::Information, QStringLiteral("Message"));
                return false;
            }
        }
        if (!registrationActive(search.Idnumber)) {
            Ui::MsgBox(QStringLiteral("Patient's Registration is Revoked."), Ui::Information,
                QStringLiteral("Message"));
            return false;
        }
        return true;
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical);
        return false;
    }
}

// Enters the open box, checks the lines, asks for authorisation where the settings require it,
// then writes the lines. The window closes only when the writing succeeded; after a refusal or an
// error it stays open with its lines.
void frmOrderEntry::cmdSave_Click()
{
    // linesComplete() is asked only if the box's text was taken, so the lines are judged with that
    // text in them. sync() runs on failure too, to show where the grid now stands and what its
    // prompt says.
    const bool complete = m_grid->commitBox() && m_grid->linesComplete();
    sync();
    if (!complete)
        return;
    Globals &g = G();
    if (g.gLoginIDRequired && !ModFunc::AdminAuthorize())
        return;
    const QString revenue = m_pharmacy ? QStringLiteral("PH") : QStringLiteral("CS");
    const SqlConnection &c = CurrentConnection();
    try {
        c.serialised([&] {
            // The log book keeps its dates as the database keeps every date.
            const QString when = Vb::FormatIso(ModFunc::GetServerDateTime());
            // The patient's type as chosen with the patient, not as the option reads now: the line
            // belongs to the registration or admission in the boxes.
            const QString type = m_outPatientAccepted ? QStringLiteral("O") : QStringLiteral("I");
            // An admission's lines name its attending doctor; an out-patient has no admission.
            const QString doctor = m_outPatientAccepted
                ? QString()
                : ModFunc::GetAttendingDoctor(m_txtIdNum->text().trimmed());
            // Lines count from 1, and those not begun are skipped. The procedure's arguments go by
            // position, so their order must stay as it is. The time, type and doctor were read
            // once above, which gives the lines of one order the same values.
            for (int r = 1; r <= m_grid->lineCount(); ++r) {
                if (!m_grid->begunRow(r))
                    continue;
                c.callProc(QStringLiteral("STATION..Nurse_AppendNurseLogBook"),
                    { m_txtHospNum->text().trimmed(), m_txtIdNum->text().trimmed(), type,
                        m_grid->cell(r, G_::Code), m_grid->cell(r, G_::Amount), m_grid->cell(r, G_::Quantity),
                        m_grid->cell(r, G_::Freq), revenue, when, revenue, doctor, QString(),
                        ActivityLog::ActingEmployee(), m_grid->cell(r, G_::Remarks),
                        m_grid->cell(r, G_::Description), g.gRevenueID, QStringLiteral("N"),
                        m_grid->cell(r, G_::Flag).trimmed(), QStringLiteral("0"), QStringLiteral("0"),
                        QStringLiteral("0"), QStringLiteral("0") });
            }
            if (m_pharmacy)
                clsFunction::Update_LogFile(g.gLogUserCode, QStringLiteral("Click Save; "));
        });
    } catch (const RadError &e) {
        Ui::MsgBox(QStringLiteral("Error While Saving Pharmacy Requests  ") + e.description(), Ui::OKOnly,
            QString());
        return;
    }
    if (!m_pharmacy)
        clsFunction::Update_LogFile(g.gLogUserCode,
            QStringLiteral("Click Save CSS Resquest of ") + m_txtPname->text().trimmed() + QLatin1Char(';'));
    done(QDialog::Accepted);
}

// Removes the current line after a question. The supply room asks for authorisation before
// anything else, the pharmacy only after the user has said yes. Answering no just renumbers the
// lines. The log entry records the click, so it is written after either answer, but not after the
// early returns.
void frmOrderEntry::cmdDelete_Click()
{
    Globals &g = G();
    if (!m_pharmacy && g.gLoginIDRequired && !ModFunc::AdminAuthorize())
        return;
    if (!m_grid->qualifiedRow(m_grid->row())) {
        Ui::MsgBox(QStringLiteral("Row cannot be deleted because there are no entries yet."), Ui::Information,
            QStringLiteral("MESSAGE"));
        return;
    }
    if (Ui::MsgBox(QStringLiteral("Are you sure to delete the request?"), Ui::YesNo | Ui::Question,
            QStringLiteral("MESSAGE"))
        == Ui::Yes) {
        if (m_pharmacy && g.gLoginIDRequired && !ModFunc::AdminAuthorize())
            return;
        m_grid->removeCurrentLine();
    } else {
        m_grid->renumber();
    }
    sync();
    // The + binds tighter than the ?:, so the patient's name and the closing semicolon belong to
    // the supply-room text alone.
    clsFunction::Update_LogFile(g.gLogUserCode,
        m_pharmacy ? QStringLiteral("Click Delete; ")
                   : QStringLiteral("Click Delete CSS Resquest of ") + m_txtPname->text().trimmed()
                + QLatin1Char(';'));
}

// F3 removes the current line in the pharmacy window. Before a patient is accepted the list is
// still locked, so the key does nothing.
void frmOrderEntry::deleteLineKey()
{
    if (!m_pharmacy || !m_accepted)
        return;
    m_grid->deleteRow(m_grid->row());
    sync();
}

// Asks only if something would be lost: text in the open box that is more than blanks, or at least
// one qualified line. Otherwise it answers true without a question.
bool frmOrderEntry::abandonConfirmed() const
{
    bool typed = !m_grid->boxText().trimmed().isEmpty();
    for (int r = 1; r <= m_grid->lineCount(); ++r)
        typed = typed || m_grid->qualifiedRow(r);
    return !typed || Ui::abandonEntry();
}

void frmOrderEntry::cmdCancel_Click()
{
    if (!abandonConfirmed())
        return;
    clsFunction::Update_LogFile(G().gLogUserCode, logText("Exit"));
    // Calls done() and not reject(), which would ask the same question again.
    done(QDialog::Rejected);
}

// Escape and the close box ask as Cancel does before typed lines are dropped.
void frmOrderEntry::reject()
{
    // QDialog::reject() ends in the virtual done(), so this way out also passes through
    // Form_Unload().
    if (abandonConfirmed())
        QDialog::reject();
}

// Writes the exit entry once for each loading, however often it is called; Form_Load() resets the
// flag.
void frmOrderEntry::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    clsFunction::Update_LogFile(G().gLogUserCode, logText("Exit"));
}

// Save, Cancel, Escape and the close box all end here, which makes it the one place where
// unloading is tied to closing. It runs before the base class hides the dialog and sets its
// result.
void frmOrderEntry::done(int result)
{
    Form_Unload();
    QDialog::done(result);
}

bool frmOrderEntry::eventFilter(QObject *watched, QEvent *event)
{
    // The focus going to another control by Tab or a click (but a click on the grid, which moves
    // the box, or on Save, which enters the box's text itself before it saves, and on Cancel, which
    // asks before typing is lost) leaves the box: its typed text is entered where it stands, or
    // refused in words, when the box keeps it and takes the focus back, so that the next key mends
    // what was refused.
    if (event->type() == QEvent::FocusOut && watched == m_txtEntry && !m_syncing) {
        // When FocusOut arrives, the application's focus widget is already the control that gains
        // the focus. A click on a cell shows up as the table itself, since its viewport hands the
        // focus on to it.
        const QWidget *to = QApplication::focusWidget();
        const bool clickOnGridOrSave = static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason
            && (to == m_view || to == m_save);
        if (EditorLeave::byUser(event) && !clickOnGridOrSave && to != m_cancel && m_grid->boxEdited()) {
            const bool taken = m_grid->takeBox();
            sync(false);
            if (!taken) {
                EditorLeave::dropPendingClick(event);
                // Once the focus change under way is over.
                QTimer::singleShot(0, m_txtEntry, [this] { m_txtEntry->setFocus(); });
            }
        }
        // The event is passed on in each case, because the line edit has its own work to do when
        // it loses the focus, such as stopping the caret.
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // Tested before the watched object is looked at, so F3 works from the name box as well as from
    // the entry box.
    if (m_pharmacy && key->key() == Qt::Key_F3) {
        deleteLineKey();
        return true;
    }
    if (watched == m_txtPname) {
        // The key is consumed after the lookup; passed on, it would reach the dialog, which has
        // its own handling of Return.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            txtPname_Enter();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
    } else if (watched == m_txtEntry) {
        // Escape first gives the box back its cell's text; then it closes the window.
        if (key->key() == Qt::Key_Escape && m_grid->boxEdited()) {
            m_grid->cancelBox();
            sync();
            return true;
        }
        // The grid acts on the key first. Return, Home, End, Up and Down are then consumed, so the
        // line edit does not also move its caret for them.
        if (const int k = orderKey(key->key())) {
            pressKey(k);
            // Left and Right go on to the box: they move its caret.
            return k != OrderGrid::Left && k != OrderGrid::Right;
        }
        // Printable characters go through the grid's own filter. Codes up to 32, such as the
        // space, Backspace (8) or Ctrl+V (22), are left to the line edit and reach the grid
        // through textEdited.
        if (!key->text().isEmpty() && key->text().at(0).unicode() > 32) {
            typeInBox(key->text());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
