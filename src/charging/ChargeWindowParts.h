#pragma once

#include "FileNumberFrame.h"
#include "RequestForms.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class ExamSupplies;
class QBoxLayout;
class QCloseEvent;
class QComboBox;
class QFormLayout;
class QFrame;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

// The text boxes of a charging window by object name: the window reads and fills its header,
// doctor and free-text boxes through here.
class NamedBoxes
{
public:
    QLineEdit *add(QWidget *parent, const QString &name);
    // A box made elsewhere (a panel's or a frame's) under its object name.
    void insert(QLineEdit *box);
    QLineEdit *box(const QString &name) const { return m_boxes.value(name); }
    QString text(const QString &name) const;
    void setText(const QString &name, const QString &text);
    // As setText, but a box the user has typed into keeps what he typed.
    void fillUntyped(const QString &name, const QString &text);

private:
    QHash<QString, QLineEdit *> m_boxes;
};

// The dialog every charging window is: its boxes by name, the unload that every way out of the
// window runs, the activation once the window is shown, the question before an entry is
// abandoned, and the revocation of a ward request's line.
class ChargeRequestWindow : public QDialog
{
    Q_OBJECT
public:
    QLineEdit *box(const QString &name) const { return m_boxes.box(name); }
    QString text(const QString &name) const { return m_boxes.text(name); }
    void setText(const QString &name, const QString &text) { m_boxes.setText(name, text); }

    virtual void Form_Activate() = 0;
    virtual void Form_Unload() = 0;

    // The user closes the window (its Close or Cancel button, Esc, the close box): while closing
    // would lose the entry the window's question is asked first, and No keeps the window with
    // everything in it. False when the window stayed.
    bool requestClose();
    void done(int result) override;

protected:
    ChargeRequestWindow(QWidget *parent, const QString &name, const QString &title);
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    // Whether closing now would abandon an entry, and the question asked then.
    virtual bool entryAtRisk() const = 0;
    virtual QString abandonQuestion() const;

    // A double-click on a line of a ward request: "Do you want to cancel request?"; Yes revokes
    // the ward's request of the line's exam for the visit and closes the window. Nothing happens
    // outside a ward request.
    void revokeWardRequestLine(bool nursingRequest, const QString &code, const QString &visit);

    // Makes the department the window was opened in current again: a line of another section
    // switches to its department to be priced, but the request is saved under the window's own
    // department where sections are not unified (`forSave`), and the next window opens in it.
    void restoreDepartment(bool forSave = false) const;

    NamedBoxes m_boxes;

private:
    QString m_department;
};

// The pieces the out-patient and in-patient request windows both build and the handlers they
// share; each window keeps its own captions, object names and order where they differ.
namespace ChargeWindow {

// A label that reads as a link and runs its handler when clicked (linkActivated).
QLabel *clickLabel(QWidget *parent, const QString &name, const QString &caption);
// The window's large bold caption.
QLabel *titleLabel(QWidget *parent, const QString &name, const QString &caption);
// A button that Enter elsewhere in the window does not press.
QPushButton *button(QWidget *parent, const QString &name, const QString &caption);
// The command buttons: `left` at the left edge, `right` at the right.
QHBoxLayout *buttonRow(const QList<QPushButton *> &left, const QList<QPushButton *> &right);

struct Caption
{
    const char *name;
    const char *caption;
};
// The patient block: each box with its caption, four to a row, read-only unless `editable`
// names it; where `custom` answers a widget for a name, that widget stands without a caption
// across the box's two cells. Returns the number of places filled.
int patientBoxes(QGridLayout *grid, QWidget *parent, NamedBoxes &boxes, const QList<Caption> &captions,
    const std::function<bool(const QString &)> &editable = {},
    const std::function<QWidget *(const QString &)> &custom = {});

// The requesting doctor's code txtDoctorID (starting at "0"), name txtDoctor (read-only) and
// picker cmdDoctor, added to `row`.
struct DoctorBoxes
{
    QLineEdit *id = nullptr;
    QLineEdit *name = nullptr;
    QPushButton *pick = nullptr;
};
DoctorBoxes doctorBoxes(QWidget *parent, NamedBoxes &boxes, QHBoxLayout *row);

// The free texts for the radiologist: reason, brief history and diagnosis, in that order.
QFormLayout *diagnosisForm(QWidget *parent, NamedBoxes &boxes, const QList<Caption> &captions);

// The transplant caption lblTransplant and choice cmboTransplan.
void addTransplant(
    QHBoxLayout *row, QWidget *parent, const QString &caption, QLabel *&label, QComboBox *&choice);
// The caption "Total:" and the read-only total txtTotal.
QLineEdit *addTotal(QHBoxLayout *row, QWidget *parent, NamedBoxes &boxes);

// The hidden panel fraSupplies with the supplies of the exams in grdSupplies.
QGroupBox *suppliesPanel(QWidget *parent, QTableWidget *&table);
// The supplies shown in the panel's table under their headings.
void showSupplies(QTableWidget *table, const ExamSupplies &supplies);
// The hidden additional-information panel frmAddInfo with its boxes in the window's `order`; its
// lblCloseAddInfo hides it.
QFrame *additionalInfoPanel(QWidget *parent, NamedBoxes &boxes, const QStringList &order);
// The additional-information boxes in the order the saves store them.
const QStringList &informationBoxes();

// The doctor picked through the code search into txtDoctorID and txtDoctor; false when none was.
// The code box's "0" (no doctor) opens the whole list, as an empty box does; a text no doctor's
// code or last name begins with is said in words.
bool pickDoctor(NamedBoxes &boxes);
// Enter in txtDoctorID with the code "0" where outside doctors may be named: the name box is
// opened for typing (true). Otherwise the name box is locked again (false) and the caller picks.
bool openOutsideDoctor(NamedBoxes &boxes);
// Without outside doctors the code "0" alone names no doctor and cannot be typed first.
bool refusesDoctorKey(const NamedBoxes &boxes, const QKeyEvent *key);
// An address box left: "Invalid Email address" and the box emptied when it holds no address.
bool checkEmailAddress(QLineEdit *box);
// The SOP list, for a patient in the window.
void showSop(QWidget *window, const NamedBoxes &boxes);

// The message of a missing reason for the imaging.
QString reasonText();
// Before a save: the compulsory reason ("No chief complaint ..." and the focus in txtReason),
// the requesting doctor's code ("Pls verify the doctor code.") and the administrator's log-in
// where the department asks for one.
bool reasonGiven(NamedBoxes &boxes);
bool doctorKnown(NamedBoxes &boxes);
bool authorised();
// Before a save: the right the request came under, read again, so that one withdrawn since the
// log-in saves nothing. A ward request came from the ward inbox, a booking from the scheduling
// window; any other request was opened under the window's own right, a cash request too.
bool rightHeldNow(bool nursingRequest, bool schedRequest, int ownRight);
// Tells the user, before a save closes its window, what was saved: the request's charge slip or
// the assessment's number.
void tellSavedRequest(const QString &slip);
void tellSavedAssessment(const QString &number);

// The patient the file-number frame looks up, by the window's visit box.
FileNumberFrame::Patient fileNumberPatient(const NamedBoxes &boxes, const QString &visitBox);
// The request forms' view of the window, by its visit box.
RequestForms::Request formRequest(const NamedBoxes &boxes, const QString &visitBox, const QString &slip,
    const QString &requestingNurse, bool nursingRequest);

// The procedure that lists a ward (or scheduled) request's lines for the visit, its arguments,
// and the statement as the error message quotes it.
struct RequestQuery
{
    QString proc;
    QStringList args;
    QString statement;
};
RequestQuery requestLinesQuery(bool nursingRequest, const QString &idNum, const QString &itemId);

// The boxes every request save reads, into the save's form.
template <class Form> void fillForm(Form &f, const NamedBoxes &b, const QString &briefHistoryBox)
{
    f.hospNo = b.text(QStringLiteral("txtHospNo"));
    f.roomNo = b.text(QStringLiteral("txtRoomNo"));
    f.doctorId = b.text(QStringLiteral("txtDoctorID"));
    f.doctorName = b.text(QStringLiteral("txtDoctor"));
    f.reason = b.text(QStringLiteral("txtReason"));
    f.briefHistory = b.text(briefHistoryBox);
    f.diagnosis = b.text(QStringLiteral("txtDiagnosis"));
    f.fileNumber = b.text(QStringLiteral("txtFileNumber"));
    f.lastName = b.text(QStringLiteral("txtSname"));
    f.firstName = b.text(QStringLiteral("txtFname"));
    f.middleName = b.text(QStringLiteral("txtMname"));
    for (size_t i = 0; i < f.information.size(); ++i)
        f.information[i] = b.text(informationBoxes().at(qsizetype(i)));
    for (size_t i = 0; i < f.email.size(); ++i)
        f.email[i] = b.text(QStringLiteral("txtEmailAdd%1").arg(i));
}

} // namespace ChargeWindow
