/*
 * Requests are first turned into a Launch value and only then carried out by one function, launch.
 * The functions that only describe a launch therefore give the same value that the starting ones
 * pass on, and a test recorder receives it too.
 */
#include "shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace shell {
namespace {

std::function<bool(const Launch&)>& testLauncher()
{
    static std::function<bool(const Launch&)> launcher;
    return launcher;
}

bool launch(const Launch& what)
{
    if (testLauncher())
        return testLauncher()(what);
    if (what.kind == Launch::Kind::OpenAddress)
        return QDesktopServices::openUrl(QUrl(what.target, QUrl::StrictMode));
    return QProcess::startDetached(what.target, what.arguments);
}

// An address as the desktop's handler takes it: a local file, a URL with its
// scheme, or a web address written without one.
QUrl addressUrl(const QString& address)
{
    const QString trimmed = address.trimmed();
    if (QFileInfo::exists(trimmed))
        return QUrl::fromLocalFile(QFileInfo(trimmed).absoluteFilePath());
    return QUrl::fromUserInput(trimmed);
}

} // namespace

Launch addressLaunch(const QString& address)
{
    return {Launch::Kind::OpenAddress, addressUrl(address).toString(QUrl::FullyEncoded), {}};
}

Launch commandLaunch(const QString& command, const QString& address)
{
    Launch what{Launch::Kind::StartProgram, {}, {}};
    const QFileInfo whole(command.trimmed());
    // Tested before splitting: an existing "/opt/my app/run" would otherwise become the program
    // "/opt/my" with the argument "app/run".
    if (!command.trimmed().isEmpty() && whole.isFile()) {
        what.target = whole.absoluteFilePath();
    } else {
        QStringList words = QProcess::splitCommand(command);
        if (!words.isEmpty())
            what.target = words.takeFirst();
        what.arguments = words;
    }
    // Added after the splitting, so spaces or quotes in the address cannot break it into several
    // arguments.
    what.arguments.append(address);
    return what;
}

bool openAddress(const QString& address)
{
    return launch(addressLaunch(address));
}

bool startCommand(const QString& command, const QString& address)
{
    return launch(commandLaunch(command, address));
}

void setLauncherForTests(std::function<bool(const Launch&)> launcher)
{
    testLauncher() = std::move(launcher);
}

} // namespace shell
