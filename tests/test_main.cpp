// Runs every test class of one test program, each a QtTest class in a file of
// the program's folder registered with ZELVIK_TEST. ZELVIK_TEST_CLASS=Name
// runs that class alone.

#include "program_fixture.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    setUpApplication(application);
    const QString only = qEnvironmentVariable("ZELVIK_TEST_CLASS");
    int failures = 0;
    for (const auto& make : testClasses()) {
        std::unique_ptr<QObject> test = make();
        if (!only.isEmpty() && only != QLatin1String(test->metaObject()->className()))
            continue;
        failures += QTest::qExec(test.get(), argc, argv);
    }
    return failures;
}
