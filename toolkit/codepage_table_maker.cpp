// Writes the Windows-1250 code page as a C++ table, taken from Qt's converter
// at build time: the program then never opens the converter, which costs a
// running copy more than a megabyte of memory at its start.
// Usage: codepage_table_maker OUTPUT_HEADER

#include <QByteArray>
#include <QFile>
#include <QStringDecoder>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_HEADER\n", argv[0]);
        return 2;
    }
    QByteArray all(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    QStringDecoder decoder("windows-1250");
    const QString chars = decoder.decode(all);
    if (!decoder.isValid() || decoder.hasError() || chars.size() != 256) {
        std::fprintf(stderr, "%s: the converter does not map every byte\n", argv[0]);
        return 1;
    }
    QByteArray header = "// Made by codepage_table_maker from Qt's windows-1250 converter.\n"
                        "#pragma once\n\n"
                        "namespace codepage {\n"
                        "inline constexpr char16_t kCharOfByte[256] = {";
    for (int i = 0; i < 256; ++i)
        header += (i % 8 ? " " : "\n    ") + QByteArray("0x") +
                  QByteArray::number(chars[i].unicode(), 16).rightJustified(4, '0') + ',';
    header += "\n};\n} // namespace codepage\n";
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(header) != header.size()) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
