/*
 * Registers a patient without a hospital record and reports the outcome to the window that opened
 * it. The constructor stores the text boxes by object name, and the other methods reach them
 * through box(). Enter moves from box to box and works out the age on the way, while the address
 * button sets the town text and its zip code together. cmdSave_Click() authorises, checks the
 * birth date, gathers the entries into a WalkIn::Patient and registers it. Its results, NewEntry
 * and WalkInNumber, are set before accept() closes the dialog.
 */
#include "frmWalkIn.h"

#include "ActivityLog.h"
#include "Authorisation.h"
#include "Clock.h"
#include "ColorScheme.h"
#include "CurrentUser.h"
#include "Departments.h"
#include "Globals.h"
#include "RadError.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "WalkIn.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const QString WalkInExitText = QStringLiteral("Exit Walk-In Patient Entry; ");
}

frmWalkIn::frmWalkIn(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmWalkIn"));
    setWindowTitle(QStringLiteral("Walk-In Patient Entry"));
    auto *outer = new QVBoxLayout(this);
    m_title = new QLabel(QStringLiteral("Walk-In Patient Entry"), this);
    m_title->setObjectName(QStringLiteral("Label6"));
    QFont big = m_title->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    m_title->setFont(big);
    outer->addWidget(m_title);

    auto *form = new QFormLayout;
    // The name given here is both the object name and the key for box(), so a renamed box must be
    // renamed in the methods that look it up. Boxes made here share the key handling of
    // eventFilter().
    const auto add = [&](const char *name, const char *label, int maxLength) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(maxLength);
        e->installEventFilter(this);
        m_boxes.insert(QLatin1String(name), e);
        m_order << e;
        form->addRow(QLatin1String(label), e);
    };
    add("txtSname", "Last Name", 30);
    add("txtFname", "First Name", 30);
    add("txtMname", "Middle Name", 30);
    auto *sex = new QGroupBox(QStringLiteral("Sex"), this);
    auto *sl = new QHBoxLayout(sex);
    m_male = new QRadioButton(QStringLiteral("Male"), sex);
    m_male->setObjectName(QStringLiteral("optSex0"));
    m_female = new QRadioButton(QStringLiteral("Female"), sex);
    m_female->setObjectName(QStringLiteral("optSex1"));
    sl->addWidget(m_male);
    sl->addWidget(m_female);
    // Male and, further down, Single are checked from the start. Radio buttons under one parent
    // exclude each other, so the save finds one choice in each group.
    m_male->setChecked(true);
    form->addRow(sex);
    add("txtBirth", "Birth Date", 10);
    add("txtAge", "Age", 3);
    auto *civil = new QGroupBox(QStringLiteral("Civil Status"), this);
    auto *cl = new QGridLayout(civil);
    const char *statuses[] = { "Child", "Single", "Married", "Widow/er", "Separated", "Divorced" };
    // The position in this array is the civil status that gets saved: Child is 0, Married 2,
    // Divorced 5. Reordering the texts would change the meaning of saved values. In the
    // three-column grid, Separated (4) falls in row 1, column 1.
    for (int i = 0; i < 6; ++i) {
        auto *b = new QRadioButton(QLatin1String(statuses[i]), civil);
        b->setObjectName(QStringLiteral("optCivil%1").arg(i));
        cl->addWidget(b, i / 3, i % 3);
        m_civil << b;
    }
    m_civil.at(1)->setChecked(true);
    form->addRow(civil);
    add("txtHouse", "House No./Street", 30);
    add("txtBarangay", "Barangay", 30);
    auto *town = new QLineEdit(this);
    town->setObjectName(QStringLiteral("txtTown"));
    town->setReadOnly(true);
    // The town box is read-only and has no event filter. Its text comes from cmdAddress_Click(),
    // which keeps it in step with m_zipCode.
    m_boxes.insert(town->objectName(), town);
    auto *address = new QPushButton(QStringLiteral("..."), this);
    address->setObjectName(QStringLiteral("cmdAddress"));
    address->setAutoDefault(false);
    address->setMaximumWidth(address->fontMetrics().horizontalAdvance(address->text()) + 28);
    address->setToolTip(QStringLiteral("Pick the town and province"));
    connect(address, &QPushButton::clicked, this, &frmWalkIn::cmdAddress_Click);
    auto *townRow = new QHBoxLayout;
    townRow->addWidget(town, 1);
    townRow->addWidget(address);
    form->addRow(QStringLiteral("Province/Town"), townRow);
    outer->addLayout(form);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *save = new QPushButton(QStringLiteral("&Save"), this);
    save->setObjectName(QStringLiteral("cmdSave"));
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton *b : { save, close }) {
        // Without auto-default, QDialog picks neither button as its default, so Enter cannot save
        // or close the window by accident.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    connect(save, &QPushButton::clicked, this, &frmWalkIn::cmdSave_Click);
    connect(close, &QPushButton::clicked, this, &frmWalkIn::cmdClose_Click);
    outer->addLayout(buttons);
}

void frmWalkIn::Form_Load()
{
    if (G().gColorScheme) {
        const ColorScheme scheme = ColorScheme::stored();
        ColorScheme::paintBackground(this, scheme.back);
        ColorScheme::paintText(m_title, scheme.other);
    }
    // Cleared on opening, so that true means a patient was registered since then.
    NewEntry = false;
    clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Open Walk-In Patient Entry; "));
}

void frmWalkIn::setSex(bool female)
{
    (female ? m_female : m_male)->setChecked(true);
}

// An index outside 0 to 5 is ignored and the present choice stays.
void frmWalkIn::setCivilStatus(int index)
{
    if (index >= 0 && index < m_civil.size())
        m_civil.at(index)->setChecked(true);
}

// Fills the age as of today. A date that cannot be read leaves the age box alone, and the save
// takes whatever that box holds.
void frmWalkIn::txtBirth_Enter()
{
    const QDate birth = WalkIn::birthDate(box(QStringLiteral("txtBirth"))->text());
    if (birth.isValid())
        box(QStringLiteral("txtAge"))->setText(QString::number(WalkIn::age(birth, Clock::today())));
}

// A cancelled pick changes neither the town shown nor the zip code kept for the save.
void frmWalkIn::cmdAddress_Click()
{
    if (const auto picked = WalkIn::pickAddress(QString())) {
        box(QStringLiteral("txtTown"))->setText(WalkIn::townAndProvince(*picked));
        m_zipCode = picked->ResultCode;
    }
}

// The order matters: authorisation comes first, then the date check, and nothing is registered
// until both pass. Each early return leaves the window open with the entries intact.
void frmWalkIn::cmdSave_Click()
{
    Globals &g = G();
    if (g.gLoginIDRequired && !ModFunc::AdminAuthorize())
        return;
    const QString birth = box(QStringLiteral("txtBirth"))->text();
    // An empty date is refused as well, because it does not give a valid QDate.
    if (!WalkIn::birthDate(birth).isValid()) {
        Ui::MsgBox(QStringLiteral("Pls enter a valid date to proceed.."), Ui::Information,
            QStringLiteral("Message"));
        return;
    }
    WalkIn::Patient p;
    p.lastName = box(QStringLiteral("txtSname"))->text();
    p.firstName = box(QStringLiteral("txtFname"))->text();
    p.middleName = box(QStringLiteral("txtMname"))->text();
    p.house = box(QStringLiteral("txtHouse"))->text();
    p.barangay = box(QStringLiteral("txtBarangay"))->text();
    p.zipCode = m_zipCode;
    // The date is passed on as typed; the check above only proves that it can be read.
    p.birthDate = birth;
    p.age = box(QStringLiteral("txtAge"))->text();
    p.sex = m_male->isChecked() ? QStringLiteral("M") : QStringLiteral("F");
    for (int i = 0; i < m_civil.size(); ++i)
        if (m_civil.at(i)->isChecked())
            p.civilStatus = QString::number(i);
    // With a required login the verified employee is recorded, which is why this is read after
    // AdminAuthorize(). Otherwise it is the current user, or empty text when there is none.
    const QString acting = g.gLoginIDRequired ? g.gVerifiedEmployeeCode
                                              : (g.gCurrentUser ? g.gCurrentUser->employeecode() : QString());
    QString number;
    try {
        // A RadError is shown to the user and the window stays open, so the save can be tried
        // again without retyping.
        number = WalkIn::Register(CurrentConnection(), p, acting, g.gSectionForm);
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
        return;
    }
    // An empty number means that no walk-in number could be given, so it must not be reported as a
    // new entry.
    if (number.isEmpty()) {
        Ui::MsgBox(QStringLiteral("The walk-in number counter is missing. Please contact IT Department."),
            Ui::Critical, Ui::appTitle());
        return;
    }
    clsFunction::Update_LogFile(g.gLogUserCode, QStringLiteral("Click Save; "));
    NewEntry = true;
    // The number is handed back to the assessment window alone; other callers learn of the save
    // from NewEntry.
    if (FromAssessment)
        WalkInNumber = number;
    accept();
}

void frmWalkIn::cmdClose_Click()
{
    clsFunction::Update_LogFile(G().gLogUserCode, WalkInExitText);
    reject();
}

// QDialog brings accept(), reject() and Escape through done(), so leaving by a save is logged here
// too.
void frmWalkIn::done(int result)
{
    clsFunction::Update_LogFile(G().gLogUserCode, WalkInExitText);
    QDialog::done(result);
}

bool frmWalkIn::eventFilter(QObject *watched, QEvent *event)
{
    auto *e = qobject_cast<QLineEdit *>(watched);
    if (!e || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // The age is worked out before the focus moves on, while the date box is still the one
        // being left.
        if (e == box(QStringLiteral("txtBirth")))
            txtBirth_Enter();
        focusNextChild();
        return true;
    }
    // Names are kept in capitals.
    if (key->text().size() == 1 && key->text().at(0).isLower()) {
        // insert() replaces selected text and respects the maximum length, as ordinary typing
        // does. Returning true keeps the small letter out of the box.
        e->insert(key->text().toUpper());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
