#pragma once
// The pictures of the main window's buttons, given by the buttons' names.

class QWidget;

// Gives every speed button under window that has a picture its glyph.
void applyGlyphs(QWidget* window);
