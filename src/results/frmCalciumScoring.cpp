/*
 * Builds the calcium scoring window in code and fills its patient part from a request. The
 * constructor registers the read-only boxes by name in m_boxes and the option buttons by position
 * in m_sex and m_civil; Form_Load finds them again through those. Requestnum has to be set before
 * Form_Load runs. The boxes of the score table are not registered and are left for typing.
 */
#include "frmCalciumScoring.h"

#include "Departments.h"
#include "RadError.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Vb.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The indexes of the score table's boxes, score then volume for each region.
const int ResultBoxes[] = { 0, 2, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 21, 22 };

// Turns a stored date into month, day and year. Blank text gives an empty result, and text that
// does not parse as a date is returned unchanged, so the user still sees what is stored.
QString mdy(const QString &stored)
{
    if (stored.trimmed().isEmpty())
        return {};
    const QDateTime when = Vb::ParseIso(stored);
    return when.isValid() ? Vb::FormatMDY(when.date()) : stored;
}

} // namespace

frmCalciumScoring::frmCalciumScoring(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCalciumScoring"));
    setWindowTitle(QStringLiteral("Calcium Scoring"));
    auto *layout = new QVBoxLayout(this);
    // Makes a read-only box and files it under its object name. Form_Load looks boxes up by the
    // same name and uses the result without a null check, so a renamed box must be renamed there
    // as well.
    const auto box = [this](const char *name, QWidget *owner) {
        auto *b = new QLineEdit(owner);
        b->setObjectName(QLatin1String(name));
        b->setReadOnly(true);
        m_boxes.insert(QLatin1String(name), b);
        return b;
    };

    auto *top = new QHBoxLayout;
    auto *names = new QGroupBox(QStringLiteral("Patient's Name"), this);
    auto *n = new QGridLayout(names);
    n->addWidget(new QLabel(QStringLiteral("Last Name"), names), 0, 0);
    n->addWidget(new QLabel(QStringLiteral("First Name"), names), 0, 1);
    n->addWidget(new QLabel(QStringLiteral("Middle Name"), names), 0, 2);
    n->addWidget(box("txtSname", names), 1, 0);
    n->addWidget(box("txtFname", names), 1, 1);
    n->addWidget(box("txtMname", names), 1, 2);
    auto *left = new QVBoxLayout;
    left->addWidget(names);
    auto *file = new QGroupBox(QStringLiteral("File"), this);
    auto *f = new QGridLayout(file);
    f->addWidget(new QLabel(QStringLiteral("Req. Physician"), file), 0, 0);
    f->addWidget(box("txtDoctor", file), 0, 1);
    f->addWidget(new QLabel(QStringLiteral("Test Taken"), file), 1, 0);
    f->addWidget(box("txtTest", file), 1, 1);
    left->addWidget(file);
    top->addLayout(left, 3);
    auto *hospital = new QGroupBox(QStringLiteral("Hospital Information"), this);
    auto *h = new QGridLayout(hospital);
    // Each c stands for a pair of grid columns, caption then box: c = 1 puts the caption in column
    // 2 and its box in column 3.
    const auto row = [&](int r, int c, const QString &caption, const char *name) {
        h->addWidget(new QLabel(caption, hospital), r, c * 2);
        h->addWidget(box(name, hospital), r, c * 2 + 1);
    };
    row(0, 0, QStringLiteral("Hospital No."), "txtHospNo");
    row(0, 1, QStringLiteral("Adm. No."), "txtAdmNo");
    row(1, 0, QStringLiteral("Room"), "txtRoomNo");
    row(1, 1, QStringLiteral("Request No."), "txtTransNo");
    row(2, 0, QStringLiteral("Request Date"), "txtTransDate");
    row(2, 1, QStringLiteral("Adm. Date"), "txtAdmDate");
    row(3, 0, QStringLiteral("Control No."), "txtControlNum");
    top->addWidget(hospital, 4);
    layout->addLayout(top);

    auto *person = new QHBoxLayout;
    person->addWidget(new QLabel(QStringLiteral("Birth Date"), this));
    // Room for a whole date and an age with its unit.
    const auto roomFor = [](QLineEdit *b, const QString &sample) {
        // Measured in the box's own font, so the sample fits at any font size; the 16 pixels leave
        // space around the text.
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(sample) + 16);
        return b;
    };
    person->addWidget(roomFor(box("txtBirth", this), QStringLiteral("00/00/0000")));
    person->addWidget(new QLabel(QStringLiteral("Age"), this));
    person->addWidget(roomFor(box("txtAge", this), QStringLiteral("000 Y 00 M")));
    auto *sex = new QGroupBox(QStringLiteral("Sex"), this);
    auto *s = new QHBoxLayout(sex);
    auto *sexGroup = new QButtonGroup(this);
    // The order matters: Form_Load checks position 0 for M and position 1 for F. The object name
    // takes the list's size before the button is added, which gives optSex0 and optSex1.
    for (const char *caption : { "Male", "Female" }) {
        auto *o = new QRadioButton(QLatin1String(caption), sex);
        o->setObjectName(QStringLiteral("optSex%1").arg(m_sex.size()));
        sexGroup->addButton(o);
        s->addWidget(o);
        m_sex << o;
    }
    person->addWidget(sex);
    auto *civil = new QGroupBox(QStringLiteral("Civil Status"), this);
    auto *cs = new QHBoxLayout(civil);
    auto *civilGroup = new QButtonGroup(this);
    // A button's position is the civil status number Form_Load selects by, from 0 for Child to 5
    // for Divorced. Putting a caption in between would shift the meaning of the numbers after it.
    for (const char *caption : { "Child", "Single", "Married", "Widow/er", "Separated", "Divorced" }) {
        auto *o = new QRadioButton(QLatin1String(caption), civil);
        o->setObjectName(QStringLiteral("optCivil%1").arg(m_civil.size()));
        civilGroup->addButton(o);
        cs->addWidget(o);
        m_civil << o;
    }
    person->addWidget(civil);
    layout->addLayout(person);

    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    auto *page = new QWidget;
    auto *t = new QGridLayout(page);
    t->addWidget(new QLabel(QStringLiteral("Region"), page), 0, 0);
    t->addWidget(new QLabel(QStringLiteral("Calcium Score (Agatson)"), page), 0, 1);
    t->addWidget(new QLabel(QStringLiteral("Volume (mm3)"), page), 0, 2);
    const char *const regions[]
        = { "  Left Main", "  Left Anterior Descending", "  Circumflex", "  Posterior Descending Artery",
              "  Right Coronary Artery", "  Other 1", "  Other 2", "  Other 3", "       TOTAL" };
    // Runs through ResultBoxes across all rows, two boxes to a region: the third region,
    // Circumflex, gets txtResult10 and txtResult11. The first eight regions use up the sixteen
    // indexes, so the check on next keeps the TOTAL row from reading past the end, and that row
    // gets its caption only.
    int next = 0;
    for (int r = 0; r < 9; ++r) {
        t->addWidget(new QLabel(QLatin1String(regions[r]), page), r + 1, 0);
        for (int c = 1; c <= 2 && next < int(std::size(ResultBoxes)); ++c) {
            auto *cell = new QLineEdit(page);
            cell->setObjectName(QStringLiteral("txtResult%1").arg(ResultBoxes[next++]));
            t->addWidget(cell, r + 1, c);
        }
    }
    tabs->addTab(page, QStringLiteral("Calcium Score"));
    layout->addWidget(tabs, 1);
    resize(900, 640);
}

// Fills the window from the request named by Requestnum. An empty or non-numeric number, or a
// request that is not found, leaves the boxes as they are without a message.
void frmCalciumScoring::Form_Load()
{
    bool numeric = false;
    Requestnum.trimmed().toLongLong(&numeric);
    if (!numeric)
        return;
    // Boxes are filled as the data arrives. If the patient look-up fails after the request was
    // read, the message appears and the name and hospital boxes keep what the request gave.
    try {
        const Rows request = CurrentConnection().callProc(
            QStringLiteral("RADIOLOGY..spRadio_LoadRequest"), { QStringLiteral("1"), Requestnum });
        if (request.isEmpty())
            return;
        const auto set = [this](const char *name, const QString &text) {
            m_boxes.value(QLatin1String(name))->setText(text);
        };
        set("txtSname", request.first(u"LastName"));
        set("txtFname", request.first(u"FirstName"));
        set("txtMname", request.first(u"MiddleName"));
        set("txtHospNo", request.first(u"HospNum"));
        set("txtRoomNo", request.first(u"RoomID"));
        set("txtTransNo", request.first(u"Requestnum"));
        set("txtAdmNo", request.first(u"IdNum"));
        set("txtTransDate", mdy(request.first(u"TransDate")));
        // The request carries no age or civil status: the patient's record gives them.
        const Rows patient = CurrentConnection().callProc(
            QStringLiteral("RADIOLOGY..spRadio_PatientInfo"), { request.first(u"HospNum") });
        // The request's value wins when it has the column and the text is not empty; otherwise the
        // patient's record supplies it. The column is tested first because a request may come
        // without it.
        const auto value = [&](QStringView column) {
            return request.hasColumn(column) && !request.first(column).isEmpty() ? request.first(column)
                                                                                 : patient.first(column);
        };
        set("txtBirth", mdy(value(u"BirthDate")));
        set("txtAge", value(u"Age"));
        // Only an exact M or F checks a button; with other text both stay as they were.
        const QString sex = value(u"Sex");
        if (sex == QLatin1String("M"))
            m_sex.at(0)->setChecked(true);
        else if (sex == QLatin1String("F"))
            m_sex.at(1)->setChecked(true);
        const QString civil = value(u"CivilStatus").trimmed();
        // A blank status counts as 1, Single. A stored 2 checks Married, while 7 lies outside the
        // six buttons and checks none.
        const int index = civil.isEmpty() ? 1 : int(Vb::Val(civil));
        if (index >= 0 && index < m_civil.size())
            m_civil.at(index)->setChecked(true);
    } catch (const RadError &e) {
        Ui::MsgBox(e.description());
    }
}
