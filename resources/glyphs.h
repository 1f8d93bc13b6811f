#pragma once
// The program's pictures: the glyphs of the main window's buttons, given by
// the buttons' names, and the program icon.

class QPixmap;
class QWidget;

// Gives every speed button under window that has a picture its glyph, with
// as many images as the button shows looks. Buttons not present are skipped.
void applyGlyphs(QWidget* window);

// The program icon, 32 x 32.
QPixmap programIcon();
