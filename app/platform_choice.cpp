/*
 * Derives a platform list from the environment and the arguments, then splices it into a copy of
 * the argv pointers as an ordinary option.
 */
#include "platform_choice.h"

namespace {

bool names(const QProcessEnvironment& environment, const char* variable)
{
    // A variable set to an empty string counts as unset.
    return !environment.value(QString::fromLatin1(variable)).isEmpty();
}

// Qt takes its options with one dash or two.
bool choosesPlatform(const QByteArrayList& arguments)
{
    for (const QByteArray& argument : arguments.mid(1)) {
        if (argument == "-platform" || argument == "--platform")
            return true;
    }
    return false;
}

} // namespace

QByteArray chosenPlatform(const QProcessEnvironment& environment, const QByteArrayList& arguments)
{
    if (names(environment, "QT_QPA_PLATFORM") || choosesPlatform(arguments))
        return {};
    if (!names(environment, "WAYLAND_DISPLAY"))
        return {};
    // Qt tries the entries in turn until one connects.
    return names(environment, "DISPLAY") ? QByteArray("xcb;wayland") : QByteArray("wayland");
}

ApplicationArguments::ApplicationArguments(int argc, char** argv,
                                           const QProcessEnvironment& environment)
    : values_(argv, argv + argc)
{
    QByteArrayList arguments;
    for (char* value : values_)
        arguments.append(value);
    platform_ = chosenPlatform(environment, arguments);
    // Goes right after the program name: one argument with both displays set becomes three, ending
    // in "-platform" and "xcb;wayland". The new pointers lead into this object's own byte arrays,
    // which must not change afterwards.
    if (!platform_.isEmpty() && !values_.empty())
        values_.insert(values_.begin() + 1, {platformOption_.data(), platform_.data()});
    // Counted before the closing null is added, since argc leaves it out.
    count_ = int(values_.size());
    values_.push_back(nullptr);
}
