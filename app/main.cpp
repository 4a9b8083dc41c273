/*
 * Parses the command line and hands over to one mode; listing bindings wins over listing the
 * schedule, and the game is the default.
 */
#include "app/BindingsMode.h"
#include "app/GameApp.h"
#include "app/Options.h"
#include "app/ScheduleMode.h"

int main(int argc, char** argv) {
    int exitCode = 0;
    const auto options = app::parseOptions(argc, argv, exitCode);
    if (!options) return exitCode;
    if (options->listBindings) return app::listBindings(*options);
    if (options->listSchedule) return app::listSchedule(*options);
    return app::runGame(*options);
}
