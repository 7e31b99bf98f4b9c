// Qt's own messages on the terminal: repeated ones folded into one Russian line, and a start
// without a usable display told in one line instead of Qt's abort.
#pragma once

namespace vornax {

// Installs the filter before QApplication is made. Until StartupDone(), Qt's messages about
// its platform plugins are held back: if the platform cannot be loaded after all, the program
// prints the one line of NoSessionMessage() and exits with status 1.
void InstallQtMessageFilter();

// QApplication exists: the held-back messages are printed as they came.
void StartupDone();

}  // namespace vornax
