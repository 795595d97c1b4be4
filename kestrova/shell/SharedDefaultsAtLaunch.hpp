#pragma once

namespace kestrova {

// Opens the app group's shared defaults before anything else of the application reads them; whether
// they opened. A suite that cannot be opened ends the launch untouched: its reason goes to standard
// error and, when `alertsUser`, into a modal alert that names the file and the cause and says that
// nothing was changed, since a person who started the application from the desktop's menu reads no
// standard error. On the main thread, with the panel service installed when `alertsUser`.
bool openSharedDefaultsAtLaunch(bool alertsUser);

}  // namespace kestrova
