#pragma once

#include "Rows.h"

#include <QString>
#include <functional>

class SqlConnection;

// The file numbers a department gave: the last one and the lists of the enquiry's display types
// (0 recent issuance, 1 sorted by number, 2 searched by number, 3 searched by patient).
namespace FileNumberEnquiry {
// The last number given; empty before the first.
QString lastNumber(const SqlConnection &c, const QString &revenueId);
// The list of a display type in batches of rows (offset: the rows before the batch).
std::function<Rows(int offset)> list(const QString &sectionGType, int displayType, const QString &search);
} // namespace FileNumberEnquiry
