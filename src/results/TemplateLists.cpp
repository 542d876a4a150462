/*
 * Helpers for template lists that keep no state between calls: one formats the grid, one
 * normalises a code, one fetches a template's text.
 */
#include "TemplateLists.h"

#include "Departments.h"
#include "Rows.h"
#include "RowsModel.h"
#include "SqlConnection.h"

#include <QHeaderView>
#include <QTableView>

namespace TemplateLists {

void format(QTableView *list)
{
    QHeaderView *header = list->horizontalHeader();
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    // An empty list has no first row to select.
    if (RowsView::model(list)->rowCount() > 0)
        RowsView::setCurrentRow(list, 0, 0);
    // Whole-number division: 300 and 66 pixels.
    list->setColumnWidth(0, 4500 / 15);
    list->setColumnWidth(1, 1000 / 15);
}

QString choiceCode(const QString &code)
{
    bool number = false;
    // " 007 " becomes "7"; "40000" does not fit a short, so it comes back unchanged, as do
    // letters.
    const short value = code.trimmed().toShort(&number);
    return number ? QString::number(value) : code;
}

bool storedText(const QString &code, const QString &revenueId, QString &text)
{
    const Rows found = CurrentConnection().query(QStringLiteral("SELECT Interpretation FROM "
                                                                "RADIOLOGY.tbRadInterpretations "
                                                                "WHERE Code = ? AND RevenueID = ?"),
        { code, revenueId });
    // The caller's text is left untouched when nothing is found.
    if (found.isEmpty())
        return false;
    text = found.text(0, 0);
    return true;
}

} // namespace TemplateLists
