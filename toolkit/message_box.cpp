/*
 * Builds the modal question and error boxes and the title the error box carries. askQuestion()
 * adds its own captioned buttons, remembers the answer each stands for and maps the pressed one
 * back; the requested button set decides which of them Enter and Esc press. showErrorBox() takes
 * its caption from applicationTitle(). Each box lives on the stack, and exec() blocks until it is
 * closed.
 */
#include "message_box.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

Answer askQuestion(QWidget* parent, const QString& text, BoxType type, BoxButtons buttons)
{
    const bool information = type == BoxType::Information;
    QMessageBox box(information ? QMessageBox::Information : QMessageBox::Question,
                    information ? QStringLiteral("Information") : QStringLiteral("Confirm"), text,
                    QMessageBox::NoButton, parent);
    // With Qt's automatic detection, a message holding something like markup would be shown as
    // rich text, its tags gone from view.
    box.setTextFormat(Qt::PlainText);

    struct Choice {
        Answer answer;
        QAbstractButton* button;
    };
    QVector<Choice> choices;
    auto add = [&](Answer answer, const QString& caption, QMessageBox::ButtonRole role) {
        choices.append({answer, box.addButton(caption, role)});
        return choices.back().button;
    };
    QAbstractButton* defaultButton = nullptr;
    QAbstractButton* escapeButton = nullptr;
    switch (buttons) {
    case BoxButtons::YesNoCancel:
        defaultButton = add(Answer::Yes, QStringLiteral("&Yes"), QMessageBox::YesRole);
        add(Answer::No, QStringLiteral("&No"), QMessageBox::NoRole);
        escapeButton = add(Answer::Cancel, QStringLiteral("Cancel"), QMessageBox::RejectRole);
        break;
    case BoxButtons::OkCancel:
        defaultButton = add(Answer::Ok, QStringLiteral("OK"), QMessageBox::AcceptRole);
        escapeButton = add(Answer::Cancel, QStringLiteral("Cancel"), QMessageBox::RejectRole);
        break;
    case BoxButtons::YesNo:
        defaultButton = add(Answer::Yes, QStringLiteral("&Yes"), QMessageBox::YesRole);
        escapeButton = add(Answer::No, QStringLiteral("&No"), QMessageBox::NoRole);
        break;
    case BoxButtons::YesNoDefaultNo:
        // Two buttons, but No is both default and escape, so Yes takes a deliberate click or its
        // own key.
        add(Answer::Yes, QStringLiteral("&Yes"), QMessageBox::YesRole);
        defaultButton = escapeButton = add(Answer::No, QStringLiteral("&No"), QMessageBox::NoRole);
        break;
    case BoxButtons::Ok:
        defaultButton = escapeButton =
            add(Answer::Ok, QStringLiteral("OK"), QMessageBox::AcceptRole);
        break;
    }
    box.setDefaultButton(qobject_cast<QPushButton*>(defaultButton));
    box.setEscapeButton(escapeButton);
    box.exec();

    for (const Choice& choice : choices)
        if (box.clickedButton() == choice.button)
            return choice.answer;
    // Reached when none of the listed buttons is reported as clicked; each set then gives the
    // answer of its escape button.
    switch (buttons) {
    case BoxButtons::YesNo:
    case BoxButtons::YesNoDefaultNo:
        return Answer::No;
    case BoxButtons::Ok:
        return Answer::Ok;
    case BoxButtons::YesNoCancel:
    case BoxButtons::OkCancel:
        break;
    }
    return Answer::Cancel;
}

QString applicationTitle()
{
    QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // Cut at the first dot, not the last: "MyTool.2.exe" becomes "MyTool" and then "Mytool". A
    // name that begins with a dot is cut to nothing and comes back empty.
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    if (name.isEmpty())
        return name;
    return name.left(1) + name.mid(1).toLower();
}

void showErrorBox(QWidget* parent, const QString& message)
{
    QMessageBox box(QMessageBox::Critical, applicationTitle(), withFullStop(message),
                    QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
