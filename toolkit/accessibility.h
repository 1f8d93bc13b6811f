#pragma once
// What screen readers see of the toolkit's widgets, through Qt's own
// accessibility: Qt derives a widget's role from its class, and our panels,
// status bar and speed buttons would otherwise pass for windows, fillers and
// nameless buttons.

// Installs the interfaces for our widget classes; once is enough, more calls
// do nothing. A window that is a plain widget of ours (see below) becomes a
// window, a Panel a named group, the StatusBar a status bar, a NoticeLabel a notification, a
// StringGrid a table whose cells take the grid's focus and visibility, a
// SpeedButton or BitButton a button named by its caption or else its hint,
// whose actions click it and report its key, and a QLineEdit or SpinEdit a
// field that reads to its end (toolkit/accessible_field), announced focused
// before its caret and selection move.
void installAccessibleInterfaces();

// A top-level class built on a plain QWidget is a window to screen readers
// when it says so, with Q_CLASSINFO("zelvikAccessibleWindow", "true") (moc
// reads the literal).
inline constexpr char kWindowClassInfo[] = "zelvikAccessibleWindow";
