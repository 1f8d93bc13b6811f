#pragma once
// One running Zelvik per files' folder. Two runs on the same files would each
// save over the other's changes, so the first start serves a local socket
// named after the folder, and a later start on that folder only asks it to
// bring its window up, or hands it a file to open (see app/hand_over.h), and
// waits for the running copy to say it took the request.
// Copies on different folders run side by side.
//
// The socket is found only by a start that names the folder by the same path
// and shares the runtime folder; a lock on the folder itself (see
// toolkit/folder_lock.h) keeps any other start off, which then can only tell
// the user and end.
//
// The socket is a Unix domain socket, as Qt's QLocalServer makes on Linux,
// served through a socket notifier: Qt's network module would cost the start
// about 2 MB and a few milliseconds for libraries this needs none of.

#include <QObject>
#include <QString>

#include <memory>

class FolderLock;
class QSocketNotifier;
class QWidget;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // Connects to the run serving filesFolder, if any, and hands it the file
    // (absolute) when one is given; else serves the folder.
    explicit SingleInstance(const QString& filesFolder, const QString& file = QString(),
                            QObject* parent = nullptr);
    ~SingleInstance() override;

    // False when another run serves the folder: it has been asked to come up,
    // and this run ends. False too when another run holds the folder's lock
    // but could not be reached.
    bool isFirst() const { return first_; }
    // Why the run serving the folder did not take this start's request
    // (it turned it away, did not answer, or the file cannot be opened);
    // empty when it did. The start then says so and ends with a failure.
    QString handOverError() const { return handOverError_; }
    // Another run holds the folder's lock, and no socket of this start's
    // reaches it.
    bool folderInUse() const { return folderInUse_; }
    // This run holds the folder's lock: no other run uses its files.
    bool holdsFolder() const;

    // The socket in the user's runtime folder, which only the user reaches;
    // empty when there is no runtime folder.
    static QString socketName(const QString& filesFolder);

signals:
    // A later start on the same folder.
    void raiseRequested();
    // A later start on the same folder with a file; the path is absolute.
    void openRequested(const QString& path);

private:
    // False when another run holds the folder.
    bool lockFolder(const QString& filesFolder);
    void serve(const QByteArray& path);
    void answerCallers();

    QByteArray served_;
    QString handOverError_;
    // Callers whose message has not come yet.
    int pendingCallers_ = 0;
    int listener_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    bool first_ = true;
    bool folderInUse_ = false;
    std::unique_ptr<FolderLock> folderLock_;
};

// Restores the window if minimised, raises it and asks for the focus; a
// window manager may only mark it as wanting attention.
void bringToFront(QWidget* window);
