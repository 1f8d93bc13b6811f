#include "frmrozdelsms_u.h"

Tfrmrozdel* frmrozdel = nullptr;

Tfrmrozdel::Tfrmrozdel(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmrozdel"));
    setWindowTitle(QStringLiteral("ZELvik - Rozdeť SMS"));
    setFixedSize(304, 127);
}
