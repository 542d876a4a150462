/*
 * Builds the pieces the charging request windows share and runs their common handlers. Boxes are
 * registered in NamedBoxes by object name, and the checks, the doctor picker and the request
 * builders fetch them later by the same name, so text read under an unregistered name comes back
 * empty. ChargeRequestWindow steers closing: Esc and the close box go through requestClose, which
 * may ask first, and its reject ends in done, where the window is unloaded and its department
 * restored. The current department and the log-in and doctor settings come from the shared
 * Globals.
 */
#include "ChargeWindowParts.h"

#include "Authorisation.h"
#include "ChargeSave.h"
#include "Components.h"
#include "DepartmentSettings.h"
#include "Departments.h"
#include "DoctorLookups.h"
#include "EmailAddress.h"
#include "ExamSupplies.h"
#include "Globals.h"
#include "OutPatientVisit.h"
#include "ReadableValues.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "UserAction.h"
#include "UserRights.h"
#include "Windows.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

QLineEdit *NamedBoxes::add(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    insert(e);
    return e;
}

void NamedBoxes::insert(QLineEdit *box)
{
    // The object name must be set before this call, as it becomes the key; a second box of the
    // same name replaces the first. The hash only refers to the box, which stays with its Qt
    // parent.
    m_boxes.insert(box->objectName(), box);
}

QString NamedBoxes::text(const QString &name) const
{
    // A name without a box reads as empty text, so callers can ask for boxes that their window
    // does not have.
    const QLineEdit *e = box(name);
    return e ? e->text() : QString();
}

void NamedBoxes::setText(const QString &name, const QString &text)
{
    if (QLineEdit *e = box(name))
        e->setText(text);
}

void NamedBoxes::fillUntyped(const QString &name, const QString &text)
{
    // Qt sets the modified flag when the user edits and clears it in setText. A box filled by the
    // program therefore still counts as untyped and can be filled again.
    if (QLineEdit *e = box(name); e && !e->isModified())
        e->setText(text);
}

// The department is remembered at construction, so the window must be created while its own
// department is current, before a priced line switches to another.
ChargeRequestWindow::ChargeRequestWindow(QWidget *parent, const QString &name, const QString &title)
    : QDialog(parent)
    , m_department(G().gRevenueID)
{
    setObjectName(name);
    setWindowTitle(title);
}

void ChargeRequestWindow::done(int result)
{
    // Both accept and reject arrive here. The unload runs before the department is restored, so
    // Form_Unload still sees the department that was current when the window closed.
    Form_Unload();
    restoreDepartment();
    QDialog::done(result);
}

void ChargeRequestWindow::restoreDepartment(bool forSave) const
{
    Globals &g = G();
    // With unified sections a save keeps the department it has reached, while closing the window
    // (`forSave` false) still restores the first one. Nothing is switched when none was remembered
    // or it is already current.
    if ((forSave && g.gUnifiedSections) || m_department.isEmpty() || g.gRevenueID == m_department)
        return;
    // The settings belong to the current department, so they are loaded again only once the switch
    // has succeeded.
    if (StoredProcs::SwitchDepartment(m_department))
        StoredProcs::LoadDepartmentSettings(g.gRevenueID);
}

QString ChargeRequestWindow::abandonQuestion() const
{
    return Ui::unsavedEntryQuestion();
}

bool ChargeRequestWindow::requestClose()
{
    // The question is asked only while an entry is at risk; a window without one closes at once.
    // Anything but consent to abandon leaves the window open and Form_Unload not run.
    if (entryAtRisk() && !Ui::abandonEntry(abandonQuestion()))
        return false;
    reject();
    return true;
}

void ChargeRequestWindow::keyPressEvent(QKeyEvent *event)
{
    // Caught before QDialog sees it, because the base class answers Esc with reject and would
    // close the window without the question.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        requestClose();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ChargeRequestWindow::closeEvent(QCloseEvent *event)
{
    // The base handler is not called, since it would reject the dialog without asking. Ignoring
    // the event is what keeps the window open after a No.
    if (requestClose())
        event->accept();
    else
        event->ignore();
}

void ChargeRequestWindow::revokeWardRequestLine(
    bool nursingRequest, const QString &code, const QString &visit)
{
    if (!nursingRequest
        || Ui::MsgBox(QStringLiteral("Do you want to cancel request?"), Ui::Question | Ui::YesNo,
               QStringLiteral("Warning"))
            != Ui::Yes)
        return;
    CurrentConnection().callProc(QStringLiteral("Radiology..spRadio_RevokedStatusNurse"),
        { G().gRevenueID, code.trimmed(), visit.trimmed() });
    // Closes through reject and not requestClose, so after the Yes above the user is not asked a
    // second time about abandoning the entry.
    reject();
}

void ChargeRequestWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The zero timer lets the show event finish first, so Form_Activate runs from the event loop
    // with the window already up. Giving `this` as context drops the call if the window is
    // destroyed before then. Each show event schedules one activation.
    QTimer::singleShot(0, this, UserAction::guarded([this] { Form_Activate(); }));
}

namespace ChargeWindow {

QLabel *clickLabel(QWidget *parent, const QString &name, const QString &caption)
{
    // The caption is escaped because the label is rich text: a "<" or "&" in it would otherwise be
    // read as markup. The "#" target leads nowhere; it only makes the label emit linkActivated.
    auto *l = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(caption.toHtmlEscaped()), parent);
    l->setObjectName(name);
    return l;
}

QLabel *titleLabel(QWidget *parent, const QString &name, const QString &caption)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(name);
    QFont big = l->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    l->setFont(big);
    return l;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QHBoxLayout *buttonRow(const QList<QPushButton *> &left, const QList<QPushButton *> &right)
{
    auto *row = new QHBoxLayout;
    for (QPushButton *b : left)
        row->addWidget(b);
    row->addStretch();
    for (QPushButton *b : right)
        row->addWidget(b);
    return row;
}

int patientBoxes(QGridLayout *grid, QWidget *parent, NamedBoxes &boxes, const QList<Caption> &captions,
    const std::function<bool(const QString &)> &editable,
    const std::function<QWidget *(const QString &)> &custom)
{
    int i = 0;
    for (const auto &[name, caption] : captions) {
        const QString n = QLatin1String(name);
        // Each place takes two grid columns, one for the caption and one for the box. The sixth
        // entry has i = 5, which gives row 1 and column 2, with its box in column 3.
        const int row = i / 4, column = (i % 4) * 2;
        ++i;
        // The widget uses up a place like any other entry but is not registered here, so a line
        // edit supplied this way is found by name only if it is inserted separately.
        if (QWidget *own = custom ? custom(n) : nullptr) {
            grid->addWidget(own, row, column, 1, 2);
            continue;
        }
        QLineEdit *e = boxes.add(parent, n);
        e->setReadOnly(!(editable && editable(n)));
        auto *label = new QLabel(QLatin1String(caption).trimmed(), parent);
        label->setBuddy(e);
        grid->addWidget(label, row, column);
        grid->addWidget(e, row, column + 1);
    }
    return i;
}

DoctorBoxes doctorBoxes(QWidget *parent, NamedBoxes &boxes, QHBoxLayout *row)
{
    DoctorBoxes d;
    d.id = boxes.add(parent, QStringLiteral("txtDoctorID"));
    // Set by the program, so the box does not count as typed in and fillUntyped may still replace
    // the "0".
    d.id->setText(QStringLiteral("0"));
    d.id->setMaximumWidth(90);
    d.name = boxes.add(parent, QStringLiteral("txtDoctor"));
    d.name->setReadOnly(true);
    d.pick = button(parent, QStringLiteral("cmdDoctor"), QStringLiteral("..."));
    row->addWidget(d.id);
    row->addWidget(d.name, 1);
    row->addWidget(d.pick);
    return d;
}

QFormLayout *diagnosisForm(QWidget *parent, NamedBoxes &boxes, const QList<Caption> &captions)
{
    auto *form = new QFormLayout;
    for (const auto &[name, caption] : captions)
        form->addRow(QLatin1String(caption), boxes.add(parent, QLatin1String(name)));
    return form;
}

void addTransplant(
    QHBoxLayout *row, QWidget *parent, const QString &caption, QLabel *&label, QComboBox *&choice)
{
    label = new QLabel(caption, parent);
    label->setObjectName(QStringLiteral("lblTransplant"));
    choice = new QComboBox(parent);
    choice->setObjectName(QStringLiteral("cmboTransplan"));
    row->addWidget(label);
    row->addWidget(choice);
}

QLineEdit *addTotal(QHBoxLayout *row, QWidget *parent, NamedBoxes &boxes)
{
    row->addWidget(new QLabel(QStringLiteral("Total:"), parent));
    QLineEdit *total = boxes.add(parent, QStringLiteral("txtTotal"));
    total->setReadOnly(true);
    total->setAlignment(Qt::AlignRight);
    row->addWidget(total);
    return total;
}

QGroupBox *suppliesPanel(QWidget *parent, QTableWidget *&table)
{
    auto *panel = new QGroupBox(QStringLiteral("Supplies"), parent);
    panel->setObjectName(QStringLiteral("fraSupplies"));
    auto *layout = new QVBoxLayout(panel);
    table = new QTableWidget(panel);
    table->setObjectName(QStringLiteral("grdSupplies"));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setColumnCount(ExamSupplies::Count);
    // The empty heading stands over column 0, which showSupplies leaves without items, so that the
    // column numbers of ExamSupplies serve for the table unchanged.
    table->setHorizontalHeaderLabels(QStringList { QString() } + ExamSupplies::headings());
    // Opened over its window, the panel shows every column's heading.
    Ui::keepColumnsInSight(table);
    layout->addWidget(table);
    panel->hide();
    return panel;
}

void showSupplies(QTableWidget *table, const ExamSupplies &supplies)
{
    table->setColumnCount(ExamSupplies::Count);
    table->setHorizontalHeaderLabels(QStringList { QString() } + ExamSupplies::headings());
    // Supplies count their rows from 1 and the table from 0, so supply row 1 lands in table row 0
    // while the columns keep their numbers. Setting the row count first also drops rows left from
    // a longer list.
    table->setRowCount(supplies.lastRow());
    for (int r = 1; r <= supplies.lastRow(); ++r)
        for (int col = 1; col < ExamSupplies::Count; ++col)
            table->setItem(r - 1, col, new QTableWidgetItem(supplies.cell(r, col)));
}

const QStringList &informationBoxes()
{
    // The order is part of what is stored: fillForm copies these boxes by position into entries 0
    // to 6 of the form's information, and ChargeSave::request puts the reason and the brief
    // history into entries 7 and 8. Moving a name would store its text under another's entry.
    static const QStringList names { QStringLiteral("txtMedia"), QStringLiteral("txtCreatinine"),
        QStringLiteral("txtEKG"), QStringLiteral("txtOximeter"), QStringLiteral("txtParticular"),
        QStringLiteral("txtRelevant"), QStringLiteral("txtPrecaution") };
    return names;
}

QFrame *additionalInfoPanel(QWidget *parent, NamedBoxes &boxes, const QStringList &order)
{
    static const QHash<QString, QString> captions {
        { QStringLiteral("txtMedia"), QStringLiteral("Contrast Media Used") },
        { QStringLiteral("txtCreatinine"), QStringLiteral("Creatinine Result") },
        { QStringLiteral("txtEKG"), QStringLiteral("Need EKG Monitor?") },
        { QStringLiteral("txtOximeter"), QStringLiteral("Need Pulse Oximeter?") },
        { QStringLiteral("txtParticular"),
            QStringLiteral("Particular Clinical attention Requested for the Radiologys during CT Scan "
                           "Interpretation : ") },
        { QStringLiteral("txtRelevant"),
            QStringLiteral("Relevant Clinical Data, Laboratory or Surgery of the Patient : ") },
        { QStringLiteral("txtPrecaution"),
            QStringLiteral("Precaution to the Patient During the CT Scan Examination : ") },
    };
    auto *panel = new QFrame(parent);
    panel->setObjectName(QStringLiteral("frmAddInfo"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto *form = new QFormLayout(panel);
    // The order decides only how the boxes are laid out; what is stored where follows
    // informationBoxes. A name missing from the captions would get an empty caption.
    for (const QString &name : order)
        form->addRow(captions.value(name), boxes.add(panel, name));
    QLabel *close = clickLabel(panel, QStringLiteral("lblCloseAddInfo"), QStringLiteral("Close"));
    QObject::connect(close, &QLabel::linkActivated, panel, &QWidget::hide);
    form->addRow(close);
    panel->hide();
    return panel;
}

namespace {

// The doctors whose code or last name begins with the text, as the doctor list counts them.
int matchingDoctors(const QString &text)
{
    return CurrentConnection()
        .callProc(QStringLiteral("Build_File..spCode_Search"),
            { QString::number(CodeSearchMode::Doctors), QStringLiteral("2"), QString(), text })
        .first(u"RecCount")
        .toInt();
}

} // namespace

bool pickDoctor(NamedBoxes &boxes)
{
    Globals &g = G();
    QString typed = boxes.text(QStringLiteral("txtDoctorID")).trimmed();
    // "0" stands for no doctor (or one from outside): no doctor's code or name begins with it, so
    // the box's default asks for the whole list, as an empty box does.
    if (typed == QLatin1String("0"))
        typed.clear();
    if (!g.gCodeSearch) {
        Ui::MsgBox(QStringLiteral("The doctor list cannot be opened: the code search is not loaded."),
            Ui::Information);
        return false;
    }
    if (!g.gCodeSearch->SearchListing(typed, CodeSearchMode::Doctors)) {
        // Nothing picked: a text that matches no doctor says so; a list closed unpicked says nothing.
        if (matchingDoctors(typed) == 0)
            Ui::MsgBox(typed.isEmpty()
                    ? QStringLiteral("No doctor is on file to choose from.")
                    : QStringLiteral("No doctor's code or last name begins with \"%1\".").arg(typed),
                Ui::Information);
        return false;
    }
    // The search leaves its result in the shared gCodeSearch object, so the record is copied into
    // the boxes here, before another search can replace it.
    const DoctorRecord &d = g.gCodeSearch->DoctorRecord;
    boxes.setText(QStringLiteral("txtDoctorID"), d.ResultCode);
    boxes.setText(QStringLiteral("txtDoctor"),
        d.LastName + QStringLiteral(", ") + d.FirstName + QLatin1Char(' ') + d.MiddleName);
    return true;
}

bool openOutsideDoctor(NamedBoxes &boxes)
{
    QLineEdit *name = boxes.box(QStringLiteral("txtDoctor"));
    if (boxes.text(QStringLiteral("txtDoctorID")).trimmed() == QLatin1String("0") && G().gOutsideDoctors) {
        name->setReadOnly(false);
        // Empties the name so that a doctor picked earlier does not stay beside the code "0".
        name->clear();
        name->setFocus();
        return true;
    }
    name->setReadOnly(true);
    return false;
}

bool refusesDoctorKey(const NamedBoxes &boxes, const QKeyEvent *key)
{
    // Only a leading zero is refused: with the box empty the key is rejected, while the zero of
    // "10" passes because the box already holds "1".
    return key->text() == QLatin1String("0") && !G().gOutsideDoctors
        && boxes.text(QStringLiteral("txtDoctorID")).trimmed().isEmpty();
}

bool checkEmailAddress(QLineEdit *box)
{
    if (EmailAddress::valid(box->text()))
        return true;
    Ui::MsgBox(QStringLiteral("Invalid Email address"), Ui::OKOnly, QString());
    box->clear();
    box->setFocus();
    return false;
}

void showSop(QWidget *window, const NamedBoxes &boxes)
{
    if (!boxes.text(QStringLiteral("txtHospNo")).isEmpty())
        Windows::showModal(QStringLiteral("frmSOP"), {}, window);
}

QString reasonText()
{
    return QStringLiteral("No chief complaint or purpose of request is indicated. Interpretations can be "
                          "entered only after this information is provided in the request.");
}

bool reasonGiven(NamedBoxes &boxes)
{
    // Trimmed first, so a reason made of spaces counts as missing.
    if (!boxes.text(QStringLiteral("txtReason")).trimmed().isEmpty())
        return true;
    Ui::MsgBox(reasonText(), Ui::Information, QStringLiteral("MESSAGE"));
    boxes.box(QStringLiteral("txtReason"))->setFocus();
    return false;
}

bool doctorKnown(NamedBoxes &boxes)
{
    const QString doctor = boxes.text(QStringLiteral("txtDoctorID"));
    // The code "0" passes without a lookup, since it stands for no doctor on file. An empty code
    // is looked up like any other.
    if (doctor == QLatin1String("0") || ModFunc::DoctorExists(doctor))
        return true;
    Ui::MsgBox(QStringLiteral("Pls verify the doctor code."), Ui::Information, QStringLiteral("Message"));
    boxes.box(QStringLiteral("txtDoctorID"))->setFocus();
    return false;
}

bool authorised()
{
    // Without the log-in setting this succeeds without asking. The same setting decides whether
    // ChargeSave::actingUser takes the verified employee or the current user.
    return !G().gLoginIDRequired || ModFunc::AdminAuthorize();
}

bool rightHeldNow(bool nursingRequest, bool schedRequest, int ownRight)
{
    // The rights under which the main window opens the ward inbox and the scheduling window.
    constexpr int WardInboxRight = 25;
    constexpr int SchedulingRight = 32;
    // A ward request is tested first, so it decides if both flags are set. A booking alone asks
    // for right 32, and with neither flag the window's own right is read.
    return ModFunc::RightHeldNow(nursingRequest ? WardInboxRight : schedRequest ? SchedulingRight : ownRight);
}

void tellSavedRequest(const QString &slip)
{
    Ui::MsgBox(QStringLiteral("The request was saved under charge slip number %1.").arg(slip.trimmed()),
        Ui::Information, Ui::appTitle());
}

void tellSavedAssessment(const QString &number)
{
    Ui::MsgBox(QStringLiteral("The assessment was saved under number %1.").arg(number.trimmed()),
        Ui::Information, Ui::appTitle());
}

FileNumberFrame::Patient fileNumberPatient(const NamedBoxes &boxes, const QString &visitBox)
{
    FileNumberFrame::Patient p;
    p.hospNum = boxes.text(QStringLiteral("txtHospNo"));
    p.lastName = boxes.text(QStringLiteral("txtSname"));
    p.firstName = boxes.text(QStringLiteral("txtFname"));
    p.middleName = boxes.text(QStringLiteral("txtMname"));
    // The window has one visit box, so its text serves as the registration of both kinds.
    p.hmoRegistration = p.charityRegistration = boxes.text(visitBox);
    return p;
}

RequestForms::Request formRequest(const NamedBoxes &boxes, const QString &visitBox, const QString &slip,
    const QString &requestingNurse, bool nursingRequest)
{
    RequestForms::Request r;
    r.slipNumber = slip;
    r.idNum = boxes.text(visitBox);
    r.hospNum = boxes.text(QStringLiteral("txtHospNo"));
    r.roomNo = boxes.text(QStringLiteral("txtRoomNo"));
    r.doctor = boxes.text(QStringLiteral("txtDoctor"));
    r.age = boxes.text(QStringLiteral("txtAge"));
    r.lastName = boxes.text(QStringLiteral("txtSname"));
    r.firstName = boxes.text(QStringLiteral("txtFname"));
    r.middleName = boxes.text(QStringLiteral("txtMname"));
    r.requestingNurse = requestingNurse;
    r.nursingRequest = nursingRequest;
    // Read when the request is built, so it must follow the log-in that authorised asks for.
    r.actingUser = ChargeSave::actingUser();
    return r;
}

RequestQuery requestLinesQuery(bool nursingRequest, const QString &idNum, const QString &itemId)
{
    const Globals &g = G();
    RequestQuery q;
    q.proc = nursingRequest ? QStringLiteral("RADIOLOGY..spRadio_NurseRequestByIdNum_AllSecs")
                            : QStringLiteral("RADIOLOGY..spRadio_SchedRequestByIdNum_AllSecs");
    q.args = QStringList { idNum, QStringLiteral("0"), g.gRevenueID };
    // Only the ward procedure takes a fourth argument; it is sent empty when requests are not
    // processed by item, so the argument count stays the same.
    if (nursingRequest)
        q.args << (g.gProcessRequestByItem ? itemId : QString());
    QStringList quoted;
    for (const QString &a : q.args)
        quoted << QLatin1Char('\'') + a + QLatin1Char('\'');
    // The text is for display, as `proc` and `args` are handed over separately. A scheduled
    // request for visit 5 in department CT reads: RADIOLOGY..spRadio_SchedRequestByIdNum_AllSecs
    // '5','0','CT'.
    q.statement = q.proc + QLatin1Char(' ') + quoted.join(QLatin1Char(','));
    return q;
}

} // namespace ChargeWindow
