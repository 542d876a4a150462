/*
 * Asks the database for a department's last file number and wraps the enquiry's list procedure in
 * a function that fetches one batch at a time, the display type being passed on as text.
 */
#include "FileNumberEnquiry.h"

#include "Pickers.h"
#include "SqlConnection.h"

namespace FileNumberEnquiry {

QString lastNumber(const SqlConnection &c, const QString &revenueId)
{
    return c.callProc(QStringLiteral("RADIOLOGY..spRadio_LastFileNum"), { revenueId }).first(u"FileNum");
}

std::function<Rows(int offset)> list(const QString &sectionGType, int displayType, const QString &search)
{
    return PickList::procedureBatches(QStringLiteral("RADIOLOGY..spRadio_ListFileNum"),
        { sectionGType, QString::number(displayType), search });
}

} // namespace FileNumberEnquiry
