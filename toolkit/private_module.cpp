/*
 * Finds a function in a library loaded at run time: moduleFunction() tries the paths from
 * moduleFiles() in order and takes the first file that loads, has both symbols and reports the
 * expected version.
 */
#include "private_module.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QStringList>

#include <cstdio>

namespace {

QStringList moduleFiles(const QString& fileName)
{
    // Without an application (the fuzz targets) there is no folder to look in.
    if (!QCoreApplication::instance())
        return {};
    const QString programFolder = QCoreApplication::applicationDirPath() + u'/';
    return {programFolder + QStringLiteral(ZELVIK_MODULE_FOLDER_FROM_PROGRAM "/") + fileName,
            programFolder + fileName, programFolder + QStringLiteral("../") + fileName};
}

} // namespace

QFunctionPointer moduleFunction(const QString& fileName, const char* versionSymbol, int version,
                                const char* symbol)
{
    using VersionFunction = int (*)();
    for (const QString& file : moduleFiles(fileName)) {
        QLibrary module(file);
        if (!module.load())
            continue;
        const auto moduleVersion = reinterpret_cast<VersionFunction>(module.resolve(versionSymbol));
        const QFunctionPointer function = module.resolve(symbol);
        // Both pointers are tested before the version function is called, as a missing symbol
        // resolves to null.
        if (moduleVersion && function && moduleVersion() == version)
            return function; // stays loaded: QLibrary never unloads by itself
        // A file of another version or without the symbols is released, and the search goes on
        // with the next path.
        module.unload();
    }
    std::fprintf(stderr, "zelvik: the module %s could not be loaded\n", qPrintable(fileName));
    return nullptr;
}
