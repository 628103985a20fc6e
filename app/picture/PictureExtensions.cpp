/*
 * Hands the command line its drawing subcommands and its picture factory as plain function
 * pointers, without running them.
 */
#include "app/picture/OffscreenPictures.h"
#include "app/picture/PictureCommands.h"

namespace app {

CliExtensions PictureExtensions() {
    CliExtensions extensions;
    extensions.commands = {{"play", &AddPlayCommand}, {"shot", &AddShotCommand}};
    extensions.pictures = &OffscreenPictures::Make;
    return extensions;
}

} // namespace app
