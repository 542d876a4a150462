#pragma once

#include "Windows.h"

#include <QSize>
#include <functional>

class SqlConnection;

// Every window of the program opened the way its user first sees it, for a person or a test to
// look at without a display: on the offscreen platform, on the demo database, each window loaded
// with a typical record of the demo, every message box answered (No, else OK) and every window it
// opens of itself closed at once.
namespace WindowGallery {

// The smallest screen the program is used on.
constexpr QSize SmallScreen(1366, 768);

// Makes the program run on the offscreen platform with one screen of `size` at 96 dpi. Called
// before the application object is made.
void useOffscreenScreen(QSize size = SmallScreen);

// What window `name` is handed to show a typical record of the demo database with its day loaded
// (HospitalDb::loadDemoDay, as a new demo database has it); empty when it opens on its own.
// A name followed by a variant (one of demoVariants()) is the window handed another record.
Windows::Properties demoHandOver(const QString &name, const SqlConnection &c);

// The windows shown a second time with another record, as "<window> <variant>": the in-patient
// pick list, the film inventory of a request that leaves it narrow, and the patient pick list as
// the ledger opens it on one surname.
QStringList demoVariants();

// Opens the window over `owner` as the program does (modally, else modeless), calls `look` with
// it shown and closes it. False when the window did not show (it needs a hand-over, or it told
// the user why not). Message boxes and windows shown afterwards are answered the same way.
bool open(const QString &name, const Windows::Properties &handOver, QWidget *owner,
    const std::function<void(QWidget *window)> &look);

// Presses in turn each button and link of the shown window that opens a panel or a section within
// it, leaving alone those that close the window or act on its record (Save, Print, Delete, OK,
// Cancel …); calls `look` with the part while it shows, then hides the part again. Stops when a
// press closes the window.
void eachPanel(QWidget *window, const std::function<void(QWidget *part)> &look);

// Result entry's floating panels, each shown over the window in turn.
QStringList resultEntryPanels();

} // namespace WindowGallery
