// Runs every test class of one test program, each a QtTest class in a file of
// the program's folder registered with ZELVIK_TEST.

#include "program_fixture.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    setUpApplication(application);
    int failures = 0;
    for (const auto& make : testClasses()) {
        std::unique_ptr<QObject> test = make();
        failures += QTest::qExec(test.get(), argc, argv);
    }
    return failures;
}
