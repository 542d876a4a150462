/*
 * Gives two staff pick lists one shared window, with the differences left to virtual methods. The
 * base class owns the search box, the grid and the total, and LoadList takes its rows from the
 * derived class's search(). The derived class also says whether an empty result clears the grid
 * and which column holds the code. cmdSelect_Click stores the picked pair before it accepts the
 * dialog, so the opener can read both values once the modal call returns.
 */
#include "frmSearchRadTech.h"

#include "Departments.h"
#include "Pickers.h"
#include "RadError.h"
#include "ReadableValues.h"
#include "RowsModel.h"
#include "SqlConnection.h"
#include "Ui.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Twips to pixels at 96 pixels to the inch: 1440 / 96 is 15.
constexpr int RadTechTwipsPerPixel = 15;
} // namespace

StaffPickList::StaffPickList(QWidget *parent, const QString &name, const QString &heading, bool searchAsTyped)
    : QDialog(parent)
{
    setObjectName(name);
    setWindowFlags(windowFlags() & ~Qt::WindowMinMaxButtonsHint);
    auto *lblHeading = new QLabel(heading);
    lblHeading->setObjectName(QStringLiteral("Label6"));
    m_txtSearch = new QLineEdit;
    m_txtSearch->setObjectName(QStringLiteral("txtSearch"));
    auto *cmdSearch = PickList::makeButton(QStringLiteral("Search"), "cmdSearch");
    m_grid = RowsView::make(QStringLiteral("grdSelect"), this);
    Ui::keepColumnsInSight(m_grid);
    Ui::showsRows(m_grid);
    m_lblTotal = new QLabel(QStringLiteral("Total Records Listed :  0"));
    m_lblTotal->setObjectName(QStringLiteral("lblTotal"));
    const auto [cmdSelect, cmdClose] = PickList::makeSelectClose(
        this, m_grid, [this] { cmdSelect_Click(); }, [this] { reject(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblHeading);
    auto *searchFrame = new QGroupBox(QStringLiteral("Search"));
    auto *searchRow = new QHBoxLayout(searchFrame);
    searchRow->addWidget(m_txtSearch, 1);
    searchRow->addWidget(cmdSearch);
    layout->addWidget(searchFrame);
    auto *listFrame = new QGroupBox(QStringLiteral("Records List"));
    auto *listColumn = new QVBoxLayout(listFrame);
    listColumn->addWidget(m_grid);
    listColumn->addWidget(m_lblTotal);
    layout->addWidget(listFrame, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);
    resize(480, 420);

    m_txtSearch->installEventFilter(this);
    // textEdited comes only from the user's typing, so setSearchText and Form_Load can set the box
    // without starting a search. Lists built without searchAsTyped wait for the Search button or
    // Enter.
    if (searchAsTyped)
        connect(m_txtSearch, &QLineEdit::textEdited, this, [this] { LoadList(); });
    connect(cmdSearch, &QPushButton::clicked, this, [this] { LoadList(); });
}

void StaffPickList::setSearchText(const QString &text)
{
    // The text is kept apart from the box because Form_Load puts it back, replacing what the user
    // typed earlier. searchText() therefore returns the opener's text, not the current contents of
    // the box.
    m_searchText = text;
    m_txtSearch->setText(text);
}

void StaffPickList::Form_Load()
{
    m_txtSearch->setText(m_searchText);
    // Searches at once, even with an empty text; what an empty text matches is up to the
    // procedure.
    LoadList();
}

void StaffPickList::LoadList()
{
    Rows found;
    try {
        found = search(m_txtSearch->text().trimmed());
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical);
        // After a failed search the earlier rows and their total stay as they were, still in step
        // with each other.
        return;
    }
    // The technologists' list returns here and keeps both its rows and its total. The
    // radiologists' list goes on, so its grid is filled with the empty result and the total reads
    // 0.
    if (found.isEmpty() && !clearWhenNothingFound())
        return;
    PickList::fill(m_grid, found);
    m_lblTotal->setText(QStringLiteral("Total Records Listed :  %1").arg(found.count()));
}

QString StaffPickList::total() const
{
    return m_lblTotal->text();
}

void StaffPickList::cmdSelect_Click()
{
    const RowsModel *model = RowsView::model(m_grid);
    const int row = RowsView::currentRow(m_grid);
    // Nothing listed: nothing to write.
    if (row < 0 || model->columnCount() < 2)
        return;
    // The code and the name share columns 0 and 1, so 1 - codeColumn() is the other one: code
    // column 0 puts the name in 1, code column 1 puts it in 0. An override may return only 0 or 1;
    // a 2 would ask for column -1 and give an empty name.
    m_code = model->index(row, codeColumn()).data().toString();
    m_name = model->index(row, 1 - codeColumn()).data().toString();
    accept();
}

bool StaffPickList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_txtSearch && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Down moves from the box into the rows; Enter searches again and does not pick, unlike
        // the Select button. Both are consumed, so Enter cannot also press a default button of the
        // dialog.
        if (key == Qt::Key_Down) {
            m_grid->setFocus();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            LoadList();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

frmSearchRadTech::frmSearchRadTech(QWidget *parent)
    : StaffPickList(parent, QStringLiteral("frmSearchRadTech"),
        QStringLiteral("Search Radiographer (Rad.Tech.)  "), false)
{
    setWindowTitle(QStringLiteral("Search Radiographer"));
}

Rows frmSearchRadTech::search(const QString &text) const
{
    const Rows found
        = CurrentConnection().callProc(QStringLiteral("Radiology..spRadio_SelectRadTech"), { text });
    // The code column is narrow: 1000 / 15 gives 66 pixels. search() is const, yet it may do this
    // because the grid is reached through a pointer.
    grid()->setColumnWidth(0, 1000 / RadTechTwipsPerPixel);
    return found;
}

frmSearchRadTechRMaster::frmSearchRadTechRMaster(QWidget *parent)
    : StaffPickList(
        parent, QStringLiteral("frmSearchRadTechRMaster"), QStringLiteral("Search Radiologist    "), true)
{
    setWindowTitle(QStringLiteral("Search Radiologist"));
}

Rows frmSearchRadTechRMaster::search(const QString &text) const
{
    const Rows found = CurrentConnection().callProc(
        QStringLiteral("Radiology..spRadio_SearchRadiologists"), { QStringLiteral("3"), text });
    // Here the first column holds names, so it is wider: 3000 / 15 gives 200 pixels.
    grid()->setColumnWidth(0, 3000 / RadTechTwipsPerPixel);
    return found;
}
