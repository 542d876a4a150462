/*
 * Lets the user pick one row from a list of films or result formats. Form_Load puts the incoming
 * FormatID in the search box and LoadList queries with that text, so the properties must be set
 * before Form_Load runs. Select copies the chosen row back into the same properties and accepts;
 * Cancel rejects without touching them.
 */
#include "frmSearchFormFormats.h"

#include "ColorScheme.h"
#include "Departments.h"
#include "FormFormats.h"
#include "Globals.h"
#include "RadError.h"
#include "ReadableValues.h"
#include "RowsModel.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Vb.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

frmSearchFormFormats::frmSearchFormFormats(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSearchFormFormats"));
    setWindowTitle(QStringLiteral("Search"));
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("txtSearch"));
    m_list = RowsView::make(QStringLiteral("grdList"), this);
    Ui::keepColumnsInSight(m_list);
    auto *select = new QPushButton(QStringLiteral("&Select"));
    select->setObjectName(QStringLiteral("cmdSelect"));
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"));
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // Buttons in a QDialog are auto-default unless told otherwise, so Enter in the search box
    // would press Select. Both are switched off to prevent that.
    select->setAutoDefault(false);
    cancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(select);
    buttons->addWidget(cancel);
    auto *main = new QVBoxLayout(this);
    main->addWidget(m_search);
    main->addWidget(m_list, 1);
    main->addLayout(buttons);
    resize(Vb::TwipsToPixels(5000), Vb::TwipsToPixels(4500));

    connect(select, &QPushButton::clicked, this, &frmSearchFormFormats::cmdSelect_Click);
    connect(cancel, &QPushButton::clicked, this, &frmSearchFormFormats::cmdCancel_Click);
    connect(m_list, &QTableView::doubleClicked, this, &frmSearchFormFormats::cmdSelect_Click);
}

void frmSearchFormFormats::Form_Load()
{
    if (ColorScheme::enabled()) {
        const ColorScheme scheme = ColorScheme::stored();
        ColorScheme::paintBackground(this, scheme.back);
    }
    // The text must be set before LoadList, which reads its search value from this box.
    m_search->setText(FormatID);
    LoadList();
}

void frmSearchFormFormats::LoadList()
{
    const Globals &g = G();
    RowsModel *model = RowsView::model(m_list);
    // Cleared before the query, so an empty result or an error leaves an empty list instead of old
    // rows.
    model->clear();
    try {
        const SqlConnection &c = CurrentConnection();
        // Every Criteria other than "FILMS" lists formats. Films are looked up by section form,
        // formats by revenue ID.
        const Rows rows = Criteria == QLatin1String("FILMS")
            ? c.callProc(
                QStringLiteral("RADIOLOGY..spRadio_SearchFilms"), { g.gSectionForm, m_search->text() })
            : FormFormats::list(c, g.gRevenueID, m_search->text(), false);
        if (rows.isEmpty())
            return;
        model->setRows(rows);
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical);
        return;
    }
    // A width of 0 hides the column, here the first one. Columns past the fourth keep their
    // default width, and the i < 4 tests keep the index inside the array.
    const int widths[] = { 0, 1000, 3000, 100 };
    for (int i = 0; i < model->columnCount(); ++i) {
        if (i < 4 && widths[i] == 0)
            m_list->setColumnHidden(i, true);
        else if (i < 4)
            m_list->setColumnWidth(i, Vb::TwipsToPixels(widths[i]));
    }
}

void frmSearchFormFormats::cmdSelect_Click()
{
    const RowsModel *model = RowsView::model(m_list);
    const int row = model->sourceRow(RowsView::currentRow(m_list));
    // A list that found nothing has no row to take: the caller keeps its values.
    if (row >= 0 && model->rows().columns().size() >= 3) {
        // Column 2 holds the name and column 1 the ID, hence the test for at least three columns.
        FormatName = model->rows().text(row, 2);
        FormatID = model->rows().text(row, 1);
    }
    accept();
}

void frmSearchFormFormats::cmdCancel_Click()
{
    reject();
}
