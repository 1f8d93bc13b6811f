/*
 * Turns the program's arguments into one CommandLine value: run with or without a file, or a text
 * for the terminal. argumentList decodes the raw arguments and puts a NUL before those that are
 * not valid text; parseCommandLine recognises that mark and keeps such a name apart from real
 * paths. answerInTerminal then prints the text and gives the exit code. None of this needs an
 * application object.
 */
#include "command_line.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

#include <cstdio>

namespace {

// Qt's own options as QGuiApplication, QApplication and the X platform take
// them, so that the parser neither refuses them nor takes their values for
// the file. Hidden from the help, which names them in one line.
const QStringList qtOptionsWithValue = {
    QStringLiteral("platform"),        QStringLiteral("platformpluginpath"),
    QStringLiteral("platformtheme"),   QStringLiteral("plugin"),
    QStringLiteral("qwindowgeometry"), QStringLiteral("geometry"),
    QStringLiteral("qwindowtitle"),    QStringLiteral("title"),
    QStringLiteral("qwindowicon"),     QStringLiteral("icon"),
    QStringLiteral("display"),         QStringLiteral("name"),
    QStringLiteral("style"),           QStringLiteral("stylesheet"),
    QStringLiteral("session"),         QStringLiteral("qmljsdebugger"),
};
// These take no value. Listed among the options above, -sync would swallow the file name that
// follows it.
const QStringList qtFlags = {
    QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("sync"),
    QStringLiteral("nograb"),  QStringLiteral("dograb"),      QStringLiteral("testability"),
};

void addQtOptions(QCommandLineParser& parser)
{
    for (const QString& name : qtOptionsWithValue) {
        // The value name makes the parser take the next argument as well: in "-style fusion
        // note.txt" only note.txt is left as the file.
        QCommandLineOption option(name, QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const QString& name : qtFlags) {
        QCommandLineOption option(name);
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

QString helpText(const QCommandLineParser& parser)
{
    // Without an application object the parser cannot know the program's
    // name and writes a placeholder.
    QString text = parser.helpText();
    text.replace(QLatin1String("<executable_name>"), QLatin1String("zelvik"));
    return text + QStringLiteral("\nQt's own options, such as -platform, -display and -style, are "
                                 "accepted as well.\n");
}

CommandLine mistake(const QString& what)
{
    // Filled in the order the members are declared: request, file, output, undecodableFile.
    return {CommandLine::Request::Mistake, QString(),
            QStringLiteral("zelvik: ") + what + QStringLiteral("\nTry 'zelvik --help'.\n"),
            QString()};
}

// Marks an argument that is no text (see argumentList()).
constexpr QChar kUndecodableMark = u'\0';

// Printable ASCII as it is, every other byte as \xNN.
QString shownBytes(QByteArrayView bytes)
{
    QString shown;
    for (const char byte : bytes) {
        // Char may be signed, and a byte such as 0xE9 would then be negative and fail the range
        // test and the hex conversion.
        const auto code = uchar(byte);
        // The backslash is escaped too, so that one in the name cannot be taken for the start of
        // an escape. The bytes 61 E9 5C show as a\xE9\x5C, and 0A keeps its leading zero.
        if (code >= 0x20 && code < 0x7f && code != '\\')
            shown += QLatin1Char(byte);
        else
            shown +=
                QStringLiteral("\\x") + QString::number(code, 16).toUpper().rightJustified(2, u'0');
    }
    return shown;
}

} // namespace

// The checks run in a fixed order: a parse error, then help, then the version, then the file. So
// "-h a b" shows the help and does not complain about two files.
CommandLine parseCommandLine(const QStringList& arguments, const QString& workingFolder)
{
    QCommandLineParser parser;
    // Qt's options come with one dash, as words.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Prepares SMS texts before they are sent through a web page."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help and ends."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the version and ends."));
    parser.addOption(help);
    parser.addOption(version);
    addQtOptions(parser);
    parser.addPositionalArgument(
        QStringLiteral("file"),
        QStringLiteral("A message file to open, as \"Otvoriť sms\" opens it. When Zelvik "
                       "already runs on the same files, that window comes up and opens it."),
        QStringLiteral("[file]"));

    if (!parser.parse(arguments))
        return mistake(parser.errorText());
    if (parser.isSet(help))
        return {CommandLine::Request::Help, QString(), helpText(parser), QString()};
    if (parser.isSet(version))
        return {CommandLine::Request::Version, QString(),
                QStringLiteral("zelvik " ZELVIK_VERSION "\n"), QString()};
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return mistake(QStringLiteral("one file at most, not %1.").arg(files.size()));
    // The default value means a plain run without a file.
    if (files.isEmpty())
        return {};
    // An empty argument still counts as a file argument, so it is refused here, before it is
    // joined to the folder.
    if (files.constFirst().isEmpty())
        return mistake(QStringLiteral("the file's name is empty."));
    // Tested before the path is built, since the mark and the escapes are no file name. The
    // request stays Run, and the name without its mark goes to undecodableFile.
    if (files.constFirst().startsWith(kUndecodableMark))
        return {CommandLine::Request::Run, QString(), QString(), files.constFirst().mid(1)};
    // With the folder /tmp/sms, a.txt becomes /tmp/sms/a.txt, while an absolute name ignores the
    // folder.
    return {CommandLine::Request::Run,
            QFileInfo(QDir(workingFolder), files.constFirst()).absoluteFilePath(), QString(),
            QString()};
}

// Keeps argv[0], because the parser takes the first entry for the program's name and skips it.
QStringList argumentList(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        // A new decoder for each argument, so that an error in one does not mark the next.
        QStringDecoder decoder(QStringDecoder::System, QStringDecoder::Flag::Stateless);
        // decode() converts only when its result becomes a QString, so hasError() has to be asked
        // after this line.
        const QString text = decoder.decode(QByteArrayView(argv[i]));
        arguments << (decoder.hasError() ? kUndecodableMark + shownBytes(argv[i]) : text);
    }
    return arguments;
}

// Exit code 2 tells a calling script of a mistake; help and version give 0.
int answerInTerminal(const CommandLine& commandLine)
{
    const bool isMistake = commandLine.request == CommandLine::Request::Mistake;
    std::FILE* stream = isMistake ? stderr : stdout;
    std::fputs(commandLine.output.toLocal8Bit().constData(), stream);
    // Pushes the text out at once, without relying on how the process ends.
    std::fflush(stream);
    return isMistake ? 2 : 0;
}
