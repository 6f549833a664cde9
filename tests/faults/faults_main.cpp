#include "faults.h"

#include <QApplication>

#include <cstring>

// One executable drives the windows of all three programs through the same faults. A first
// argument naming one program's test object ("FaultsLevelMaker") runs only that one, so that
// Qt Test's own arguments (a function name, -v2) then apply to it alone.
int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    using namespace kolabrix::faults;
    const struct
    {
        const char *name;
        int (*run)(int, char **);
    } programs[] = {{"FaultsConfigEditor", runConfigEditorFaults},
                    {"FaultsLevelMaker", runLevelMakerFaults},
                    {"FaultsBallTypes", runBallTypesFaults}};
    if (argc > 1) {
        for (const auto &program : programs) {
            if (std::strcmp(argv[1], program.name) == 0) {
                argv[1] = argv[0];
                return program.run(argc - 1, argv + 1);
            }
        }
    }
    int failures = 0;
    for (const auto &program : programs)
        failures += program.run(argc, argv);
    return failures;
}
