#pragma once

#include <QString>

namespace Vb {

// A stored date and time ("2015-05-30 14:05:00") as the windows show one where no other form is
// asked for: month/day/year and the 12-hour time ("05/30/2015 02:05 PM"), the date alone at
// midnight. Text that is no stored date comes back as it is.
QString ShownDateTime(const QString &stored);

} // namespace Vb
