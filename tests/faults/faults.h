#pragma once

// Each program's fault tests run as one Qt Test object; each returns the number of failures.
namespace kolabrix::faults {

int runConfigEditorFaults(int argc, char **argv);
int runLevelMakerFaults(int argc, char **argv);
int runBallTypesFaults(int argc, char **argv);

} // namespace kolabrix::faults
