/*
 * Runs Qt's file dialog from a mode, a bar-separated filter and a default suffix. Each execute()
 * builds a fresh dialog, seeds it from fileName and writes the accepted choice back there. A
 * cancelled run leaves fileName untouched, so the next one starts again from the last accepted
 * choice.
 */
#include "file_dialog.h"

#include <QFileDialog>
#include <QFileInfo>

FileDialog::FileDialog(Mode mode, QString filter, QString defaultExtension, bool askBeforeReplacing)
    : mode_(mode)
    , filter_(std::move(filter))
    , defaultExtension_(std::move(defaultExtension))
    , askBeforeReplacing_(askBeforeReplacing)
{}

QStringList FileDialog::nameFilters(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList result;
    // Texts and patterns are taken in pairs, so a last text without patterns is dropped.
    // "Text|*.txt;*.csv|All|*.*" gives "Text (*.txt *.csv)" and "All (*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString& pattern : patterns)
            if (pattern.trimmed() == u"*.*")
                pattern = QStringLiteral("*");
        result.append(parts[i] + QStringLiteral(" (") + patterns.join(u' ') + u')');
    }
    return result;
}

bool FileDialog::execute(QWidget* parent)
{
    QFileDialog dialog(parent);
    dialog.setObjectName(mode_ == Mode::Open ? QStringLiteral("openDialog")
                                             : QStringLiteral("saveDialog"));
    dialog.setAcceptMode(mode_ == Mode::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // AnyFile accepts a name that does not exist, in Open mode as well.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !askBeforeReplacing_);
    dialog.setNameFilters(nameFilters(filter_));
    if (!defaultExtension_.isEmpty())
        dialog.setDefaultSuffix(defaultExtension_);
    if (!fileName.isEmpty()) {
        const QFileInfo info(fileName);
        dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName = QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
    return true;
}
