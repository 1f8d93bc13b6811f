#pragma once
// A table's or list's header whose captions are measured in its own font.
// Qt measures them in bold, for the sections it highlights; ours never are,
// and the bold font would be loaded at start for nothing.

#include <QHeaderView>

class HeaderView : public QHeaderView {
public:
    using QHeaderView::QHeaderView;

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
};
