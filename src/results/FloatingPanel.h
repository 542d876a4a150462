#pragma once

class QWidget;

namespace FloatingPanel {

// A panel that floats over its window, out of the window's layout, grows with its lists after it
// was placed (rows read, columns widened to their values, a larger font): it is moved back within
// the window whenever it shows, moves or grows, as little as that takes.
void keepWithinWindow(QWidget *panel);

} // namespace FloatingPanel
