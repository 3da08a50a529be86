// A window of the run folder reaching up into the shell: this must not compile.
#include "shell/MainWindow.h"
