/*
 * Keeps this library's entry in an INI file and creates its control for hosts that ask by
 * identifier. DllRegisterServer and DllUnregisterServer apply registerIn and unregisterIn to the
 * per-user file, and a write or removal ends in finish, which turns its outcome into a result
 * code. Separately, controlCreated and controlDestroyed keep a count of live controls, from which
 * DllCanUnloadNow answers.
 */
#include "numeric_entry/Registry.h"

#include "numeric_entry/LiveControls.h"
#include "numeric_entry/MyText.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <dlfcn.h>

namespace kelvo::registry {

namespace {

// A plain int without locking, so controls have to be created and destroyed on one thread.
int g_liveControls = 0;

QString libraryPath()
{
    // dladdr finds the shared object that holds the address of a function defined here; if it
    // finds none, the path is empty.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&DllRegisterServer), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
}

long finish(QSettings& settings)
{
    // QSettings buffers its writes, so status() can tell of a failed write only after sync().
    settings.sync();
    return settings.status() == QSettings::NoError ? kOk : kFailed;
}

}  // namespace

QString defaultRegistryFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/KelvoText/controls.ini");
}

long registerIn(const QString& registryFile)
{
    if (registryFile.isEmpty())
        return kFailed;
    if (!QDir().mkpath(QFileInfo(registryFile).absolutePath()))
        return kFailed;
    QSettings settings(registryFile, QSettings::IniFormat);
    settings.beginGroup(QLatin1String(kProgId));
    settings.setValue(QStringLiteral("CLSID"), QLatin1String(kClassId));
    settings.setValue(QStringLiteral("TypeLib"), QLatin1String(kLibraryId));
    settings.setValue(QStringLiteral("Version"), QLatin1String(kLibraryVersion));
    settings.setValue(QStringLiteral("Interface"), QLatin1String(kInterfaceId));
    settings.setValue(QStringLiteral("EventInterface"), QLatin1String(kEventInterfaceId));
    settings.setValue(QStringLiteral("Library"), libraryPath());
    settings.endGroup();
    return finish(settings);
}

long unregisterIn(const QString& registryFile)
{
    if (registryFile.isEmpty())
        return kFailed;
    // With no file there is no entry to remove, which counts as success.
    if (!QFileInfo::exists(registryFile))
        return kOk;
    QSettings settings(registryFile, QSettings::IniFormat);
    // Removing the group's name removes every key stored under it.
    settings.remove(QLatin1String(kProgId));
    return finish(settings);
}

void controlCreated()
{
    ++g_liveControls;
}

void controlDestroyed()
{
    --g_liveControls;
}

}  // namespace kelvo::registry

using namespace kelvo::registry;

long DllRegisterServer()
{
    return registerIn(defaultRegistryFile());
}

long DllUnregisterServer()
{
    return unregisterIn(defaultRegistryFile());
}

QWidget* DllGetClassObject(const char* classIdOrProgId, QWidget* parent)
{
    if (!classIdOrProgId)
        return nullptr;
    const QString id = QString::fromUtf8(classIdOrProgId);
    if (id.compare(QLatin1String(kProgId), Qt::CaseInsensitive) != 0
        && id.compare(QLatin1String(kClassId), Qt::CaseInsensitive) != 0)
        return nullptr;
    return new kelvo::MyText(parent);
}

long DllCanUnloadNow()
{
    return g_liveControls == 0 ? kOk : kFalse;
}
