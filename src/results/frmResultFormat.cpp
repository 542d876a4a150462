/*
 * Fills a one-column list from RADIOLOGY.tbRadioResultFormat and turns a double-click into a
 * program-wide setting. The constructor only builds the widgets and wires the double-click;
 * Form_Load has to be called separately to apply the stored colours and load the rows. The choice
 * travels through the shared Globals object, not through a dialog result, so the opener gets no
 * direct answer.
 */
#include "frmResultFormat.h"

#include "ColorScheme.h"
#include "Departments.h"
#include "Globals.h"
#include "RadError.h"
#include "RowsModel.h"
#include "SqlConnection.h"
#include "Ui.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

frmResultFormat::frmResultFormat(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmResultFormat"));
    setWindowTitle(QStringLiteral("Result Format"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    auto *layout = new QVBoxLayout(this);
    m_band = new QWidget;
    m_band->setObjectName(QStringLiteral("Shape2"));
    m_band->setAutoFillBackground(true);
    QPalette band = m_band->palette();
    band.setColor(QPalette::Window, QColor(0xFF, 0xC0, 0xC0));
    m_band->setPalette(band);
    auto *bandLayout = new QVBoxLayout(m_band);
    m_title = new QLabel(QStringLiteral("Result Format"));
    m_title->setObjectName(QStringLiteral("Label6"));
    m_title->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Arial"), 12);
    font.setBold(true);
    m_title->setFont(font);
    QPalette text = m_title->palette();
    text.setColor(QPalette::WindowText, QColor(0xCA, 0x79, 0x31));
    m_title->setPalette(text);
    bandLayout->addWidget(m_title);
    layout->addWidget(m_band);
    m_list = RowsView::make(QStringLiteral("grdResultFormat"));
    m_list->horizontalHeader()->hide();
    layout->addWidget(m_list, 1);
    // Integer division gives a fixed size of 265 by 227 pixels.
    setFixedSize(3975 / 15, 3405 / 15);
    connect(m_list, &QTableView::doubleClicked, this, [this] { grdResultFormat_DblClick(); });
}

void frmResultFormat::Form_Load()
{
    if (ColorScheme::enabled()) {
        const ColorScheme scheme = ColorScheme::stored();
        ColorScheme::paintBackground(this, scheme.back);
        ColorScheme::paintBackground(m_band, scheme.band);
        ColorScheme::paintText(m_title, scheme.other);
    }
    try {
        const Rows rows = CurrentConnection().query(
            QStringLiteral("SELECT * FROM RADIOLOGY.tbRadioResultFormat ORDER BY Format"));
        // With no formats the column setup below is skipped along with the fill.
        if (rows.isEmpty())
            return;
        RowsView::model(m_list)->setRows(rows);
        // Only the format's second column shows; the first is what a choice hands over.
        for (int c = 0; c < rows.columns().size(); ++c)
            m_list->setColumnHidden(c, c != 1);
        // The column work follows setRows because the column count comes from the loaded rows;
        // 4500 / 15 makes this one 300 pixels wide.
        m_list->setColumnWidth(1, 4500 / 15);
    } catch (const RadError &e) {
        Ui::MsgBox(e.description());
    }
}

void frmResultFormat::grdResultFormat_DblClick()
{
    const RowsModel *model = RowsView::model(m_list);
    const int row = RowsView::currentRow(m_list);
    if (row < 0)
        return;
    // The view's row is mapped to its place in the loaded rows before reading. Field 0 can be read
    // although its column is hidden, since hiding affects only the view.
    G().gSectionGType = model->rows().text(model->sourceRow(row), 0);
}
