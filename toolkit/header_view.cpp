/*
 * Measures a section from its caption and the header's own font metrics, and leaves the final size
 * to the style.
 */
#include "header_view.h"

#include <QStyleOptionHeader>

QSize HeaderView::sectionSizeFromContents(int logicalIndex) const
{
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.section = logicalIndex;
    if (model())
        option.text = model()->headerData(logicalIndex, orientation()).toString();
    option.fontMetrics = fontMetrics();
    return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
}
