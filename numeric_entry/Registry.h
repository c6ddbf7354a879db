#pragma once

#include "KelvoTextExport.h"

#include <QString>

class QWidget;

// The library's class registration. Tavix links the library and creates
// MyText directly; other hosts find the control through a small per-user
// registry file (an INI file) that the registration entry points keep.

namespace kelvo::registry {

inline constexpr char kProgId[] = "KelvoText.MyText";
inline constexpr char kClassId[] = "{98717073-8FB9-4D45-A8DB-389C22A8EE07}";
inline constexpr char kLibraryId[] = "{98717071-8FB9-4D45-A8DB-389C22A8EE07}";
inline constexpr char kLibraryVersion[] = "4.0";
inline constexpr char kInterfaceId[] = "{11778D44-5314-4595-B155-DE1FDEA41E61}";
inline constexpr char kEventInterfaceId[] = "{11778D45-5314-4595-B155-DE1FDEA41E61}";

// Results of the entry points.
inline constexpr long kOk = 0;
inline constexpr long kFalse = 1;    // the library is still in use
inline constexpr long kFailed = -1;  // the registry file could not be written

// The per-user registry file: <config>/KelvoText/controls.ini.
KELVOTEXT_EXPORT QString defaultRegistryFile();

// Writes or removes the control's entry in the given registry file: a
// section named by the ProgID with the class, library and interface
// identifiers and the path of this library. Other entries stay untouched.
KELVOTEXT_EXPORT long registerIn(const QString& registryFile);
KELVOTEXT_EXPORT long unregisterIn(const QString& registryFile);

}  // namespace kelvo::registry

extern "C" {

// Register and unregister in the per-user registry file.
KELVOTEXT_EXPORT long DllRegisterServer();
KELVOTEXT_EXPORT long DllUnregisterServer();

// Creates a control of the class named by its ProgID or class identifier,
// or returns null for a class this library does not hold.
KELVOTEXT_EXPORT QWidget* DllGetClassObject(const char* classIdOrProgId, QWidget* parent);

// kOk when no control of this library is alive, kFalse otherwise.
KELVOTEXT_EXPORT long DllCanUnloadNow();
}
