#include "glyphs.h"

void applyGlyphs(QWidget*) {}
