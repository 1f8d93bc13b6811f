#pragma once
// File open and save dialogs. Filters are written as "text|patterns|text|
// patterns"; the texts are shown as they stand and a pattern "*.*" means
// every file. The chosen full path stays in fileName for the next use.

#include <QString>
#include <QStringList>

class QWidget;

class FileDialog {
public:
    enum class Mode { Open, Save };

    FileDialog(Mode mode, QString filter, QString defaultExtension = {},
               bool askBeforeReplacing = false);

    QString fileName;

    // Runs the dialog modally; false when the user cancelled it.
    bool execute(QWidget* parent);

    // Qt's name filters for a filter of texts and patterns.
    static QStringList nameFilters(const QString& filter);

private:
    Mode mode_;
    QString filter_;
    QString defaultExtension_;
    bool askBeforeReplacing_;
};
