#pragma once
// Answers the modal windows a test expects, in the order expected, as a user
// would. Any other modal window is recorded and closed, so a test that opens
// an unexpected box fails instead of hanging on it.

#include "program_fixture.h"

#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>

#include <deque>

// What a file dialog offered, kept after it has been answered.
struct SeenFileDialog {
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    QStringList nameFilters;
    QString selectedNameFilter;
    QString defaultSuffix;
    bool confirmsOverwrite = false;
    QString directory;
    QString fileNameField;
};

class ModalAnswers {
public:
    ModalAnswers()
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }

    // again: the window answered last, still open (a file dialog back from
    // its declined replace question), is to be answered once more.
    void expect(std::function<void(QWidget*)> answer, bool again = false)
    {
        queue_.push_back({std::move(answer), again});
    }

    // A message box, answered by the button with this text ("&Yes", "OK").
    std::shared_ptr<SeenBox> expectBox(const QString& buttonText)
    {
        auto seen = std::make_shared<SeenBox>();
        expect([seen, buttonText](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) {
                close(modal);
                QFAIL(qPrintable("a message box was expected, not " + describe(modal)));
            }
            QAbstractButton* target = seeBox(box, *seen, buttonText);
            if (!target) {
                box->reject();
                QFAIL(qPrintable("no button " + buttonText));
            }
            target->click();
        });
        return seen;
    }

    // A file dialog, answered with the file name typed in; an empty name
    // cancels it.
    std::shared_ptr<SeenFileDialog> expectFileDialog(const QString& name,
                                                     const QString& folder = {}, bool again = false)
    {
        auto seen = std::make_shared<SeenFileDialog>();
        expect(
            [seen, name, folder](QWidget* modal) {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                if (!dialog) {
                    close(modal);
                    QFAIL(qPrintable("a file dialog was expected, not " + describe(modal)));
                }
                seen->acceptMode = dialog->acceptMode();
                seen->nameFilters = dialog->nameFilters();
                seen->selectedNameFilter = dialog->selectedNameFilter();
                seen->defaultSuffix = dialog->defaultSuffix();
                seen->confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
                seen->directory = dialog->directory().absolutePath();
                auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                if (!field) {
                    close(modal);
                    QFAIL("the file dialog has no file name field");
                }
                seen->fileNameField = field->text();
                if (name.isEmpty()) {
                    dialog->reject();
                    return;
                }
                if (!folder.isEmpty())
                    dialog->setDirectory(folder);
                field->setText(name);
                static_cast<QDialog*>(dialog)->accept(); // as its Open or Save button
            },
            again);
        return seen;
    }

    bool allAnswered() const { return queue_.empty(); }
    QStringList unexpected;

    static QString describe(QWidget* modal)
    {
        QString text =
            QString::fromLatin1(modal->metaObject()->className()) + u' ' + modal->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            text += QStringLiteral(": ") + box->text();
        return text;
    }

    static void close(QWidget* modal)
    {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }

private:
    struct Expected {
        std::function<void(QWidget*)> answer;
        bool again = false;
    };

    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        answered_.removeAll(nullptr);
        // A window already answered stays so until it is done: the test's
        // answer may still be finishing its work in it.
        if (answered_.contains(modal) && (queue_.empty() || !queue_.front().again))
            return;
        if (!answered_.contains(modal)) {
            answered_.append(modal);
            if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                QPointer<QWidget> done = modal;
                QObject::connect(
                    dialog, &QDialog::finished, &timer_,
                    [this, done] { answered_.removeAll(done); }, Qt::SingleShotConnection);
            }
        }
        std::function<void(QWidget*)> answer;
        if (queue_.empty()) {
            unexpected << describe(modal);
            answer = close;
        } else {
            answer = std::move(queue_.front().answer);
            queue_.pop_front();
        }
        // Run from an event of its own: an answer that opens another modal
        // window must leave this timer free to answer that one too.
        QPointer<QWidget> target = modal;
        scheduled_.append(target);
        QTimer::singleShot(0, &timer_, [this, answer, target] {
            scheduled_.removeOne(target);
            if (!target)
                return;
            answer(target);
            // An answer closes its window, unless the window is to be answered
            // again; one that failed halfway must not leave the test hanging.
            if (target && target->isVisible() && QApplication::activeModalWidget() == target &&
                !scheduled_.contains(target) && (queue_.empty() || !queue_.front().again)) {
                unexpected << QStringLiteral("left open: ") + describe(target);
                close(target);
            }
        });
    }

    QTimer timer_;
    std::deque<Expected> queue_;
    QList<QPointer<QWidget>> answered_;
    QList<QPointer<QWidget>> scheduled_;
};
