/*
 * Shows a request's verified versions in two frames floating over the result entry window.
 * setRequest must come before LoadVersionList, which fills the grid; a double-click there reads
 * the version's number, opens it, fills the version frame and locks the entry area and the button
 * bar. The window's own reason panel is borrowed to show the version's reason, so its buttons,
 * enabled state and contents are put back on closing. Closing the version frame leaves the entry
 * locked; closing the list unlocks it.
 */
#include "ResultVersionsPanel.h"

#include "Departments.h"
#include "FloatingPanel.h"
#include "RadError.h"
#include "ReadableValues.h"
#include "ResultStateMachine.h"
#include "ResultVersions.h"
#include "RichText.h"
#include "RowsModel.h"
#include "RtfWriter.h"
#include "Ui.h"
#include "Vb.h"

#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

ResultVersionsPanel::ResultVersionsPanel(QDialog *window, const ResultEntryControls &controls)
    : QObject(window)
    , m_window(window)
    , m_controls(controls)
{
    setObjectName(QStringLiteral("versionsPanel"));
    m_view = new QPushButton(QStringLiteral("View Versions"), window);
    m_view->setObjectName(QStringLiteral("cmdView"));
    connect(m_view, &QPushButton::clicked, this, &ResultVersionsPanel::cmdView_Click);

    // The list floats over the window, above the button bar.
    m_list = new QFrame(window);
    m_list->setObjectName(QStringLiteral("pctPrevious"));
    m_list->setFrameShape(QFrame::Box);
    m_list->setAutoFillBackground(true);
    auto *l = new QVBoxLayout(m_list);
    auto *title = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Verified Results"), m_list);
    label->setObjectName(QStringLiteral("Label27"));
    title->addWidget(label, 1);
    auto *close = new QPushButton(QStringLiteral("Close"), m_list);
    close->setObjectName(QStringLiteral("imgClosePrevious"));
    connect(close, &QPushButton::clicked, this, &ResultVersionsPanel::imgClosePrevious_Click);
    title->addWidget(close);
    l->addLayout(title);
    m_grid = RowsView::make(QStringLiteral("grdVersions"), m_list);
    l->addWidget(m_grid);
    connect(m_grid, &QTableView::clicked, this, [this] { grdVersions_Click(); });
    connect(m_grid, &QTableView::doubleClicked, this, [this] { grdVersions_DblClick(); });
    // The list grows with its versions' columns and keeps its rows at any font.
    l->setSizeConstraint(QLayout::SetMinimumSize);
    Ui::showsRows(m_grid);
    Ui::keepColumnsInSight(m_grid);
    FloatingPanel::keepWithinWindow(m_list);
    m_list->resize(380, 200);
    m_list->hide();

    m_version = new QFrame(window);
    m_version->setObjectName(QStringLiteral("pctResultVersion"));
    m_version->setFrameShape(QFrame::Box);
    m_version->setAutoFillBackground(true);
    auto *v = new QGridLayout(m_version);
    v->addWidget(new QLabel(QStringLiteral("Verifier : "), m_version), 0, 0);
    m_verifier = new QLineEdit(m_version);
    m_verifier->setObjectName(QStringLiteral("txtVerifier"));
    m_verifier->setReadOnly(true);
    v->addWidget(m_verifier, 0, 1);
    v->addWidget(new QLabel(QStringLiteral("Date Verified : "), m_version), 0, 2);
    m_verifyDate = new QLineEdit(m_version);
    m_verifyDate->setObjectName(QStringLiteral("txtDateVerification"));
    m_verifyDate->setReadOnly(true);
    v->addWidget(m_verifyDate, 0, 3);
    m_text = new QTextEdit(m_version);
    m_text->setObjectName(QStringLiteral("txtPrevResult"));
    m_text->setReadOnly(true);
    v->addWidget(m_text, 1, 0, 1, 4);
    auto *print = new QPushButton(QStringLiteral("Print Result"), m_version);
    print->setObjectName(QStringLiteral("cmdPrintVersion"));
    // Signal joined to signal: the click is passed on to whoever listens to the panel.
    connect(print, &QPushButton::clicked, this, &ResultVersionsPanel::cmdPrintVersionClicked);
    v->addWidget(print, 2, 2);
    auto *closeVersion = new QPushButton(QStringLiteral("Close"), m_version);
    closeVersion->setObjectName(QStringLiteral("cmdCloseVersion"));
    connect(closeVersion, &QPushButton::clicked, this, &ResultVersionsPanel::cmdCloseVersion_Click);
    v->addWidget(closeVersion, 2, 3);
    m_version->resize(620, 380);
    m_version->hide();
}

void ResultVersionsPanel::setRequest(const QString &requestNum, const QString &sectionForm)
{
    // Only stores the values; the grid is not read again until LoadVersionList runs.
    m_requestNum = requestNum;
    m_sectionForm = sectionForm;
}

QString ResultVersionsPanel::versionRtf() const
{
    // Written from the text box itself, so once a close has cleared the box no version text is
    // left in it.
    return RtfWriter::write(*m_text->document());
}

void ResultVersionsPanel::LoadVersionList()
{
    // A database error leaves here, before the grid has changed.
    const Rows rows = ResultVersions::list(CurrentConnection(), m_sectionForm, m_requestNum);
    RowsView::model(m_grid)->setRows(rows);
    // Comes after setRows because a header ignores a width given for a column it does not have
    // yet.
    FormatVersionsGrid();
    if (rows.isEmpty())
        m_view->setEnabled(false);
}

void ResultVersionsPanel::FormatVersionsGrid()
{
    // In twips, in the order Version, Verify Date, Verified By.
    static const int widths[] = { 700, 2000, 2500 };
    for (int c = 0; c < 3; ++c)
        m_grid->setColumnWidth(c, Vb::TwipsToPixels(widths[c]));
}

void ResultVersionsPanel::cmdView_Click()
{
    // isHidden reads the frame's own state, so the answer does not depend on whether the window
    // itself is on screen.
    if (!m_list->isHidden()) {
        m_list->hide();
        m_view->setText(QStringLiteral("View Versions"));
        return;
    }
    // Just above the button bar, beside the button, at the size its columns give it.
    m_list->layout()->activate();
    // The height is right only after the layout has been activated. With the bar at 600 and a list
    // 200 high, the list's top is 400.
    const int top = m_controls.buttons->y() - m_list->height();
    // Mapped to the window's coordinates, since the button's own x counts from whatever widget
    // holds it.
    const int left = m_view->mapTo(m_window, QPoint()).x() + m_view->width();
    m_list->move(left, top);
    m_list->show();
    m_list->raise();
    m_view->setText(QStringLiteral("Hide Versions"));
}

void ResultVersionsPanel::grdVersions_Click()
{
    m_list->raise();
}

void ResultVersionsPanel::grdVersions_DblClick()
{
    m_list->raise();
    const RowsModel *model = RowsView::model(m_grid);
    const int shown = RowsView::currentRow(m_grid);
    if (shown < 0)
        return;
    // The grid's row is turned into an index of the underlying rows before the number is read from
    // column 0, the Version column.
    const QString number = model->rows().text(model->sourceRow(shown), 0);
    try {
        const std::optional<ResultVersions::Version> version
            = ResultVersions::open(CurrentConnection(), m_sectionForm, m_requestNum, number);
        if (!version) {
            Ui::MsgBox(QStringLiteral("No data selected."), Ui::OKOnly);
        } else {
            m_verifier->setText(version->resident);
            m_verifyDate->setText(version->verifyDate);
            RichText::load(*m_text->document(), version->interpretation);
            showReason(version->reason, version->reasonCategory);
            m_versionNumber = number;
            emit versionNumberChanged(number);
        }
    } catch (const RadError &e) {
        // A failed read ends here, so this call neither shows the version frame nor locks the
        // entry area.
        Ui::MsgBox(e.description(), Ui::OKOnly);
        return;
    }
    setReasonEditing(false);
    m_version->show();
    m_controls.reason->show();
    // Disabled also serves as a mark that the panel shows a version's reason;
    // imgClosePrevious_Click tests it.
    m_controls.reason->setEnabled(false);
    placeVersionAndReason();
    setEntryEnabled(false);
}

void ResultVersionsPanel::placeVersionAndReason()
{
    QFrame *reason = m_controls.reason;
    const int gap = 10;
    const int top = 20;
    // With a version frame of 620 by 380 and a reason 300 wide, both need 930. A window 1000 wide
    // puts the version at 35 and the reason at 665; one 900 wide puts the reason underneath, at
    // 410 from the top.
    const int both = m_version->width() + gap + reason->width();
    if (both <= m_window->width()) {
        const int left = (m_window->width() - both) / 2;
        m_version->move(left, top);
        reason->move(left + m_version->width() + gap, top);
    } else {
        // Under the version, at the window's left, clear of the versions list beside the button.
        m_version->move(gap, top);
        reason->move(gap, top + m_version->height() + gap);
    }
    m_version->raise();
}

void ResultVersionsPanel::cmdCloseVersion_Click()
{
    // The entry area stays locked and the version number stays set here; imgClosePrevious_Click
    // resets both.
    setReasonEditing(true);
    m_version->hide();
    m_controls.reason->hide();
    m_controls.reason->setEnabled(true);
    // The version's reason is not the reason of the next edit.
    clearReason();
    m_text->clear();
    m_view->setText(QStringLiteral("Show Versions"));
}

void ResultVersionsPanel::imgClosePrevious_Click()
{
    m_list->hide();
    // Must be read before the frame is hidden below, or it would always be false.
    const bool versionOpen = !m_version->isHidden();
    setReasonEditing(true);
    m_version->hide();
    QFrame *reason = m_controls.reason;
    // The reason panel is hidden and emptied only when it was showing a version. Otherwise it may
    // hold a reason being entered for an edit, and closing the list must leave that alone.
    if (versionOpen || !reason->isEnabled()) {
        reason->hide();
        clearReason();
    }
    reason->setEnabled(true);
    m_text->clear();
    // Cleared before the signal, so a listener that asks VersionNumber() also gets the empty
    // value.
    m_versionNumber.clear();
    emit versionNumberChanged(QString());
    setEntryEnabled(true);
    m_view->setText(QStringLiteral("View Versions"));
}

void ResultVersionsPanel::showReason(const QString &reason, const QString &category)
{
    m_controls.reasonRemark->setText(reason);
    const QList<QCheckBox *> &checks = m_controls.classification;
    QList<int> boxes;
    // The present ticks go in as 1 or 0, and the ticks are then set from what loadReasonCategory
    // leaves in the list. It must keep an entry for each check box, in the same order, as the loop
    // below indexes both together.
    for (const QCheckBox *check : checks)
        boxes << (check->isChecked() ? 1 : 0);
    ResultEntry::loadReasonCategory(category, boxes);
    for (int i = 0; i < checks.size(); ++i)
        checks.at(i)->setChecked(boxes.at(i) != 0);
}

void ResultVersionsPanel::clearReason()
{
    m_controls.reasonRemark->clear();
    // as_const keeps the loop from detaching, and so copying, the shared Qt list.
    for (QCheckBox *check : std::as_const(m_controls.classification))
        check->setChecked(false);
}

void ResultVersionsPanel::setReasonEditing(bool editing)
{
    m_controls.closeReason->setVisible(editing);
    m_controls.saveReason->setVisible(editing);
}

void ResultVersionsPanel::setEntryEnabled(bool enabled)
{
    // Disabling a container disables everything inside it. The list and version frames are
    // children of the window instead, so they can still be used and closed.
    m_controls.entry->setEnabled(enabled);
    m_controls.buttons->setEnabled(enabled);
}
