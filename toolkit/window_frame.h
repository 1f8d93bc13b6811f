#pragma once
// The frame a window manager will draw around a window, known before the
// window is first mapped. Qt learns the frame only once the window is on the
// screen; a window placed by its frame then would move in sight of the user.

#include <QMargins>

class QWidget;

// Asks the window manager for the frame it will give the window (X11:
// _NET_REQUEST_FRAME_EXTENTS) and waits a moment for the answer. The window
// must be created and not yet mapped: call it from the first show event.
// Null margins when there is no frame to expect: another platform, no window
// manager, or one that cannot tell or does not answer in time.
QMargins expectedFrameMargins(QWidget* window);
