#pragma once
// The program's pictures: the glyphs of the main window's buttons, given by
// the buttons' names, and the program icon.

#include <QtGlobal>

class QIcon;
class QPixmap;
class QWidget;

// Gives every speed button under window that has a picture its glyph, with
// as many images as the button shows looks. Buttons not present are skipped.
// The glyphs are built at the window's pixel ratio, or at the one given.
void applyGlyphs(QWidget* window);
void applyGlyphs(QWidget* window, qreal ratio);

// The program icon, 32 x 32, at the screen's pixel ratio.
QPixmap programIcon();

// The program icon for the windows and the taskbar: 32 and 64 pixels.
QIcon programWindowIcon();
