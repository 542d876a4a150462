/*
 * Lists the discharge notices of the current department and lets the user pick one admission.
 * Form_Load settles the department, then loadList fills the tree with one row for each notice.
 * Choosing a row stores its admission number and asks whether that admission has pending requests;
 * only when it has none does the dialog mark the choice valid and accept. A caller reads IdNum and
 * Valid after the dialog closes and must go by Valid, since a refused choice leaves the number
 * filled in.
 */
#include "frmDischargeNotice.h"

#include "BusyCursor.h"
#include "DepartmentOptions.h"
#include "Departments.h"
#include "DischargeNotices.h"
#include "Globals.h"
#include "NoticeIcons.h"
#include "Pickers.h"
#include "RadError.h"
#include "ReadableValues.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "UserAction.h"
#include "Vb.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QString NoticeHasPending = QStringLiteral(
    "Sorry, but you cannot clear patient with pending requests.\nPlease process the request/s first.");

// Text that does not parse to a valid date gives an empty cell, not an error.
QString noticeTime(const QString &stored)
{
    const QDateTime t = Vb::ParseIso(stored);
    return t.isValid() ? Vb::FormatDateTimeText(t) : QString();
}

// Draws from the same NoticeIcons keys as the rows, so the legend and the list show the same
// pictures.
QLabel *legendPicture(const char *name, const QString &key)
{
    auto *picture = new QLabel;
    picture->setObjectName(QLatin1String(name));
    picture->setPixmap(NoticeIcons::icon(key).pixmap(16, 16));
    return picture;
}
} // namespace

frmDischargeNotice::frmDischargeNotice(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDischargeNotice"));
    setWindowTitle(QStringLiteral("Discharge Notice"));
    auto *body = new QVBoxLayout(this);
    const PickList::Band band = PickList::makeBand(QStringLiteral("Discharge Notice"));
    body->addWidget(band.band);
    auto *departments = new QHBoxLayout;
    m_departments = DepartmentOptions::make(departments, this, [this](int i) { optDepartment_Click(i); });
    departments->addStretch();
    body->addLayout(departments);

    m_list = new QTreeWidget;
    m_list->setObjectName(QStringLiteral("lvwRequest"));
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setAllColumnsShowFocus(true);
    body->addWidget(m_list, 1);
    Ui::keepColumnsInSight(m_list);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this,
        UserAction::guarded(this, &frmDischargeNotice::cmdSelect_Click));

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Legend:")));
    bottom->addWidget(legendPicture("imgOpen", QStringLiteral("open")));
    bottom->addWidget(new QLabel(QStringLiteral("Not Cleared")));
    bottom->addWidget(legendPicture("imgClear", QStringLiteral("clear")));
    bottom->addWidget(new QLabel(QStringLiteral("Cleared")));
    bottom->addStretch();
    auto *select = new QPushButton(QStringLiteral("&Select"));
    select->setObjectName(QStringLiteral("cmdSelect"));
    auto *close = new QPushButton(QStringLiteral("&Close"));
    close->setObjectName(QStringLiteral("cmdClose"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the list
    // could then press one of them.
    for (QPushButton *b : { select, close }) {
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    body->addLayout(bottom);
    connect(
        select, &QPushButton::clicked, this, UserAction::guarded(this, &frmDischargeNotice::cmdSelect_Click));
    connect(close, &QPushButton::clicked, this, &frmDischargeNotice::cmdClose_Click);
    PickList::applyColourScheme(this, band);
    resize(Vb::TwipsToPixels(11500), Vb::TwipsToPixels(6000));
}

// With unified sections the current department's option is checked and its click handler loads the
// list, hence the early return. With unified sections off, or no option matched (position 0), the
// list is loaded for the department already current.
void frmDischargeNotice::Form_Load()
{
    if (G().gUnifiedSections) {
        int position = 0;
        UserAction::run(
            [this, &position] { position = DepartmentOptions::fillAndCheckCurrent(m_departments); });
        if (position >= 1) {
            UserAction::run([this, position] { optDepartment_Click(position); });
            return;
        }
    }
    loadList();
}

void frmDischargeNotice::loadList()
{
    // The earlier choice goes first, because the rows it was made from are about to be removed.
    m_idNum.clear();
    m_valid = false;
    BusyCursor busy;
    m_list->clear();
    // cmdSelect_Click takes the admission number from column 2, "Adm. #", so a change in this
    // order must be made there too.
    m_list->setHeaderLabels({ QStringLiteral("Patient"), QStringLiteral("Room"), QStringLiteral("Adm. #"),
        QStringLiteral("Discharge Nurse"), QStringLiteral("Notice Time") });
    m_list->setColumnWidth(0, Vb::TwipsToPixels(3000));
    m_list->setColumnWidth(4, Vb::TwipsToPixels(2100));
    try {
        const Rows rows = DischargeNotices::list(CurrentConnection(), G().gRevenueID);
        for (int i = 0; i < rows.count(); ++i) {
            auto *item = new QTreeWidgetItem(m_list,
                { rows.text(i, u"PatientName"), rows.text(i, u"RoomID"), rows.text(i, u"IdNum"),
                    rows.text(i, u"DischargeNurse"), noticeTime(rows.text(i, u"NoticeDate")) });
            // A null ClearDate means the notice still waits; any stored value counts as cleared.
            item->setIcon(0,
                NoticeIcons::icon(
                    rows.isNull(i, u"ClearDate") ? QStringLiteral("open") : QStringLiteral("clear")));
        }
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
    }
}

bool frmDischargeNotice::CheckPending(const QString &admission) const
{
    return DischargeNotices::hasPending(CurrentConnection(), admission, G().gRevenueID);
}

// Positions count from 1, so 1 picks the first button in m_departments. The switch comes before
// loadList, which lists the department that G().gRevenueID names.
void frmDischargeNotice::optDepartment_Click(int index)
{
    if (index < 1 || index > m_departments.size())
        return;
    DepartmentOptions::switchTo(m_departments.at(index - 1));
    loadList();
}

void frmDischargeNotice::cmdSelect_Click()
{
    QTreeWidgetItem *item = m_list->currentItem();
    // An item can be current without being selected, so both are tested; with no chosen row the
    // dialog simply stays open.
    if (!item || !item->isSelected())
        return;
    m_idNum = item->text(2);
    try {
        // All three names lead to CheckPending, and the first true answer ends the chain.
        if (CheckPending(m_idNum) || CheckPendingCT(m_idNum) || CheckPendingUL(m_idNum)) {
            Ui::MsgBox(NoticeHasPending, Ui::Information, QStringLiteral("With Pending"));
            m_valid = false;
            return;
        }
    } catch (const RadError &e) {
        // A check that fails refuses the choice just as a pending request does: the dialog stays
        // open and Valid is false.
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
        m_valid = false;
        return;
    }
    m_valid = true;
    accept();
}

void frmDischargeNotice::cmdClose_Click()
{
    // An earlier refused choice may have left its number here, so both results are emptied before
    // the dialog closes.
    m_idNum.clear();
    m_valid = false;
    reject();
}
